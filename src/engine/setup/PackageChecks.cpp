// The request processor and the company file, asked as the runs ask them,
// with queries only.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/LinkError.h"
#include "engine/setup/SetupCheckSteps.h"
#include "gateway/Gateway.h"
#include "gateway/PackageQueries.h"
#include "gateway/RequestChannel.h"
#include "gateway/RequestProcessorFactory.h"
#include "store/staging/EditionAnswers.h"

namespace tarvolaqb {

namespace {

// One constant, so that the qbXML versions row compares against and names the same value in each
// of its texts.
const char* const kLinkQbxmlVersion = RequestChannel::kVersion;

// Words for the route a company file would be asked through, chosen only from the file's kind and
// the platform. They are used in the open failure row, and as the passing row's text when the
// opened processor names no route of its own.
QString Route(const QString& companyFile) {
    // A file IsReckonCompanyFile rejects is described as the sandbox company on every platform,
    // before the platform branch is looked at.
    if (!IsReckonCompanyFile(companyFile))
        return QStringLiteral("the sandbox company (the company file is not a Reckon .qbw file)");
#ifdef Q_OS_WIN
    return QStringLiteral("Reckon's request processor (COM), in this process or through the 32-bit broker");
#else
    return QStringLiteral("Reckon's request processor through the broker TARVOLAQB_RP_BROKER names");
#endif
}

// The row texts for one probed element: the check's name, the outcome given when the package
// refuses it, and the consequence and advice shown then.
struct EditionWords {
    const char* element;
    const char* check;
    SetupOutcome whenRefused;
    const char* consequence;
    const char* whatToDo;
};

// One entry per probed element that gets a row. Refusing line items or chosen elements fails the
// check, while refusing deletes or the modified-date filter only warns. A probe whose element
// matches no entry is still remembered but adds no row.
const EditionWords kEditionWords[] = {
    {"IncludeLineItems", "Reckon answers line items", SetupOutcome::Failed,
     "Reckon refused the line items of a bill query (IncludeLineItems)",
     "RECONCILE then compares postings by presence and version only, without their amounts, and a "
     "posting whose answer was lost cannot be confirmed from its lines. Update Reckon to a release whose "
     "SDK answers line items, or ask Reckon's support."},
    {"IncludeRetElement", "Reckon answers chosen elements", SetupOutcome::Failed,
     "Reckon refused IncludeRetElement in a bill query",
     "The runs ask for vendors and the transactions already posted with IncludeRetElement and will fail. "
     "Update Reckon, or ask Reckon's support which release answers it."},
    {"TxnDelRq", "Reckon deletes transactions", SetupOutcome::Warning,
     "Reckon refused the delete request (TxnDelRq)",
     "UNDO cannot take a batch back out of this company file: delete its transactions in Reckon by hand "
     "when one must go."},
    {"FromModifiedDate", "Reckon filters by modified date", SetupOutcome::Warning,
     "Reckon refused the modified-date filter of a vendor query",
     "Nothing stops the runs: the link reads whole lists. Tell the link's support which Reckon release "
     "this is."},
};

// Each answer is also kept per company file in the staging database (when
// its schema has the table), so that the runs choose their way up front.
void AddEditionRows(SetupScene& scene, Gateway& gateway, SetupCheckRecord& record) {
    for (const EditionProbe& probe : ProbeEdition(gateway.Channel())) {
        // Only an open database with a current schema is written to. The stored flag is true only
        // for Refused, so any other answer is remembered as not refused, stamped with the local
        // time of the check.
        if (scene.database && scene.schemaCurrent)
            RememberEditionAnswer(*scene.database, scene.settings->CompanyFile, probe.element,
                                  probe.answer == EditionProbe::Answer::Refused,
                                  QDateTime::currentDateTime());
        for (const EditionWords& words : kEditionWords) {
            if (probe.element != QLatin1String(words.element)) continue;
            const QString check = QString::fromLatin1(words.check);
            // Only Answered passes. Any other answer takes the entry's refusal outcome and appends
            // the probe's own message after the consequence, as "<consequence>: <message>".
            if (probe.answer == EditionProbe::Answer::Answered)
                record.Add(
                    check, SetupOutcome::Passed,
                    QStringLiteral("%1 is answered (asked for at most one element)").arg(probe.element));
            else
                record.Add(check, words.whenRefused,
                           QStringLiteral("%1: %2").arg(QLatin1String(words.consequence), probe.message),
                           QString::fromLatin1(words.whatToDo));
        }
    }
}

// Four rows from the host answer: product, qbXML versions, file mode and unattended access. Of
// these, only the versions row can fail; the mode and access rows warn at worst.
void AddHostRows(const HostAnswer& host, bool reckonFile, SetupCheckRecord& record) {
    // The product row always passes; it only records what the host named.
    record.Add(QStringLiteral("Reckon product"), SetupOutcome::Passed,
               QStringLiteral("%1, version %2.%3, country %4")
                   .arg(host.productName, host.majorVersion, host.minorVersion, host.country));
    const QString versionsCheck = QStringLiteral("qbXML versions");
    const QString versions = host.supportedVersions.join(QStringLiteral(", "));
    // An exact text match in the reported list: a list lacking that very string fails, whatever
    // else it holds, and an empty list fails too.
    if (host.supportedVersions.contains(QLatin1String(kLinkQbxmlVersion)))
        record.Add(versionsCheck, SetupOutcome::Passed,
                   QStringLiteral("%1 (the link speaks %2)").arg(versions, QLatin1String(kLinkQbxmlVersion)));
    else
        record.Add(versionsCheck, SetupOutcome::Failed,
                   QStringLiteral("%1; the link speaks %2, which is not among them")
                       .arg(versions, QLatin1String(kLinkQbxmlVersion)),
                   QStringLiteral("Install a Reckon release that supports qbXML %1.")
                       .arg(QLatin1String(kLinkQbxmlVersion)));
    const QString modeCheck = QStringLiteral("Company file mode");
    // Only the exact text SingleUser warns. An empty mode passes with the note that the package
    // did not say, and any other text passes as multi-user.
    if (host.fileMode == QLatin1String("SingleUser"))
        record.Add(modeCheck, SetupOutcome::Warning,
                   QStringLiteral("open in single-user mode: anyone who leaves Reckon open on it keeps the "
                                  "nightly run out"),
                   QStringLiteral("In Reckon choose File, Switch to Multi-user Mode, or make sure nobody has "
                                  "the company file open when the scheduled task starts."));
    else
        record.Add(modeCheck, SetupOutcome::Passed,
                   host.fileMode.isEmpty() ? QStringLiteral("Reckon did not say")
                                           : QStringLiteral("open in multi-user mode"));
    const QString accessCheck = QStringLiteral("Unattended access");
    // A sandbox file needs no authorisation, so its row is not applicable whatever the host said.
    // For a package file, automaticLogin alone decides between passing and warning.
    if (!reckonFile)
        record.Add(accessCheck, SetupOutcome::NotApplicable,
                   QStringLiteral("the sandbox company needs no authorisation"));
    else if (host.automaticLogin)
        record.Add(accessCheck, SetupOutcome::Passed,
                   QStringLiteral("Reckon let the link in by itself, without its window"));
    else
        record.Add(accessCheck, SetupOutcome::Warning,
                   QStringLiteral("Reckon let the link in through the user signed in to it, not by itself"),
                   QStringLiteral("In Reckon, as Admin, open Edit, Preferences, Integrated Applications, "
                                  "choose \"Tarvola - Quickbooks Accounting Link\", Properties, and allow "
                                  "access even if Reckon is not running, logged in as a user who may enter "
                                  "bills, vendors and journal entries."));
}

}  // namespace

// Stops at the first of these: another holder, incomplete settings, a missing company file, or a
// failure to open the session. Each stop adds one row, and scene.gateway is set only after the
// session opened.
void CheckPackage(SetupScene& scene, Gateway& gateway, SetupCheckRecord& record) {
    const QString check = QStringLiteral("Request processor");
    const QString wait = QStringLiteral("another TarvolaQB link is working in this program folder");
    // When another link holds the folder, the package is not opened at all, so the check never
    // competes with that run for the company file.
    if (scene.request.otherHolder) {
        record.Add(check, SetupOutcome::NotApplicable,
                   wait + QStringLiteral(": Reckon is asked another time"));
        return;
    }
    if (!scene.settingsComplete) {
        record.Add(check, SetupOutcome::NotApplicable,
                   QStringLiteral("the settings are not complete: Reckon cannot be asked"));
        return;
    }
    const QString companyFile = scene.settings->CompanyFile;
    const bool reckonFile = IsReckonCompanyFile(companyFile);
    // Checked before any processor is made, so a missing file is reported as a Company file row
    // rather than as an open failure.
    if (!QFileInfo::exists(companyFile)) {
        record.Add(QStringLiteral("Company file"), SetupOutcome::Failed,
                   QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(companyFile)),
                   QStringLiteral("Choose the company file on the Configuration Settings page, or restore it "
                                  "from a backup to the same place."));
        return;
    }
    // Any std::exception from creating the processor, handing it over or opening the session
    // becomes one Failed row whose advice depends on the file's kind.
    try {
        scene.processor = CreateRequestProcessor(companyFile, scene.options.ReplyTimeoutSeconds);
        // The gateway gets only the raw pointer; scene.processor keeps ownership, so the processor
        // lives as long as the scene.
        gateway.SetRequestProcessor(scene.processor.get());
        // The set-up check says at once what a run would wait for.
        gateway.Channel().Busy().SetSettings({0, 0});
        // The session stays open for the later steps and is ended by RunSetupChecks.
        gateway.Session().OpenCompanySession({companyFile, scene.settings->RemoteConnection});
    } catch (const std::exception& error) {
        record.Add(
            check, SetupOutcome::Failed,
            QStringLiteral("%1 did not open the company file: %2").arg(Route(companyFile), ErrorText(error)),
            reckonFile ? QStringLiteral("Start Reckon on this computer as the task's user, open the company "
                                        "file once and let it grant the TarvolaQB link access; close it "
                                        "on other computers where it is open in single-user mode.")
                       : QStringLiteral("Check that the sandbox company file can be read by this user."));
        return;
    }
    // RunSetupChecks ends the session only when this is non-null, and later steps read it to know
    // that a session exists.
    scene.gateway = &gateway;
    // The processor's own route text wins; an empty one falls back to the route worked out from
    // the file and the platform.
    const QString route = scene.processor->Route();
    record.Add(check, SetupOutcome::Passed,
               QStringLiteral("%1 answers").arg(route.isEmpty() ? Route(companyFile) : route));

    QString problem;
    // AskHost and AskCompany report failure as an empty optional and explain it in problem. A
    // missing answer only warns, so the check goes on to the next query.
    if (const std::optional<HostAnswer> host = AskHost(gateway.Channel(), problem))
        AddHostRows(*host, reckonFile, record);
    else
        record.Add(QStringLiteral("Reckon product"), SetupOutcome::Warning,
                   QStringLiteral("Reckon did not answer the host query: ") + problem,
                   QStringLiteral("Tell the link's support which Reckon release this is."));
    // Cleared so the company row can never carry the host query's text.
    problem.clear();
    if (const std::optional<CompanyAnswer> company = AskCompany(gateway.Channel(), problem))
        record.Add(
            QStringLiteral("Company file"), SetupOutcome::Passed,
            QStringLiteral("%1 (%2)").arg(company->companyName, QDir::toNativeSeparators(companyFile)));
    else
        record.Add(QStringLiteral("Company file"), SetupOutcome::Warning,
                   QStringLiteral("Reckon did not answer the company query: ") + problem,
                   QStringLiteral("Open the company file in Reckon and check it is the one the link should "
                                  "post to."));

    const QString customerCheck = QStringLiteral("Link customer");
    // Asked through the open session; without the customer the row fails, because batches are not
    // to be processed before it exists.
    if (gateway.Session().CheckLinkCustomer())
        record.Add(customerCheck, SetupOutcome::Passed, QStringLiteral("the customer \"Tarvola\" exists"));
    else
        record.Add(customerCheck, SetupOutcome::Failed,
                   QStringLiteral("the company file holds no customer \"Tarvola\""),
                   QStringLiteral("You must setup a Customer in Reckon with the name Tarvola before "
                                  "processing any batches"));
    // Runs last, through the same open channel, and also writes each edition answer into the
    // staging database when the schema allows it.
    AddEditionRows(scene, gateway, record);
}

}  // namespace tarvolaqb
