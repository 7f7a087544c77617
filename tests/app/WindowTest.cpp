#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/TfrmAccLink.h"
#include "core/RecordingUserInterface.h"
#include "engine/Link.h"

using namespace tarvolaqb;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

QStringList VisibleTabs(const QTabWidget& tabs) {
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.isTabVisible(i)) captions.append(tabs.tabText(i));
    return captions;
}

}  // namespace

TEST(Window, PagesByMode) {
    App();
    struct Case {
        RunMode mode;
        QStringList tabs;
    };
    const QStringList normal{"Process", "Mapping", "Configuration Settings"};
    for (const Case& c : {Case{RunMode::Interactive, normal}, Case{RunMode::Log, normal},
                          Case{RunMode::FullDebug, normal + QStringList{"Debug"}}}) {
        QTemporaryDir dir;
        Link link(dir.path(), c.mode);
        RecordingUserInterface ui;
        link.SetUserInterface(&ui);
        TfrmAccLink window(link);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarvola - Reckon Accounting Link"));
        const auto* pcMaster = window.findChild<QTabWidget*>(QStringLiteral("pcMaster"));
        ASSERT_NE(pcMaster, nullptr);
        EXPECT_EQ(VisibleTabs(*pcMaster), c.tabs) << int(c.mode);
        EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("btnClose")), nullptr);
    }
}
