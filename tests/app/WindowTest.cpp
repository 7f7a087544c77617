#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "FileBytes.h"
#include "WindowFixture.h"
#include "app/ButtonPanel.h"
#include "app/InteractiveUserInterface.h"
#include "settings/CodeMappings.h"
#include "settings/SettingsStore.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/MappingView.h"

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
            EXPECT_EQ(f.window->findChild<QPushButton*>(name)->isVisibleTo(f.window.get()),
                      c.developerButtons)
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

namespace {

// A shown window with three saved account mappings, on a page.
struct ShortcutFixture : WindowFixture {
    explicit ShortcutFixture(MasterPage page) {
        CompleteSettings();
        Show();
        Accounts().Open();
        Accounts().AddRows({{"1200", "Trade Debtors"}, {"1300", "Bank"}, {"2100", "Trade Creditors"}});
        saved = FileBytes(dir.filePath(QStringLiteral("accmap.cfg")));
        ShowPage(page);
    }
    TextTable& Accounts() { return link.Settings().Mappings().Accounts(); }
    MappingGrid* Grid() const { return window->Mapping()->Grid(MappingPage::Accounts); }
    QStringList Codes() {
        QStringList codes;
        for (int row = 0; row < Accounts().RowCount(); ++row) codes.append(Accounts().Value(row, 0));
        return codes;
    }
    // A click on a row's first cell, away from its pick button.
    void ClickRow(int row) {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    }
    void Keys(const QKeySequence& keys) { QTest::keySequence(window.get(), keys); }

    QByteArray saved;
};

}  // namespace

// Each shortcut acts exactly where its button can be clicked, and the grid's
// highlighted row is the row the table acts on.
TEST(Window, RecordShortcutsActOnlyWhereTheirButtonsAreEnabled) {
    const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), esc(Qt::Key_Escape);
    const QStringList all{"1200", "1300", "2100"};
    struct Case {
        const char* name;
        MasterPage page;
        std::function<void(ShortcutFixture&)> steps;
        QStringList codesAfter;
        TableState accountsState;
        int questions;  // delete confirmations asked
    };
    for (const Case& c : {
             Case{"Ins on Process", MasterPage::Process, [&](ShortcutFixture& f) { f.Keys(ins); }, all,
                  TableState::Browse, 0},
             Case{"Del on Process", MasterPage::Process, [&](ShortcutFixture& f) { f.Keys(del); }, all,
                  TableState::Browse, 0},
             Case{"Ins on Configuration Settings", MasterPage::Setup,
                  [&](ShortcutFixture& f) { f.Keys(ins); }, all, TableState::Browse, 0},
             Case{"Del on Configuration Settings", MasterPage::Setup,
                  [&](ShortcutFixture& f) { f.Keys(del); }, all, TableState::Browse, 0},
             // Del right after Ins used to drop the new row and delete the saved row before it.
             Case{"Del right after Ins", MasterPage::Mapping,
                  [&](ShortcutFixture& f) {
                      f.ClickRow(0);
                      f.Keys(ins);
                      f.Keys(del);
                  },
                  all, TableState::Insert, 0},
             // Clicking 2100 while 1300 is in edit used to move the highlight only; Del then deleted 1300.
             Case{"another row clicked while one is in edit",
                  MasterPage::Mapping,
                  [&](ShortcutFixture& f) {
                      f.ClickRow(1);
                      f.Grid()->model()->setData(f.Grid()->model()->index(1, 3), QStringLiteral("Retail"));
                      ASSERT_EQ(f.Accounts().State(), TableState::Edit);
                      f.ClickRow(2);
                      EXPECT_EQ(f.Grid()->currentIndex().row(), 1) << "the highlight stays on the edited row";
                      f.Keys(del);
                      f.Keys(esc);
                      f.ClickRow(2);
                      EXPECT_EQ(f.Grid()->currentIndex().row(), 2);
                      EXPECT_EQ(f.Accounts().CurrentRow(), 2);
                      f.Keys(del);
                  },
                  {"1200", "1300"},
                  TableState::Browse,
                  1},
         }) {
        SCOPED_TRACE(c.name);
        ShortcutFixture f(c.page);
        f.ui.answers = {true, true};  // any delete asked about is confirmed
        c.steps(f);
        EXPECT_EQ(f.Codes(), c.codesAfter);
        EXPECT_EQ(f.Accounts().State(), c.accountsState);
        EXPECT_EQ(f.ui.questions.size(), c.questions);
        if (c.codesAfter == all) {
            EXPECT_EQ(FileBytes(f.dir.filePath(QStringLiteral("accmap.cfg"))), f.saved);
        }
        EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Browse);
        f.window->close();
    }
}

// A new account row saved without its Tarvola code is refused with a box
// naming what is missing; the row stays in edit and "accmap.cfg" keeps its
// rows. Given its code, the same Save stores it beside them.
TEST(Window, AMappingRowWithoutItsTarvolaCodeIsNotSaved) {
    ShortcutFixture f(MasterPage::Mapping);
    f.Keys(QKeySequence(Qt::Key_Insert));
    f.Accounts().SetEditValue(QStringLiteral("QBCode"), QStringLiteral("Sales"));
    QString refusal;
    OnNextModal([&refusal](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        refusal = box->text();
        box->accept();
    });
    f.Keys(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(refusal, QStringLiteral("Please select a Tarvola Code for this row before saving it"));
    EXPECT_EQ(f.Accounts().State(), TableState::Insert);
    EXPECT_EQ(FileBytes(f.dir.filePath(QStringLiteral("accmap.cfg"))), f.saved);

    // Leaving the page and coming back keeps the row as it was typed.
    f.ShowPage(MasterPage::Process);
    f.ShowPage(MasterPage::Mapping);
    EXPECT_EQ(f.Accounts().State(), TableState::Insert);
    EXPECT_EQ(f.Accounts().EditValue(QStringLiteral("QBCode")), QStringLiteral("Sales"));

    f.Accounts().SetEditValue(QStringLiteral("TarvolaCode"), QStringLiteral("4000"));
    f.window->RunRecordAction(RecordAction::Save);
    EXPECT_EQ(f.Accounts().State(), TableState::Browse);
    CodeMappings reread(f.dir.path());
    reread.LoadMappingFiles();
    EXPECT_EQ(reread.Accounts().Rows(), f.Accounts().Rows());
    EXPECT_EQ(f.Codes(), (QStringList{"1200", "1300", "2100", "4000"}));
    f.window->close();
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
    // The question names the row: the delete is saved at once.
    EXPECT_EQ(
        f.ui.questions.value(0),
        QStringLiteral("Are you sure you wish to delete this Record?\n\nTarvola Code \"100\", Reckon Code "
                       "\"\"\n\nThe delete is saved at once and cannot be undone."));
    f.window->close();
}

// Every question of the window has No as its default button: Enter never
// deletes a mapping row.
TEST(Window, QuestionsDefaultToNo) {
    WindowFixture f;
    InteractiveUserInterface face(*f.window);
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    OnNextModal([&defaultButton](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(face.AskYesNo(DeleteQuestion(QStringLiteral("Tarvola Code \"6100\"")), QString()));
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

// Saving a Pending or Processed folder that does not exist, or a company
// file that does not, names each and asks first; No keeps the change
// pending on the page, Yes saves it. Folders that are there save unasked.
TEST(Window, SavingAFolderThatIsNotThereAsksFirst) {
    WindowFixture f;
    f.CompleteSettings();
    f.Show();
    f.ShowPage(MasterPage::Setup);
    SettingsRecord& setup = f.link.Settings().Setup();
    const QString missing = f.dir.filePath(QStringLiteral("NoSuchFolder"));
    setup.Change([&missing](SettingsValues& v) { v.OutPath = missing; });
    f.ui.answers = {false};
    f.window->RunRecordAction(RecordAction::Save);
    ASSERT_EQ(f.ui.questions.size(), 1);
    EXPECT_EQ(
        f.ui.questions[0],
        QStringLiteral("The Processed folder %1: the folder does not exist.\n\nA run with them stops before "
                       "it posts anything. Save these settings anyway?")
            .arg(QDir::toNativeSeparators(NormalisedFolder(missing))));
    EXPECT_EQ(setup.State(), TableState::Edit) << "answered No: still pending";
    EXPECT_NE(setup.Saved()->OutPath, missing);

    f.ui.answers = {true};
    f.window->RunRecordAction(RecordAction::Save);
    EXPECT_EQ(setup.State(), TableState::Browse);
    EXPECT_EQ(NormalisedFolder(setup.Saved()->OutPath), NormalisedFolder(missing));

    // The folders made, another change saves without a question.
    ASSERT_TRUE(QDir().mkpath(missing));
    setup.Change([](SettingsValues& v) { v.UseClass = !v.UseClass; });
    f.window->RunRecordAction(RecordAction::Save);
    EXPECT_EQ(f.ui.questions.size(), 2);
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
    EXPECT_EQ(f.ui.MessageTexts(),
              QStringList{QStringLiteral("Please complete Configuration Settings (Cutover Date)")});

    f.CompleteSettings();
    f.link.Settings().Setup().Change([](SettingsValues& v) { v.CompanyFile = QStringLiteral("  "); });
    f.ui.messages.clear();
    f.ShowPage(MasterPage::Mapping);
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Setup);
    EXPECT_EQ(f.ui.MessageTexts(),
              QStringList{QStringLiteral("Please complete Configuration Settings (Company File)")});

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
    for (const Case& c :
         {Case{MasterPage::Process, "<a/>", true, ""}, Case{MasterPage::Process, "<b/>", false, "<b/>"},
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
    EXPECT_FALSE(
        f.window->findChild<QWidget*>(QStringLiteral("lblNoTransFile"))->isVisibleTo(f.window.get()));
    EXPECT_FALSE(timer->isActive());
}

namespace {

// Records, with each message, which page was in front when it was shown.
struct PageRecordingFace : RecordingUserInterface {
    void ShowMessage(const UserMessage& message) override {
        pagesInFront.append(window ? window->pcMaster()->currentIndex() : -1);
        RecordingUserInterface::ShowMessage(message);
    }
    TfrmAccLink* window = nullptr;
    QList<int> pagesInFront;
};

}  // namespace

// A refused page change shows its message over the page being left.
TEST(Window, ARefusedPageChangeShowsOverThePageBeingLeft) {
    WindowFixture f;
    PageRecordingFace face;
    face.window = f.window.get();
    f.link.SetUserInterface(&face);
    f.Show();
    ASSERT_EQ(f.window->ActivePage(), MasterPage::Setup);
    face.pagesInFront.clear();
    face.messages.clear();
    f.ShowPage(MasterPage::Mapping);
    EXPECT_EQ(face.MessageTexts(),
              QStringList{QStringLiteral("Please complete Configuration Settings (Cutover Date)")});
    EXPECT_EQ(face.pagesInFront, QList<int>{static_cast<int>(MasterPage::Setup)});
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Setup);
    f.window->close();
}

// Without the staging database a run says the database is missing, not that
// the tax codes are unmapped.
TEST(Window, ARunWithoutTheDatabaseSaysItIsMissing) {
    WindowFixture f;
    f.CompleteSettings();
    QDir().mkpath(f.dir.filePath(QStringLiteral("Pending")));
    QFile batch(f.dir.filePath(QStringLiteral("Pending/TVL_1.dat")));
    ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
    batch.close();
    f.Show();
    f.ui.messages.clear();
    f.window->btnProcessClick();
    const QString missing = QStringLiteral("The accounting link database was not found\r") +
                            QDir::toNativeSeparators(f.dir.filePath(QStringLiteral("ACLINK.FDB")));
    ASSERT_EQ(f.ui.MessageTexts(), QStringList{missing});
    EXPECT_EQ(f.ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(f.ui.pendingLabel, QStringLiteral("There is [1] file waiting to be processed"))
        << "the batch still waits";
    f.window->close();
}
