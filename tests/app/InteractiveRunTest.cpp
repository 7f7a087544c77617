/*
 * Drives the main link window end to end over a demo company folder: the Reckon pick lists on the
 * Mapping page, the Debug page's table viewer, the developer buttons and a full interactive
 * Process run. Each test builds a window over a folder. It steers modal dialogs through
 * OnNextModal handlers, which are registered before the action that opens the dialog and which
 * close that dialog so the action can return. It then checks both the widgets and the files the
 * action leaves behind. Message boxes are answered and their texts collected, and the tests print
 * those texts when an expectation fails. DemoModuleCount reads a demo batch's source to tell how
 * many rows or log lines that batch must give.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "FileBytes.h"
#include "LinkFolder.h"
#include "RunWindow.h"
#include "WidgetTestSupport.h"
#include "app/ButtonPanel.h"
#include "app/InteractiveUserInterface.h"
#include "app/ProcessPage.h"
#include "app/TfrmAccLink.h"
#include "engine/Link.h"
#include "gateway/Gateway.h"
#include "settings/CodeMappings.h"
#include "settings/SettingsValues.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/MappingView.h"
#include "settings/ui/TfrmTermsType.h"
#include "settings/ui/TfrmqryLookup.h"
#include "updates/ui/WebUpdates.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// The modules a demo batch carries, in the batch's own table order.
int DemoModuleCount(const QString& name) {
    // The -1 for a file that cannot be opened matches no real row or line count, so a test
    // comparing against it fails instead of passing by accident.
    QFile file(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/demo/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    // Counts each entry of the top-level "tables" array except CREDITTERMS, so tables named A, B
    // and CREDITTERMS give 2. Unparsable JSON gives an empty object, hence an empty array and a
    // count of 0.
    for (const QJsonValue& table : QJsonDocument::fromJson(file.readAll()).object().value("tables").toArray())
        if (table.toObject().value("name").toString() != QLatin1String("CREDITTERMS")) ++count;
    return count;
}

}  // namespace

// Picking a Reckon account fills the Reckon code and the account type of the
// row; nothing reaches "accmap.cfg" until Save.
TEST(ReckonPickLists, AccountPickFillsCodeAndTypeUntilSave) {
    CompanyWindow w;
    // If start-up raised a box instead of landing on the Process page, the assertion prints that
    // box's text.
    ASSERT_EQ(w.window.ActivePage(), MasterPage::Process) << w.boxes.texts.join('\n').toStdString();
    // Pages are chosen through the page control's index, which relies on the MasterPage values
    // matching the tab positions.
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    TextTable& accounts = w.link.Settings().Mappings().Accounts();
    ASSERT_GT(accounts.RowCount(), 0);
    const QString file = w.folder.Folder() + QStringLiteral("accmap.cfg");
    // This byte snapshot is compared twice below: the file must be unchanged while the row is only
    // being edited, and changed after Save.
    const QByteArray before = FileBytes(file);

    QString pickedName;
    QString pickedType;
    // The handler must close the lookup with OK itself, because OpenPickList below shows it
    // modally and does not return until it is closed.
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
        ASSERT_NE(dialog, nullptr);
        const QAbstractItemModel* rows = dialog->Grid()->model();
        // At least two rows are needed because row 1, the second one, is the row picked.
        ASSERT_GT(rows->rowCount(), 1);
        // Visible: Full Account Name (field 2) and Account Type (field 3).
        EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Full Account Name"));
        EXPECT_EQ(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Account Type"));
        // Model columns 1 and 2 are the Full Account Name and Account Type checked above. Their
        // texts are kept so they can be matched with what lands in the mapping row.
        dialog->Grid()->setCurrentIndex(rows->index(1, 1));
        pickedName = rows->index(1, 1).data().toString();
        pickedType = rows->index(1, 2).data().toString();
        dialog->btnOK()->click();
    });
    MappingGrid* grid = w.window.Mapping()->Grid(MappingPage::Accounts);
    // The QBCode column is found by name in the mapping table, so the test does not depend on the
    // grid's column order.
    grid->OpenPickList(grid->model()->index(0, accounts.ColumnIndex(QStringLiteral("QBCode"))));

    ASSERT_FALSE(pickedName.isEmpty());
    // The pick leaves the table in Edit without posting, which is why accmap.cfg is still
    // byte-identical on the next check.
    EXPECT_EQ(accounts.State(), TableState::Edit);
    EXPECT_EQ(accounts.EditValue(QStringLiteral("QBCode")), pickedName);
    EXPECT_EQ(accounts.EditValue(QStringLiteral("AccountType")), pickedType);
    EXPECT_EQ(FileBytes(file), before);
    // Save posts the edit, which returns the table to Browse and writes accmap.cfg.
    w.window.RunRecordAction(RecordAction::Save);
    EXPECT_EQ(accounts.State(), TableState::Browse);
    EXPECT_NE(FileBytes(file), before);
}

// The tax code pick takes the chosen code's sales tax item from a second
// query; the terms pick asks the terms type first and lists those terms.
TEST(ReckonPickLists, TaxCodeAndTermsPicksFillTheirRows) {
    CompanyWindow w;
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    CodeMappings& mappings = w.link.Settings().Mappings();
    ASSERT_GT(mappings.TaxCodes().RowCount(), 0);
    ASSERT_GT(mappings.Terms().RowCount(), 0);

    QString code;
    QString salesItem;
    // Model columns 2 and 7 are Name and Sales Tax Item. Both are read from the chosen first row
    // before OK, so both mapping fields can be matched afterwards.
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Tax Code"));
        const QAbstractItemModel* rows = dialog->Grid()->model();
        ASSERT_GT(rows->rowCount(), 0);
        code = rows->index(0, 2).data().toString();       // Name
        salesItem = rows->index(0, 7).data().toString();  // Sales Tax Item
        // The list opens on the row's current code; the first row is chosen.
        dialog->Grid()->setCurrentIndex(rows->index(0, 2));
        dialog->btnOK()->click();
    });
    w.window.Mapping()->ShowInnerPage(MappingPage::TaxCodes);
    MappingGrid* taxGrid = w.window.Mapping()->Grid(MappingPage::TaxCodes);
    // One pick on the first row must fill two fields of that row: QBCode from the list and
    // SalesTaxItem from the second query.
    taxGrid->OpenPickList(taxGrid->model()->index(0, 1));
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(mappings.TaxCodes().EditValue(QStringLiteral("QBCode")), code);
    EXPECT_EQ(mappings.TaxCodes().EditValue(QStringLiteral("SalesTaxItem")), salesItem);
    // Cancel drops the unposted tax code edit before the Terms page is used.
    w.window.RunRecordAction(RecordAction::Cancel);

    QString terms;
    // The handlers are nested. The outer one answers the terms type question and, before clicking
    // Standard, registers the handler for the lookup that follows as the next modal.
    OnNextModal([&](QWidget* modal) {
        auto* type = qobject_cast<TfrmTermsType*>(modal);
        ASSERT_NE(type, nullptr);
        OnNextModal([&](QWidget* next) {
            auto* dialog = qobject_cast<TfrmqryLookup*>(next);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Standard Terms"));
            ASSERT_GT(dialog->Grid()->model()->rowCount(), 0);
            // Column 2 holds the terms name, which is the value the row's QBCode receives.
            terms = dialog->Grid()->model()->index(0, 2).data().toString();  // Terms
            dialog->Grid()->setCurrentIndex(dialog->Grid()->model()->index(0, 2));
            dialog->btnOK()->click();
        });
        type->btnStandard()->click();
    });
    w.window.Mapping()->ShowInnerPage(MappingPage::Terms);
    MappingGrid* termsGrid = w.window.Mapping()->Grid(MappingPage::Terms);
    termsGrid->OpenPickList(termsGrid->model()->index(0, 1));
    ASSERT_FALSE(terms.isEmpty());
    EXPECT_EQ(mappings.Terms().EditValue(QStringLiteral("QBCode")), terms);
}

// The class list and both terms lists of the demo company: each shows its
// caption and only its described columns, and the chosen value lands in its
// mapping cell.
TEST(ReckonPickLists, ClassAndTermsListsShowTheirColumnsAndFillTheCell) {
    // Each case gives the mapping page and cell whose picker is opened, an optional TfrmTermsType
    // button member to press first, the expected caption and visible headers, the model column
    // holding the value, and the values the demo company may offer. An empty list of values
    // accepts any non-empty pick.
    const struct {
        const char* name;
        MappingPage page;
        const char* cell;
        QPushButton* (TfrmTermsType::*termsType)() const;  // null: no terms question
        const char* caption;
        QStringList headers;  // of the visible columns, in order
        int valueColumn;
        QStringList companyValues;
    } cases[] = {
        {"class",
         MappingPage::Accounts,
         "AccountClass",
         nullptr,
         "Select Reckon Class",
         {"Full Class Name"},
         3,
         {"Head Office", "Branch"}},
        {"standard terms",
         MappingPage::Terms,
         "QBCode",
         &TfrmTermsType::btnStandard,
         "Select Standard Terms",
         {"Terms", "Due Days", "Discount Days", "Discount %"},
         2,
         {}},
        {"date-driven terms",
         MappingPage::Terms,
         "QBCode",
         &TfrmTermsType::btnDateDriven,
         "Select Date Driven Terms",
         {"Terms", "Day of Month Due", "Due Next Month Days", "Discount Day of Month", "Discount %"},
         2,
         {"20th of next month"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window and folder, so an edit left by one case cannot carry into
        // the next.
        CompanyWindow w;
        // Every case runs with UseClass set and posted before the Mapping page is shown.
        w.link.Settings().Setup().Change([](SettingsValues& v) { v.UseClass = true; });
        w.link.Settings().Setup().Post();
        w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
        w.window.Mapping()->ShowInnerPage(c.page);
        MappingGrid* grid = w.window.Mapping()->Grid(c.page);
        TextTable& table = c.page == MappingPage::Accounts ? w.link.Settings().Mappings().Accounts()
                                                           : w.link.Settings().Mappings().Terms();
        ASSERT_GT(table.RowCount(), 0);

        QString caption;
        QStringList headers;
        QString picked;
        // Both paths below share this handler. It records the caption and the headers of the
        // columns the grid does not hide, picks the value column of the last row and presses OK.
        const auto pick = [&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            const QAbstractItemModel* rows = dialog->Grid()->model();
            // Hidden columns are skipped, so headers holds only the visible ones in model order.
            // The standard terms case, for example, must give Terms, Due Days, Discount Days and
            // Discount %.
            for (int column = 0; column < rows->columnCount(); ++column)
                if (!dialog->Grid()->isColumnHidden(column))
                    headers.append(rows->headerData(column, Qt::Horizontal).toString());
            ASSERT_GT(rows->rowCount(), 0);
            // The last row is taken; with a single row this is row 0.
            const int last = rows->rowCount() - 1;
            dialog->Grid()->setCurrentIndex(rows->index(last, c.valueColumn));
            picked = rows->index(last, c.valueColumn).data().toString();
            dialog->btnOK()->click();
        };
        // With a terms type button the pick handler is queued from inside the type dialog's
        // handler, because the lookup only appears after that button is clicked. Without one, the
        // lookup is the first modal.
        if (c.termsType)
            OnNextModal([&](QWidget* modal) {
                auto* type = qobject_cast<TfrmTermsType*>(modal);
                ASSERT_NE(type, nullptr);
                OnNextModal(pick);
                (type->*c.termsType)()->click();
            });
        else
            OnNextModal(pick);
        grid->OpenPickList(grid->model()->index(0, table.ColumnIndex(QString::fromLatin1(c.cell))));

        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(headers, c.headers);
        ASSERT_FALSE(picked.isEmpty());
        // Only the class and date-driven cases pin the demo's values. For standard terms a
        // non-empty pick is enough.
        if (!c.companyValues.isEmpty()) {
            EXPECT_TRUE(c.companyValues.contains(picked)) << picked.toStdString();
        }
        EXPECT_EQ(table.EditValue(QString::fromLatin1(c.cell)), picked);
        // Cancel leaves the mapping unposted before this case's window is torn down.
        w.window.RunRecordAction(RecordAction::Cancel);
    }
}

// View Selected Table with Save Field Defs on an object without a field
// definition file writes the file and then finds no difference.
TEST(DebugPage, ViewSelectedTableSavesAndVerifiesFieldDefs) {
    CompanyWindow w;
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Debug));
    auto* save = w.window.findChild<QCheckBox*>(QStringLiteral("chbxSaveVerify"));
    auto* table = w.window.findChild<QComboBox*>(QStringLiteral("cbxTableName"));
    ASSERT_TRUE(save && table);
    // Account is the table the combo starts on, which is why the file expected below is
    // Account.txt.
    EXPECT_EQ(table->currentText(), QStringLiteral("Account"));
    save->setChecked(true);
    w.window.findChild<QPushButton*>(QStringLiteral("btnViewTable"))->click();

    EXPECT_TRUE(QFile::exists(w.folder.Folder() + QStringLiteral("Account.txt")));
    // A verify that finds no difference keeps the verify memo and both labels hidden. isVisibleTo
    // measures against the window, so the answer does not depend on the page being shown.
    EXPECT_FALSE(w.window.findChild<QWidget*>(QStringLiteral("memVerify"))->isVisibleTo(&w.window));
    EXPECT_FALSE(w.window.findChild<QWidget*>(QStringLiteral("lblVerify"))->isVisibleTo(&w.window));
    EXPECT_FALSE(w.window.findChild<QWidget*>(QStringLiteral("lblMismatch"))->isVisibleTo(&w.window));
    const QAbstractItemModel* grid = w.window.findChild<QTableView*>(QStringLiteral("QBGrid"))->model();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->rowCount(), 0);
    // Besides the grid rows, the viewer fills the RawXML memo.
    EXPECT_FALSE(w.window.findChild<QPlainTextEdit*>(QStringLiteral("RawXML"))->toPlainText().isEmpty());
}

// The window runs two pending batches against the sandbox company: a row per
// module, batch by batch, each ticked Processed, and the completion box.
QStringList FileLines(const QString& path) {
    // Splits on CRLF only and drops empty pieces, so a trailing line end adds no line. The bytes
    // are read as Latin-1.
    return QString::fromLatin1(FileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The developer buttons on a batch whose journals are already in the company
// file: "Read Batch" counts its rows, "load DB" stages it and loads the
// company's journal ids since its earliest date, "Save Journals" writes those
// ids, and "Test Func" shows the credit flag of its sample batch number.
TEST(DeveloperButtons, ReadLoadSaveAndTestOnAPostedBatch) {
    CompanyWindow w;
    w.folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    // The background run posts the batch first, so its journals are already in the company and the
    // batch file has moved to History when the buttons run.
    ASSERT_EQ(w.folder.RunBackground().exitCode, 0);
    ASSERT_GT(w.folder.CountTransactions(QStringLiteral("JournalEntry")), 0);
    const QString batch = w.folder.History() + QStringLiteral("TVL_1003.dat");
    ASSERT_TRUE(QFile::exists(batch));
    QString startFolder;
    // pickBatchFile stands in for the file dialog: it records the folder offered as the start and
    // returns the posted batch from History.
    w.window.pickBatchFile = [&](const QString& start) {
        startFolder = start;
        return batch;
    };
    ButtonPanel& buttons = *w.window.Buttons();
    const int modules = DemoModuleCount(QStringLiteral("TVL_1003"));

    buttons.btnReadBatch->click();
    // The picker is offered the Pending folder even though the chosen file lies in History.
    EXPECT_EQ(startFolder, w.folder.Pending());
    // Read Batch writes one count line per module into the program folder as TVL_1003.dat.log,
    // each of the form FINANCIAL<name> RC: n with n at least 1.
    const QStringList counts = FileLines(w.folder.Folder() + QStringLiteral("TVL_1003.dat.log"));
    EXPECT_EQ(counts.size(), modules) << counts.join('|').toStdString();
    for (const QString& line : counts)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^FINANCIAL\\w+ RC: [1-9]\\d*$")).match(line).hasMatch())
            << line.toStdString();

    // load DB stages one module per demo table, with CREDITTERMS not counted. It also collects the
    // ids of journals already in the company, as many as its JournalEntry count.
    buttons.btnJournalsLoad->click();
    EXPECT_EQ(w.link.ModuleList().size(), modules);
    const QStringList ids = w.link.Accounting()->Journals().ExistingJournalIds();
    EXPECT_EQ(ids.size(), w.folder.CountTransactions(QStringLiteral("JournalEntry")));

    buttons.btnSaveJournals->click();
    // Journals.txt holds the loaded ids, one per CRLF line, in the same order.
    EXPECT_EQ(FileLines(w.folder.Folder() + QStringLiteral("Journals.txt")), ids);

    // The texts are cleared so that Test Func's single box is compared exactly; its sample batch
    // number gives the flag "C".
    w.boxes.texts.clear();
    buttons.btnTestFunc->click();
    EXPECT_EQ(w.boxes.texts, QStringList{QStringLiteral("C")});
}

// A chosen file that is no batch is reported with the number from its name,
// and nothing is loaded.
TEST(DeveloperButtons, UnreadableFileIsReportedWithItsBatchNumber) {
    // Loops over pointers to the two ButtonPanel members and builds a fresh window for each, so
    // each button meets the junk file on its own.
    for (QPushButton* ButtonPanel::*button : {&ButtonPanel::btnReadBatch, &ButtonPanel::btnJournalsLoad}) {
        CompanyWindow w;
        // The TVL_78.dat name is where the reported 78 comes from, even though the content is not
        // a batch.
        const QString junk = w.folder.Folder() + QStringLiteral("TVL_78.dat");
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a batch");
        file.close();
        w.window.pickBatchFile = [&](const QString&) { return junk; };
        w.boxes.texts.clear();
        (w.window.Buttons()->*button)->click();
        ASSERT_EQ(w.boxes.texts.size(), 1) << w.boxes.texts.join('\n').toStdString();
        // Only the ending after the CR is checked; whatever text comes before it may vary.
        EXPECT_TRUE(w.boxes.texts[0].endsWith(QStringLiteral("\rerror with Batch No: 78")))
            << w.boxes.texts[0].toStdString();
        // A failed read stages no module and writes no count log.
        EXPECT_TRUE(w.link.ModuleList().isEmpty());
        EXPECT_FALSE(QFile::exists(w.folder.Folder() + QStringLiteral("TVL_78.dat.log")));
    }
}

TEST(WindowRun, ProcessShowsTheRowsOfEveryBatchAndTheCompletionBox) {
    App();
    // Both batches are added before the window and link exist, so the window opens with two
    // batches pending.
    e2e::LinkFolder folder;
    folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    Link link(folder.Folder(), RunMode::Interactive);
    link.SetSessionPause([](int) {});
    TfrmAccLink window(link);
    InteractiveUserInterface face(window);
    link.SetUserInterface(&face);
    // The answerer exists before show, so any box raised from start-up onward is answered and
    // recorded.
    MessageBoxAnswerer boxes;

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Stopping the one-shot update timer keeps the update check from firing during the run.
    if (window.Updates()) window.Updates()->tmrUpdate()->stop();
    ASSERT_EQ(window.ActivePage(), MasterPage::Process) << boxes.texts.join('\n').toStdString();
    QPushButton* process = window.Buttons()->btnProcess;
    ASSERT_TRUE(process->isEnabled()) << boxes.texts.join('\n').toStdString();

    // The rows and the completion box are checked right after the click, so the click returns only
    // once both batches have run.
    process->click();

    const QAbstractItemModel& grid = *window.Process()->Grid()->model();
    const int first = DemoModuleCount(QStringLiteral("TVL_1001"));
    const int second = DemoModuleCount(QStringLiteral("TVL_1003"));
    // There is one row per module of each batch, first batch first. For example, 5 modules in
    // TVL_1001 and 4 in TVL_1003 give 9 rows, with rows 0 to 4 showing 1001.
    ASSERT_EQ(grid.rowCount(), first + second) << boxes.texts.join('\n').toStdString();
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.index(row, static_cast<int>(ProgressColumn::BatchNo)).data().toString(),
                  row < first ? QStringLiteral("1001") : QStringLiteral("1003"))
            << row;
        EXPECT_FALSE(
            grid.index(row, static_cast<int>(ProgressColumn::TableName)).data().toString().isEmpty());
        // The Complete column carries its tick in CheckStateRole, not as display text.
        EXPECT_EQ(grid.index(row, static_cast<int>(ProgressColumn::Complete)).data(Qt::CheckStateRole),
                  QVariant(Qt::Checked))
            << row;
    }
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Processing Completed")))
        << boxes.texts.join('\n').toStdString();
    // After the run nothing is pending, so Process is disabled and the pending folder is empty.
    EXPECT_FALSE(process->isEnabled()) << "nothing left pending";
    EXPECT_EQ(folder.PendingFiles(), QStringList());
    window.close();
}
