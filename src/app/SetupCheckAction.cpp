#include "app/SetupCheckAction.h"

#include <QDir>

#include "app/RunLock.h"
#include "app/RunReportAction.h"
#include "app/TfrmAccLink.h"
#include "app/TfrmSetupCheck.h"
#include "core/LinkError.h"
#include "engine/Link.h"
#include "engine/setup/SetupChecks.h"

namespace tarvolaqb {

void CheckSetUp(TfrmAccLink& window, Link& link) {
    SetupCheckRecord record;
    QString reportPath;
    // The check opens the staging database itself, as it is, without the
    // window's upgrade on connect.
    const bool ran = WithProgramFolder(
        window, link, QStringLiteral("Check set-up"),
        [&link, &record, &reportPath] {
            record.started = link.Now();
            RunSetupChecks({link.ProgramFolder(), std::nullopt, false}, link.Ui(), record);
            record.ended = link.Now();
            const QString logs = link.ProgramFolder() + QStringLiteral("Background_Logs/");
            try {
                if (!QDir().mkpath(logs)) throw LinkError(QStringLiteral("Cannot create the folder ") + logs);
                reportPath = WriteSetupCheckReport(
                    record, logs + record.started.toString(QStringLiteral("ddMMyyyy_HHmm")) +
                                QStringLiteral("_doctor"));
            } catch (const LinkError& error) {
                link.Ui().Warn(error.message(), error.message());
            }
        },
        WithDatabase::No);
    if (!ran) return;
    TfrmSetupCheck dialog(
        record, reportPath, [](const QString& path) { OpenRunReport(path); }, &window);
    dialog.exec();
}

}  // namespace tarvolaqb
