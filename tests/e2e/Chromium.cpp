/*
 * Runs the distribution's headless Chromium for tests, either to capture a page's document after
 * its scripts ran or to take a screenshot. Both go through Run, which starts the browser with a
 * throwaway profile and reports failure when it crashes, exits non-zero or takes more than two
 * minutes.
 */
#include "Chromium.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "ProgramRun.h"

namespace tarvolaqb::e2e {
namespace {

// False when the browser did not finish in two minutes or failed.
bool Run(QProcess& browser, const QString& chromium, const QStringList& arguments) {
    // The temporary profile is deleted when Run returns, after the browser has finished or been
    // killed.
    QTemporaryDir profile;
    browser.start(
        chromium,
        QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
                    QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                    QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path()} +
            arguments);
    // Waits 120000 ms, which is two minutes; after a kill, the second wait reaps the process
    // before Run returns.
    if (!browser.waitForFinished(120000)) {
        browser.kill();
        browser.waitForFinished();
        return false;
    }
    // A crash or a non-zero exit code counts as failure.
    return browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0;
}

QString PageOf(const QString& htmlFile) {
    return QUrl::fromLocalFile(htmlFile).toString();
}

}  // namespace

QString FindChromium() {
    // Both package names are tried; the result is empty when neither is found.
    return FindTool({QStringLiteral("chromium"), QStringLiteral("chromium-browser")});
}

QString DumpDom(const QString& chromium, const QString& htmlFile, QString* failure) {
    QProcess browser;
    const bool ran = Run(browser, chromium, {QStringLiteral("--dump-dom"), PageOf(htmlFile)});
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    // The error output is kept when the run failed or printed nothing, and only when the caller
    // passed somewhere to put it.
    if ((!ran || dom.isEmpty()) && failure) *failure = QString::fromUtf8(browser.readAllStandardError());
    // After a successful run, an empty document is returned as it is.
    return ran ? dom : QString();
}

bool Screenshot(const QString& chromium, const QString& htmlFile, const QString& picture, int width,
                int height, QString* failure) {
    QProcess browser;
    const bool ran = Run(
        browser, chromium,
        {QStringLiteral("--window-size=%1,%2").arg(width).arg(height), QStringLiteral("--hide-scrollbars"),
         QStringLiteral("--screenshot=") + picture, PageOf(htmlFile)});
    if (!ran && failure) *failure = QString::fromUtf8(browser.readAllStandardError());
    return ran;
}

}  // namespace tarvolaqb::e2e
