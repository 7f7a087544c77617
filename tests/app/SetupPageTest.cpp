#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "FileBytes.h"
#include "WindowFixture.h"
#include "settings/SettingsRecord.h"
#include "settings/ui/SetupPage.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

struct SetupFixture : WindowFixture {
    SetupFixture() {
        CompleteSettings();
        ShowPage(MasterPage::Setup);
    }
    template <typename T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    const SettingsValues& Values() { return link.Settings().Values(); }
    QString SettingsFile() { return dir.filePath(QStringLiteral("alsetup.cfg")); }
};

}  // namespace

// Typed paths stay pending until Save, which appends the separator; Cancel
// brings the saved values back.
TEST(SetupPage, TypedPathsArePendingUntilSaveOrCancel) {
    struct Case {
        const char* name;
        RecordAction action;
        bool saved;
    };
    for (const Case& c :
         {Case{"Save", RecordAction::Save, true}, Case{"Cancel", RecordAction::Cancel, false}}) {
        SetupFixture f;
        const QString before = f.Values().InPath;
        const QByteArray file = FileBytes(f.SettingsFile());
        QLineEdit* edit = f.Find<QLineEdit>("edtInPath");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("/data/pending"));
        EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Edit) << c.name;
        EXPECT_EQ(FileBytes(f.SettingsFile()), file) << c.name;

        // The folder is not there: the save asks first, and is told to go on.
        f.ui.answers = {true};
        f.window->RunRecordAction(c.action);
        EXPECT_EQ(f.ui.questions.size(), c.saved ? 1 : 0) << c.name;
        const QString expected =
            c.saved ? QDir::toNativeSeparators(QStringLiteral("/data/pending/")) : before;
        EXPECT_EQ(f.Values().InPath, expected) << c.name;
        EXPECT_EQ(edit->text(), expected) << c.name;
        EXPECT_EQ(FileBytes(f.SettingsFile()) != file, c.saved) << c.name;
    }
}

TEST(SetupPage, SwitchesSaveAtOnce) {
    SetupFixture f;
    const QByteArray file = FileBytes(f.SettingsFile());
    QCheckBox* useClass = f.Find<QCheckBox>("chbxUseClass");
    useClass->click();
    EXPECT_TRUE(f.link.Settings().Setup().Saved()->UseClass);
    EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Browse);
    EXPECT_NE(FileBytes(f.SettingsFile()), file);
}

TEST(SetupPage, RdsLinksShowWithTheRemoteSwitch) {
    SetupFixture f;
    auto* links = f.Find<QGroupBox>("gbRDS");
    EXPECT_FALSE(links->isVisibleTo(f.window.get()));
    f.Find<QCheckBox>("chbxRemote")->click();
    EXPECT_TRUE(links->isVisibleTo(f.window.get()));
    EXPECT_TRUE(f.link.Settings().Setup().Saved()->RemoteConnection);
    f.Find<QCheckBox>("chbxRemote")->click();
    EXPECT_FALSE(links->isVisibleTo(f.window.get()));
}

// The folder pickers start at the field's folder, else at the last folder
// chosen; a choice puts the record into edit.
TEST(SetupPage, FolderPickersStartWhereTheUserWas) {
    SetupFixture f;
    SetupPage* page = f.window->Setup();
    QStringList starts;
    page->SetFolderPicker([&starts](QWidget*, const QString& start) {
        starts.append(start);
        return QStringLiteral("/chosen/out");
    });
    f.link.Settings().Setup().Change([](SettingsValues& v) { v.OutPath = QStringLiteral("   "); });
    page->Refresh();
    const QString inPath = f.Values().InPath;
    page->edtInPathPropertiesButtonClick();
    page->edtOutPathPropertiesButtonClick();
    EXPECT_EQ(starts, (QStringList{inPath, QStringLiteral("/chosen/out")}));
    EXPECT_EQ(f.Values().OutPath, QDir::toNativeSeparators(QStringLiteral("/chosen/out")));
    EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Edit);

    f.window->RunRecordAction(RecordAction::Cancel);
    page->SetFolderPicker([](QWidget*, const QString&) { return QString(); });
    page->edtOutPathPropertiesButtonClick();
    EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Browse) << "a cancelled picker changes nothing";
}

// The empty Cutover Date's calendar opens on today's month, a set date's on its own.
TEST(SetupPage, TheCutoverCalendarOpensOnTodayWhenEmpty) {
    for (const QDate& cutover : {QDate(), QDate(2021, 7, 1)}) {
        SetupFixture f;
        f.Show();
        f.link.Settings().Setup().Change([&cutover](SettingsValues& v) { v.Cutover = cutover; });
        f.window->Setup()->Refresh();
        QDateEdit* edit = f.window->Setup()->edtCutover();
        const QDate expected = cutover.isValid() ? cutover : QDate::currentDate();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
        QCalendarWidget* calendar = edit->calendarWidget();
        QTRY_VERIFY_WITH_TIMEOUT(calendar->isVisible(), 2000);
        EXPECT_EQ(calendar->yearShown(), expected.year()) << cutover.toString().toStdString();
        EXPECT_EQ(calendar->monthShown(), expected.month()) << cutover.toString().toStdString();
        calendar->window()->hide();
        f.link.Settings().Setup().Cancel();
        f.window->close();
    }
}

// The company file picker offers the company files and "All Files (*.*)".
TEST(SetupPage, TheCompanyFilePickerOffersAllFiles) {
    SetupFixture f;
    QStringList filters;
    OnNextModal([&filters](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->reject();
    });
    f.window->Setup()->edtCoFilePropertiesButtonClick();
    EXPECT_EQ(filters, (QStringList{"QB Company Files (*.qbw)", "All Files (*.*)"}));
}

namespace {

// Answers the next box with one of its standard buttons, keeping its text.
void AnswerNextBox(QMessageBox::StandardButton answer, QString& text) {
    OnNextModal([answer, &text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        ASSERT_NE(box->button(QMessageBox::Save), nullptr);
        ASSERT_NE(box->button(QMessageBox::Discard), nullptr);
        ASSERT_NE(box->button(QMessageBox::Cancel), nullptr);
        box->button(answer)->click();
    });
}

}  // namespace

// A typed change not yet saved is not left behind unasked: leaving the page
// or closing the window asks Save, Discard or Cancel; Cancel stays.
TEST(SetupPage, LeavingWithAChangeNotSavedAsks) {
    struct Case {
        const char* name;
        bool close;  // close the window instead of changing the page
        QMessageBox::StandardButton answer;
        bool left;   // the page or the window was left
        bool saved;  // the change reached the settings file
    };
    for (const Case& c : {
             Case{"page, Save", false, QMessageBox::Save, true, true},
             Case{"page, Discard", false, QMessageBox::Discard, true, false},
             Case{"page, Cancel", false, QMessageBox::Cancel, false, false},
             Case{"close, Save", true, QMessageBox::Save, true, true},
             Case{"close, Discard", true, QMessageBox::Discard, true, false},
             Case{"close, Cancel", true, QMessageBox::Cancel, false, false},
         }) {
        SCOPED_TRACE(c.name);
        SetupFixture f;
        f.Show();
        const QByteArray file = FileBytes(f.SettingsFile());
        const QString before = f.Values().OutPath;
        QLineEdit* edit = f.Find<QLineEdit>("edtOutPath");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("/data/processed"));
        QString asked;
        AnswerNextBox(c.answer, asked);
        f.ui.answers = {true};  // "/data/processed" is not there: save it all the same
        if (c.close)
            f.window->close();
        else
            f.ShowPage(MasterPage::Process);

        EXPECT_EQ(asked,
                  QStringLiteral("The Configuration Settings have changes that are not saved. Save them?"));
        if (c.close)
            EXPECT_EQ(f.window->isVisible(), !c.left);
        else
            EXPECT_EQ(f.window->ActivePage(), c.left ? MasterPage::Process : MasterPage::Setup);
        EXPECT_EQ(f.link.Settings().Setup().State(), c.left ? TableState::Browse : TableState::Edit);
        EXPECT_EQ(FileBytes(f.SettingsFile()) != file, c.saved);
        EXPECT_EQ(f.link.Settings().Setup().Saved()->OutPath,
                  c.saved ? QDir::toNativeSeparators(QStringLiteral("/data/processed/")) : before);
        if (!c.left) {
            EXPECT_EQ(edit->text(), QStringLiteral("/data/processed")) << "the change is still there";
            f.link.Settings().Setup().Cancel();
        }
        f.window->close();
    }
}

// Nothing asks when nothing changed, and at the end of a session (SIGTERM)
// the change is dropped without a box, so the window closes by itself.
TEST(SetupPage, NothingAsksWithoutAChangeOrAtTheEndOfASession) {
    SetupFixture f;
    f.Show();
    const QByteArray file = FileBytes(f.SettingsFile());
    f.ShowPage(MasterPage::Process);
    EXPECT_EQ(f.window->ActivePage(), MasterPage::Process);
    f.ShowPage(MasterPage::Setup);

    QLineEdit* edit = f.Find<QLineEdit>("edtOutPath");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/data/processed"));
    f.window->EndSession();
    f.window->close();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(f.link.Settings().Setup().State(), TableState::Browse);
    EXPECT_EQ(FileBytes(f.SettingsFile()), file);
}

// The credential store refusing a typed alert password: the page says so in
// plain words with what to do, the store's own text as a detail, and keeps
// the password typed. Leaving the page with it asks first: Cancel stays,
// Discard drops it, Save tries the store again.
TEST(SetupPage, AnUnstoredPasswordIsExplainedAndNotDroppedUnasked) {
    App();
    SettingsRecord record;
    SetupPage page(record);
    int tries = 0;
    page.SetAlertPasswordStore([&tries](const QString&) {
        ++tries;
        return SetupPage::StoreAnswer{false,
                                      QStringLiteral("Failed to execute child process \"dbus-launch\"")};
    });
    page.show();
    QLineEdit* field = page.edtAlertPassword();
    field->setText(QStringLiteral("Mail-7"));
    page.findChild<QPushButton*>(QStringLiteral("btnStoreAlertPassword"))->click();
    EXPECT_EQ(field->text(), QStringLiteral("Mail-7")) << "kept for another try";
    const QString said = page.findChild<QLabel*>(QStringLiteral("lblAlertPassword"))->text();
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("The password could not be stored: the desktop's password store")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Start the desktop's keyring")));
    EXPECT_TRUE(said.contains(QStringLiteral("aclink.ini")));
    EXPECT_TRUE(
        said.endsWith(QStringLiteral("(The store said: Failed to execute child process \"dbus-launch\")")));

    struct Case {
        QMessageBox::StandardButton answer;
        bool left;
        bool kept;
    };
    for (const Case& c : {Case{QMessageBox::Cancel, false, true}, Case{QMessageBox::Save, false, true},
                          Case{QMessageBox::Discard, true, false}}) {
        QString asked;
        AnswerNextBox(c.answer, asked);
        EXPECT_EQ(page.SettleTypedPassword(false), c.left);
        EXPECT_EQ(asked, QStringLiteral("The mail password you typed is not stored. Store it now?"));
        EXPECT_EQ(!field->text().isEmpty(), c.kept);
    }
    EXPECT_EQ(tries, 2) << "Save tried the store again";
    EXPECT_TRUE(page.SettleTypedPassword(false)) << "nothing typed: nothing to ask";
}
