#include <gtest/gtest.h>

#include "Chromium.h"
#include "LinkFolder.h"
#include "ProgramRun.h"

// The demo's run report opened in a real browser (headless Chromium from the
// distribution): the page loads on its own and shows the failed batch and
// what to do about its rejected rows.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

TEST(ReportBrowser, ChromiumShowsTheFailedBatchAndTheHint) {
    const QString chromium = FindChromium();
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh)";
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const ProgramRun run = RunProgram(folder);
    ASSERT_FALSE(run.reportStem.isEmpty()) << run.Joined().toStdString();

    const QString page = run.reportStem + QStringLiteral(".html");
    QString failure;
    const QString dom = DumpDom(chromium, page, &failure);
    ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("Batch No: 1002"))) << dom.left(3000).toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<span class=\"outcome failed\">failed</span>")));
    EXPECT_TRUE(dom.contains(
        QStringLiteral("Map cost centre 9990 to an account that exists in Reckon on the Mapping page, "
                       "or add the account 'Stock Write-off' in Reckon.")));
    EXPECT_FALSE(dom.contains(QStringLiteral("<script")));

    // scripts/screenshots.sh: the picture of this report for the README.
    const QString pictures = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
    if (pictures.isEmpty()) return;
    EXPECT_TRUE(
        Screenshot(chromium, page, pictures + QStringLiteral("/run-report.png"), 1100, 1500, &failure))
        << failure.toStdString();
}
