#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "WindowFixture.h"
#include "app/ButtonPanel.h"
#include "settings/CodeMappings.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

QStringList VisibleTabs(const QTabWidget& tabs) {
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.isTabVisible(i)) captions.append(tabs.tabText(i));
    return captions;
}

// The buttons of the panel that show, by object name.
QStringList ShownButtons(const TfrmAccLink& window) {
    QStringList names;
    for (const QPushButton* button : window.Buttons()->findChildren<QPushButton*>())
        if (button->isVisibleTo(&window)) names.append(button->objectName());
    names.sort();
    return names;
}

}  // namespace

TEST(Window, TabsAndDeveloperButtonsByMode) {
    const QStringList normal{"Process", "Mapping", "Configuration Settings"};
    const QStringList developer{"btnJournalsLoad", "btnReadBatch", "btnSaveJournals", "btnTestFunc"};
    struct Case {
        RunMode mode;
        QStringList tabs;
        bool developerButtons;
    };
    for (const Case& c : {Case{RunMode::Interactive, normal, false}, Case{RunMode::Log, normal, false},
                          Case{RunMode::FullDebug, normal + QStringList{"Debug"}, true}}) {
        WindowFixture f(c.mode);
        EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Tarvola - Reckon Accounting Link"));
        EXPECT_EQ(VisibleTabs(*f.window->pcMaster()), c.tabs) << int(c.mode);
        for (const QString& name : developer)
            EXPECT_EQ(f.window->findChild<QPushButton*>(name)->isVisibleTo(f.window.get()), c.developerButtons)
                << name.toStdString() << " mode " << int(c.mode);
    }
}

TEST(Window, ButtonPanelByPage) {
    WindowFixture f;
    f.CompleteSettings();
    struct Case {
        MasterPage page;
        QStringList shown;
    };
    for (const Case& c :
         {Case{MasterPage::Mapping, {"btnClose", "btnDBAdd", "btnDBCancel", "btnDBDelete", "btnDBSave"}},
          Case{MasterPage::Setup, {"btnClose", "btnDBCancel", "btnDBSave"}},
          Case{MasterPage::Process, {"btnClose", "btnProcess"}},
          Case{MasterPage::Setup, {"btnClose", "btnDBCancel", "btnDBSave"}},
          Case{MasterPage::Mapping, {"btnClose", "btnDBAdd", "btnDBCancel", "btnDBDelete", "btnDBSave"}}}) {
        f.ShowPage(c.page);
        EXPECT_EQ(f.window->ActivePage(), c.page);
        EXPECT_EQ(ShownButtons(*f.window), c.shown) << int(c.page);
    }
}

TEST(Window, RecordShortcutsActOnlyWhereTheirButtonsShow) {
    struct Case {
        const char* name;
        MasterPage page;
        QKeySequence keys;
        int rowsAfter;            // rows in the tax code mapping
        TableState setupState;    // the settings record after the key
    };
    const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), save(Qt::CTRL | Qt::Key_S), esc(Qt::Key_Escape);
    for (const Case& c : {Case{"Ins on Process", MasterPage::Process, ins, 1, TableState::Browse},
                          Case{"Del on Process", MasterPage::Process, del, 1, TableState::Browse},
                          Case{"Ins on Configuration Settings", MasterPage::Setup, ins, 1, TableState::Browse},
                          Case{"Del on Configuration Settings", MasterPage::Setup, del, 1, TableState::Browse}}) {
        WindowFixture f;
        f.CompleteSettings();
        f.Show();
        CodeMappings& mappings = f.link.Settings().Mappings();
        mappings.LoadMappingFiles();
        mappings.TaxCodes().AddRows({{"GST", "G"}});
        f.ui.answers = {true};  // a delete would be confirmed
        f.ShowPage(c.page);
        QTest::keySequence(f.window.get(), c.keys);
        EXPECT_EQ(mappings.TaxCodes().RowCount(), c.rowsAfter) << c.name;
        EXPECT_EQ(mappings.TaxCodes().State(), TableState::Browse) << c.name;
        EXPECT_EQ(f.link.Settings().Setup().State(), c.setupState) << c.name;
        f.window->close();
    }
}

TEST(Window, ShortcutsOnTheMappingPageActOnTheCurrentMapping) {
    WindowFixture f;
    f.CompleteSettings();
    CodeMappings& mappings = f.link.Settings().Mappings();
    f.Show();
    mappings.LoadMappingFiles();
    f.ShowPage(MasterPage::Mapping);
    TextTable& accounts = mappings.Accounts();

    QTest::keyClick(f.window.get(), Qt::Key_Insert);
    EXPECT_EQ(accounts.State(), TableState::Insert);
    EXPECT_FALSE(f.window->Buttons()->btnDBAdd->isEnabled());
    EXPECT_TRUE(f.window->Buttons()->btnDBSave->isEnabled());
    accounts.SetEditValue(QStringLiteral("TarvolaCode"), QStringLiteral("100"));
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(accounts.State(), TableState::Browse);
    EXPECT_EQ(accounts.RowCount(), 1);
    EXPECT_TRUE(QFile::exists(f.dir.filePath(QStringLiteral("accmap.cfg"))));

    f.ui.answers = {false};
    QTest::keyClick(f.window.get(), Qt::Key_Delete);
    EXPECT_EQ(accounts.RowCount(), 1) << "answered No";
    EXPECT_EQ(f.ui.questions.value(0), QStringLiteral("Are you sure you wish to delete this Record?"));
    f.window->close();
}

// Leaving the Configuration Settings page needs complete settings; the
// message names the first missing item and the page stays.
TEST(Window, PageRulesKeepTheUserOnIncompleteSettings) {
    WindowFixture f;
    f.Show();
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Setup) << "start-up with incomplete settings";
    f.ui.messages.clear();

    f.ShowPage(MasterPage::Process);
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Setup);
    EXPECT_EQ(f.ui.MessageTexts(), QStringList{QStringLiteral("Please complete Configuration Settings (Cutover Date)")});

    f.CompleteSettings();
    f.link.Settings().Setup().Change([](SettingsValues& v) { v.CompanyFile = QStringLiteral("  "); });
    f.ui.messages.clear();
    f.ShowPage(MasterPage::Mapping);
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Setup);
    EXPECT_EQ(f.ui.MessageTexts(), QStringList{QStringLiteral("Please complete Configuration Settings (Company File)")});

    f.link.Settings().Setup().Cancel();
    f.ShowPage(MasterPage::Mapping);
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Mapping);
    f.window->close();
}

// The request pane takes a request marked for the Debug page only while that
// page is active; the no-transformation label hides itself after 5 seconds.
TEST(Window, DebugPagePanesAndLabels) {
    WindowFixture f(RunMode::FullDebug);
    auto* request = f.window->findChild<QPlainTextEdit*>(QStringLiteral("RawXML"));
    ASSERT_NE(request, nullptr);
    struct Case {
        MasterPage page;
        const char* xml;
        bool onlyOnDebugPage;
        const char* shown;
    };
    for (const Case& c : {Case{MasterPage::Process, "<a/>", true, ""}, Case{MasterPage::Process, "<b/>", false, "<b/>"},
                          Case{MasterPage::Debug, "<c/>", true, "<c/>"}}) {
        f.ShowPage(c.page);
        f.window->ShowRequestXml(QString::fromLatin1(c.xml), c.onlyOnDebugPage);
        EXPECT_EQ(request->toPlainText(), QString::fromLatin1(c.shown)) << c.xml;
    }
    f.window->ShowNoTransformationFile();
    EXPECT_TRUE(f.window->findChild<QWidget*>(QStringLiteral("lblNoTransFile"))->isVisibleTo(f.window.get()));
    auto* timer = f.window->findChild<QTimer*>(QStringLiteral("NoTransTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(f.window->findChild<QWidget*>(QStringLiteral("lblNoTransFile"))->isVisibleTo(f.window.get()));
    EXPECT_FALSE(timer->isActive());
}
