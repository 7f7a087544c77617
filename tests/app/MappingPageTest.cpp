/*
 * Tests the Mapping page of the main window, mostly its Terms tab. TermsFixture builds a window on
 * that tab with one terms row and records the terms file's bytes as a baseline. The pick tests
 * compare the file against that baseline to show nothing was written before Save. The lookup
 * dialog is modal, so each pick test queues its handler with OnNextModal before it opens the pick.
 * The last two tests check which grid columns take typing in each run mode and page, and that
 * UseClass hides or shows the account class column.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FileBytes.h"
#include "WindowFixture.h"
#include "settings/CodeMappings.h"
#include "settings/TableFiles.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/TfrmqryLookup.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// A window on the Terms page of the Mapping page, with one terms mapping row
// ("30D", no Reckon code yet) and, when given, a credit terms lookup file.
struct TermsFixture : WindowFixture {
    // A null creditTerms writes no creditterms.lup, which the test of a missing lookup file relies
    // on. Otherwise the lookup rows are saved to disk before LoadLookupFiles runs.
    explicit TermsFixture(const QList<QStringList>* creditTerms) {
        CompleteSettings();
        Show();
        CodeMappings& mappings = link.Settings().Mappings();
        if (creditTerms) {
            mappings.CreditTermsLookup().ReplaceRows(*creditTerms);
            SaveTextTable(mappings.CreditTermsLookup(), dir.filePath(QStringLiteral("creditterms.lup")));
        }
        mappings.LoadLookupFiles(link.Settings().Values().InPath);
        mappings.LoadMappingFiles();
        // The row is added after LoadMappingFiles, so it is the grid's row 0.
        mappings.Terms().AddRows({{QStringLiteral("30D"), QString()}});
        ShowPage(MasterPage::Mapping);
        window->Mapping()->ShowInnerPage(MappingPage::Terms);
        // Taken last, after every setup step, so the baseline holds what the fixture left on disk.
        savedTerms = FileBytes(TermsFile());
    }

    QString TermsFile() const { return dir.filePath(QStringLiteral("termsmap.cfg")); }
    TextTable& Terms() { return link.Settings().Mappings().Terms(); }
    // Row 0, column 0 is the TarvolaCode cell of the fixture's only row.
    void OpenTarvolaCodePick() {
        MappingGrid* grid = window->Mapping()->Grid(MappingPage::Terms);
        grid->OpenPickList(grid->model()->index(0, 0));
    }

    QByteArray savedTerms;
};

}  // namespace

// A pick puts the row into edit and fills it; only Save writes the file.
TEST(MappingPage, PickFillsTheRowAndOnlySaveStoresIt) {
    const QList<QStringList> terms{{"7D", "Seven days"}, {"EOM", "End of month"}};
    TermsFixture f(&terms);
    ASSERT_FALSE(f.savedTerms.isEmpty());
    // Must be queued before OpenTarvolaCodePick, because the modal dialog blocks until a button
    // closes it.
    OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Credit Term"));
        // Row 1 is the second lookup row, {"EOM", "End of month"}, so "EOM" rather than "7D" is
        // expected below.
        dialog->Grid()->setCurrentIndex(dialog->Grid()->model()->index(1, 0));
        dialog->btnOK()->click();
    });
    f.OpenTarvolaCodePick();
    // The pick leaves the table in Edit with the value held only as an edit value.
    EXPECT_EQ(f.Terms().State(), TableState::Edit);
    EXPECT_EQ(f.Terms().EditValue(QStringLiteral("TarvolaCode")), QStringLiteral("EOM"));
    EXPECT_EQ(FileBytes(f.TermsFile()), f.savedTerms) << "nothing is saved before Save";
    EXPECT_TRUE(f.window->findChild<QPushButton*>(QStringLiteral("btnDBSave"))->isEnabled());

    // Save posts the edit: the state returns to Browse and the file bytes now differ from the
    // baseline.
    f.window->RunRecordAction(RecordAction::Save);
    EXPECT_EQ(f.Terms().State(), TableState::Browse);
    EXPECT_EQ(f.Terms().Value(0, QStringLiteral("TarvolaCode")), QStringLiteral("EOM"));
    EXPECT_NE(FileBytes(f.TermsFile()), f.savedTerms);
    f.window->close();
}

// Three ways out of the dialog: Cancel, Esc, and OK with no row to choose. Each case builds its
// own fixture, so no state carries over to the next case.
TEST(MappingPage, CancelledOrEmptyPicksChangeNothing) {
    const QList<QStringList> terms{{"7D", "Seven days"}};
    const QList<QStringList> none;
    struct Case {
        const char* name;
        const QList<QStringList>* lookup;
        std::function<void(TfrmqryLookup*)> leave;
    };
    for (const Case& c :
         {Case{"Cancel", &terms, [](TfrmqryLookup* d) { d->btnCancel()->click(); }},
          Case{"Esc", &terms, [](TfrmqryLookup* d) { QTest::keyClick(d->Grid(), Qt::Key_Escape); }},
          Case{"OK on an empty list", &none, [](TfrmqryLookup* d) { d->btnOK()->click(); }}}) {
        TermsFixture f(c.lookup);
        OnNextModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
            ASSERT_NE(dialog, nullptr);
            c.leave(dialog);
        });
        f.OpenTarvolaCodePick();
        EXPECT_EQ(f.Terms().State(), TableState::Browse) << c.name;
        // "30D" is the value the fixture put in the row, so an unchanged value shows the pick
        // wrote nothing.
        EXPECT_EQ(f.Terms().Value(0, QStringLiteral("TarvolaCode")), QStringLiteral("30D")) << c.name;
        EXPECT_EQ(FileBytes(f.TermsFile()), f.savedTerms) << c.name;
        f.window->close();
    }
}

// Without a lookup file no dialog opens, so no OnNextModal is queued; only the message is
// expected.
TEST(MappingPage, ErpPickWithoutItsLookupFileOnlyInforms) {
    TermsFixture f(nullptr);
    // Clears what the fixture's setup said, so only messages from the pick are compared.
    f.ui.messages.clear();
    f.OpenTarvolaCodePick();
    EXPECT_EQ(f.ui.MessageTexts(), QStringList{NoLookupMessage()});
    EXPECT_EQ(f.Terms().State(), TableState::Browse);
    EXPECT_EQ(FileBytes(f.TermsFile()), f.savedTerms);
    f.window->close();
}

// Typing is allowed in the code columns only in full-debug mode; the
// reference-only columns never take focus.
TEST(MappingPage, WhichColumnsTakeTyping) {
    struct Case {
        RunMode mode;
        MappingPage page;
        std::vector<bool> editable;
    };
    // Each vector gives one flag per column. For Terms, Interactive allows typing in column 0
    // only, and FullDebug adds column 1. On Accounts and TaxCodes, column 2 never takes typing in
    // either mode.
    for (const Case& c : {Case{RunMode::Interactive, MappingPage::Accounts, {false, false, false, true}},
                          Case{RunMode::FullDebug, MappingPage::Accounts, {true, true, false, true}},
                          Case{RunMode::Interactive, MappingPage::TaxCodes, {false, false, false}},
                          Case{RunMode::FullDebug, MappingPage::TaxCodes, {true, true, false}},
                          Case{RunMode::Interactive, MappingPage::Terms, {true, false}},
                          Case{RunMode::FullDebug, MappingPage::Terms, {true, true}}}) {
        WindowFixture f(c.mode);
        // One row per table, so index(0, column) is valid on every page.
        f.link.Settings().Mappings().LoadMappingFiles();
        f.link.Settings().Mappings().Accounts().AddRows({{"A", "B", "C", "D"}});
        f.link.Settings().Mappings().TaxCodes().AddRows({{"A", "B", "C"}});
        f.link.Settings().Mappings().Terms().AddRows({{"A", "B"}});
        const QAbstractItemModel* model = f.window->Mapping()->Grid(c.page)->model();
        // Checks the count first, so c.editable[column] stays in range in the loop.
        ASSERT_EQ(model->columnCount(), static_cast<int>(c.editable.size()));
        for (int column = 0; column < model->columnCount(); ++column)
            EXPECT_EQ(bool(model->flags(model->index(0, column)) & Qt::ItemIsEditable), c.editable[column])
                << "mode " << int(c.mode) << " page " << int(c.page) << " column " << column;
    }
}

TEST(MappingPage, AccountClassColumnFollowsUseClass) {
    for (bool useClass : {false, true}) {
        WindowFixture f;
        f.CompleteSettings();
        // Change then Post commits UseClass before the page is shown; column 3 must be hidden
        // exactly when UseClass is false.
        f.link.Settings().Setup().Change([useClass](SettingsValues& v) { v.UseClass = useClass; });
        f.link.Settings().Setup().Post();
        f.ShowPage(MasterPage::Mapping);
        EXPECT_EQ(f.window->Mapping()->Grid(MappingPage::Accounts)->isColumnHidden(3), !useClass) << useClass;
    }
}
