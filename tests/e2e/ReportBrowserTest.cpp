#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "LinkFolder.h"
#include "ProgramRun.h"

// The demo's run report opened in a real browser (headless Chromium from the
// distribution): the page loads on its own and shows the failed batch and
// what to do about its rejected rows.
using namespace tarvolaqb;
using namespace tarvolaqb::e2e;

namespace {

// Chromium headless, alone: no network of its own, a fresh profile.
void RunChromium(QProcess& browser, const QString& chromium, const QStringList& arguments) {
    QTemporaryDir profile;
    browser.start(
        chromium,
        QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
                    QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                    QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path()} +
            arguments);
    if (!browser.waitForFinished(120000)) ADD_FAILURE() << "chromium did not finish";
}

}  // namespace

TEST(ReportBrowser, ChromiumShowsTheFailedBatchAndTheHint) {
    const QString chromium = FindTool({QStringLiteral("chromium"), QStringLiteral("chromium-browser")});
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh)";
    LinkFolder folder;
    for (const char* name : {"TVL_1001", "TVL_1002", "TVL_1003"}) folder.AddDemoBatch(QLatin1String(name));
    const ProgramRun run = RunProgram(folder);
    ASSERT_FALSE(run.reportStem.isEmpty()) << run.Joined().toStdString();

    const QString page = QUrl::fromLocalFile(run.reportStem + QStringLiteral(".html")).toString();
    QProcess browser;
    RunChromium(browser, chromium, {QStringLiteral("--dump-dom"), page});
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    ASSERT_FALSE(dom.isEmpty()) << browser.readAllStandardError().toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("Batch No: 1002"))) << dom.left(3000).toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<span class=\"outcome failed\">failed</span>")));
    EXPECT_TRUE(dom.contains(
        QStringLiteral("Map cost centre 9990 to an account that exists in Reckon on the Mapping page, "
                       "or add the account 'Stock Write-off' in Reckon.")));
    EXPECT_FALSE(dom.contains(QStringLiteral("<script")));

    // scripts/screenshots.sh: the picture of this report for the README.
    const QString pictures = qEnvironmentVariable("TARVOLAQB_SCREENSHOTS");
    if (pictures.isEmpty()) return;
    QProcess camera;
    RunChromium(camera, chromium,
                {QStringLiteral("--window-size=1100,1500"), QStringLiteral("--hide-scrollbars"),
                 QStringLiteral("--screenshot=") + pictures + QStringLiteral("/run-report.png"), page});
    EXPECT_EQ(camera.exitCode(), 0) << camera.readAllStandardError().toStdString();
}
