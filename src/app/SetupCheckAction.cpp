#include "app/SetupCheckAction.h"

#include "app/RunLock.h"
#include "app/RunReportAction.h"
#include "app/TfrmAccLink.h"
#include "app/TfrmSetupCheck.h"
#include "engine/Link.h"

namespace tarvolaqb {

void CheckSetUp(TfrmAccLink& window, Link& link) {
    // The check opens the staging database itself, as it is, without the
    // window's upgrade on connect.
    const bool ran = WithProgramFolder(
        window, link, QStringLiteral("Check set-up"), [&link] { link.CheckSetUp(false); }, WithDatabase::No);
    if (!ran) return;
    TfrmSetupCheck dialog(
        link.LastSetupCheck(), link.LastSetupCheckReportPath(),
        [](const QString& path) { OpenRunReport(path); }, &window);
    dialog.exec();
}

}  // namespace tarvolaqb
