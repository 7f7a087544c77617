// The credential store, the passwords the settings need, and the alert.
#include "alert/AlertMail.h"
#include "engine/setup/SetupCheckSteps.h"
#include "settings/SecretStore.h"
#include "settings/Secrets.h"

namespace tarvolaqb {

// Adds one credential store row, then the alert rows. A password from the store takes precedence
// over the one in aclink.ini, and the first failing alert row ends the step.
void CheckSecretsAndAlert(SetupScene& scene, SetupCheckRecord& record) {
    AlertSettings alert = AlertSettings::Load(scene.folder);
    // A password is needed only when the alert is configured with a login user; a configured alert
    // with no user needs none.
    const bool passwordNeeded = alert.Configured() && !alert.user.isEmpty();
    const bool passwordInFile = !alert.password.isEmpty();

    // The store is asked directly, so its own answer (found, missing,
    // unreachable and why) is what the row tells.
    const QString storeCheck = QStringLiteral("Credential store");
    // Any status other than Unreachable counts as reachable, and its value, which may be empty,
    // becomes storedPassword.
    const SecretStore::Answer answer = scene.secrets->Store()->Read(Secret::AlertPassword);
    QString storedPassword;
    if (answer.status == SecretStore::Status::Unreachable) {
        // Fails only when a password is needed and aclink.ini holds none, since the store was then
        // its only source.
        if (passwordNeeded && !passwordInFile)
            record.Add(
                storeCheck, SetupOutcome::Failed,
                QStringLiteral("cannot be reached from this process (%1) and the alert's login needs "
                               "its password")
                    .arg(answer.problem),
                QStringLiteral("Run the scheduled task as the user who stays logged on (\"Run only "
                               "when user is logged on\"), whose session opens the credential store and "
                               "Reckon; as that user put the password in with tarvolaqb SECRETS, or "
                               "write it as Password in the [Alert] group of aclink.ini."));
        else
            // Most folders keep no password at all: a store out of reach
            // matters only where one is needed from it.
            record.Add(
                storeCheck, SetupOutcome::NotApplicable,
                QStringLiteral("no password the settings need must come from it (it cannot be reached from "
                               "this process: %1)")
                    .arg(answer.problem));
    } else {
        storedPassword = answer.value;
        record.Add(storeCheck, SetupOutcome::Passed, QStringLiteral("reachable from this process"));
    }

    const QString alertCheck = QStringLiteral("Alert e-mail");
    // Each problem the alert settings report becomes its own warning row, added even when the
    // alert then turns out not to be configured.
    for (const QString& problem : alert.problems)
        record.Add(alertCheck, SetupOutcome::Warning, problem,
                   QStringLiteral("Mend the [Alert] group of aclink.ini."));
    if (!alert.Configured()) {
        record.Add(alertCheck, SetupOutcome::NotApplicable,
                   QStringLiteral("no alert is configured ([Alert] in aclink.ini): a failed night is told "
                                  "only by its log and exit status"));
        return;
    }
    if (passwordNeeded) {
        // For example, with "x" in the store and "y" in the file the login uses "x"; with the
        // store empty or unreachable it uses "y".
        alert.password = storedPassword.isEmpty() ? alert.password : storedPassword;
        if (alert.password.isEmpty()) {
            record.Add(alertCheck, SetupOutcome::Failed,
                       QStringLiteral("the login %1 needs a password, and neither the credential store nor "
                                      "aclink.ini holds one")
                           .arg(alert.user),
                       QStringLiteral("Put the password in with tarvolaqb SECRETS, as the task's user."));
            return;
        }
    }
    // Reached only with a password in hand or no login at all. An empty problem text is taken as
    // success, and with sendTestMail set a message was also sent.
    const QString problem = CheckAlertServer(alert, scene.request.sendTestMail);
    // A host H with port 587 gives "H:587" in the row texts.
    const QString server = QStringLiteral("%1:%2").arg(alert.host).arg(alert.port);
    if (!problem.isEmpty()) {
        record.Add(alertCheck, SetupOutcome::Failed,
                   QStringLiteral("the SMTP server %1 did not take it: %2").arg(server, problem),
                   QStringLiteral("Check Host, Port, Tls and User in the [Alert] group of aclink.ini and the "
                                  "password in the credential store (tarvolaqb SECRETS)."));
        return;
    }
    // The passing text calls TLS verified for every Tls value except None, and mentions the login
    // only when a user is set.
    if (scene.request.sendTestMail)
        record.Add(alertCheck, SetupOutcome::Passed,
                   QStringLiteral("a test message went through %1 to %2")
                       .arg(server, alert.to.join(QStringLiteral(", "))));
    else
        record.Add(
            alertCheck, SetupOutcome::Passed,
            QStringLiteral("the SMTP server %1 answers%2%3")
                .arg(server,
                     alert.tls == AlertSettings::Tls::None ? QStringLiteral(" without TLS (Tls=none)")
                                                           : QStringLiteral(", its TLS certificate verified"),
                     alert.user.isEmpty() ? QString() : QStringLiteral(", and takes the login")));
}

}  // namespace tarvolaqb
