#pragma once

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "WidgetTestSupport.h"
#include "app/TfrmAccLink.h"
#include "core/RecordingUserInterface.h"
#include "engine/Link.h"
#include "updates/ui/WebUpdates.h"

namespace tarvolaqb::test {

// A main window over a Link in an empty program folder, with a recording face
// so no box ever waits for input.
struct WindowFixture {
    explicit WindowFixture(RunMode mode = RunMode::Interactive, const QString& folder = {})
        : link(folder.isEmpty() ? dir.path() : folder, mode) {
        App();
        link.SetUserInterface(&ui);
        window = std::make_unique<TfrmAccLink>(link);
    }

    // Saves settings that pass the completeness check.
    void CompleteSettings() {
        link.Settings().Setup().Change([this](SettingsValues& v) {
            v.Cutover = QDate(2021, 1, 1);
            v.InPath = dir.filePath(QStringLiteral("Pending"));
            v.OutPath = dir.filePath(QStringLiteral("Processed"));
            v.CompanyFile = dir.filePath(QStringLiteral("company.qbs"));
        });
        link.Settings().Setup().Post();
    }

    // Shows the window (start-up runs) without letting the automatic update
    // check reach out to the maker's site.
    void Show() {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (window->Updates()) window->Updates()->tmrUpdate()->stop();
    }

    void ShowPage(MasterPage page) { window->pcMaster()->setCurrentIndex(static_cast<int>(page)); }

    QTemporaryDir dir;
    RecordingUserInterface ui;
    Link link;
    std::unique_ptr<TfrmAccLink> window;
};

}  // namespace tarvolaqb::test
