#include <gtest/gtest.h>

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "RunWindow.h"
#include "app/ButtonPanel.h"
#include "app/ProcessPage.h"
#include "app/ProgressGridModel.h"
#include "report/FixHints.h"
#include "settings/ui/MappingGrid.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

const QStringList kDemoBatches{"TVL_1001", "TVL_1002", "TVL_1003"};

QVariant CellData(const TfrmAccLink& window, int row, ProgressColumn column, int role) {
    const QAbstractItemModel* model = window.Process()->Grid()->model();
    return model->index(row, static_cast<int>(column)).data(role);
}

// The grid rows of a batch, by module caption.
QMap<QString, int> RowsOfBatch(TfrmAccLink& window, const QString& batchNo) {
    QMap<QString, int> rows;
    ProgressGridModel& progress = window.Progress();
    for (int row = 0; row < progress.rowCount(); ++row)
        if (progress.Cell(row, ProgressColumn::BatchNo).toString() == batchNo)
            rows.insert(progress.Cell(row, ProgressColumn::TableName).toString(), row);
    return rows;
}

}  // namespace

// The demo run (batch 1002 has two rejected inventory rows among succeeded
// batches): the failed batch and its rejecting module are marked on the
// grid, the page says which batch failed and where its rows went, and the
// completion box counts the failed batches, offering the run report once
// there is one.
TEST(ProcessPage, AFailedBatchIsMarkedOnTheGridAndInTheCompletionBox) {
    for (bool withReport : {false, true}) {
        SCOPED_TRACE(withReport ? "with a run report" : "without a run report");
        CompanyWindow w(kDemoBatches);
        if (!withReport) {
            // A file where the reports' folder belongs: the report cannot be written.
            const QString logs = w.folder.Folder() + QStringLiteral("Background_Logs");
            QDir(logs).removeRecursively();
            QFile blocker(logs);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        QStringList opened;
        w.window.Process()->openFile = [&opened](const QString& path) { opened.append(path); };
        w.window.Buttons()->btnProcess->click();

        const QString completion =
            withReport ? QStringLiteral("Processing Completed: 1 of 3 batches failed, see the run report")
                       : QStringLiteral("Processing Completed: 1 of 3 batches failed, see the Process page");
        const qsizetype box = w.boxes.texts.indexOf(completion);
        ASSERT_GE(box, 0) << w.boxes.texts.join('\n').toStdString();
        EXPECT_EQ(w.boxes.icons[box], QMessageBox::Warning) << "a failure is a warning";
        EXPECT_EQ(w.boxes.buttons[box],
                  withReport ? QStringLiteral("OK|Open run report") : QStringLiteral("OK"));

        const QMap<QString, int> failed = RowsOfBatch(w.window, QStringLiteral("1002"));
        const QMap<QString, int> clean = RowsOfBatch(w.window, QStringLiteral("1001"));
        ASSERT_TRUE(failed.contains(QStringLiteral("Inventory"))) << failed.keys().join(',').toStdString();
        ASSERT_FALSE(clean.isEmpty());
        for (int row : failed) {
            EXPECT_TRUE(CellData(w.window, row, ProgressColumn::BatchNo, Qt::BackgroundRole).isValid())
                << row;
            EXPECT_EQ(CellData(w.window, row, ProgressColumn::BatchNo, Qt::ToolTipRole).toString(),
                      QStringLiteral("Batch No 1002 failed"));
        }
        const int inventory = failed.value(QStringLiteral("Inventory"));
        // The pop-up's hint is the one the run chose from the package's status code and the mappings.
        EXPECT_TRUE(
            w.window.Process()->ErrorListText(inventory).contains(QStringLiteral("Map cost centre 9990")))
            << w.window.Process()->ErrorListText(inventory).toStdString();
        EXPECT_EQ(CellData(w.window, inventory, ProgressColumn::Complete, Qt::CheckStateRole),
                  QVariant(Qt::PartiallyChecked));
        EXPECT_EQ(CellData(w.window, inventory, ProgressColumn::Complete, Qt::ToolTipRole).toString(),
                  QStringLiteral("1 posting rejected"))
            << "one posting of two rows";
        for (int row : clean) {
            EXPECT_FALSE(CellData(w.window, row, ProgressColumn::BatchNo, Qt::BackgroundRole).isValid())
                << row;
            EXPECT_EQ(CellData(w.window, row, ProgressColumn::Complete, Qt::CheckStateRole),
                      QVariant(Qt::Checked));
        }

        const QLabel* outcome = w.window.Process()->RunOutcome();
        EXPECT_TRUE(outcome->isVisible());
        EXPECT_TRUE(outcome->text().startsWith(
            QStringLiteral("1 of 3 batches failed: Batch No 1002 (Inventory: 1 posting rejected).")))
            << outcome->text().toStdString();
        // The report link carries the folder: the line names no machine path.
        EXPECT_FALSE(outcome->text().contains(QDir::toNativeSeparators(w.link.Settings().Values().OutPath)));
        QPushButton* reportButton = w.window.Process()->RunReportButton();
        EXPECT_EQ(reportButton->isVisible(), withReport);
        if (withReport) {
            reportButton->click();
            EXPECT_EQ(opened, QStringList{w.link.LastRunReportPath()});
        }
    }
}

// At the window's default size the Error List column shows, its pop-up
// button inside the grid, and the button opens the module's whole list.
TEST(ProcessPage, TheErrorListIsReadableAtTheDefaultSize) {
    CompanyWindow w({QStringLiteral("TVL_1002")});
    EXPECT_EQ(w.window.size(), QSize(708, 500));
    w.window.Buttons()->btnProcess->click();
    const int inventory =
        RowsOfBatch(w.window, QStringLiteral("1002")).value(QStringLiteral("Inventory"), -1);
    ASSERT_GE(inventory, 0);

    QTableView* grid = w.window.Process()->Grid();
    const QModelIndex cell = grid->model()->index(inventory, static_cast<int>(ProgressColumn::ErrorList));
    const QRect rect = grid->visualRect(cell);
    EXPECT_GE(rect.width(), 150) << "room for the error text";
    EXPECT_LE(rect.right(), grid->viewport()->width()) << "the pop-up button is inside the grid";
    const QString shown = cell.data().toString();
    EXPECT_FALSE(shown.isEmpty());

    w.boxes.texts.clear();
    const QPoint button = PickButtonDelegate::ButtonRect(rect).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button);
    QTRY_VERIFY_WITH_TIMEOUT(!w.boxes.texts.isEmpty(), 2000);
    EXPECT_EQ(w.boxes.texts.first(), w.window.Process()->ErrorListText(inventory));
    EXPECT_TRUE(w.boxes.texts.first().contains(shown.section(QStringLiteral("; "), 0, 0)));
}

// Postings found already in Reckon are harmless: no red count, a plain tick,
// a batch that succeeded. A module whose records all precede the cutover says so.
TEST(ProcessPage, RecordsAlreadyInReckonAndBeforeTheCutoverAreExplained) {
    CompanyWindow w({QStringLiteral("TVL_1001")});
    w.window.Buttons()->btnProcess->click();
    ASSERT_TRUE(QFile::copy(w.folder.History() + QStringLiteral("TVL_1001.dat"),
                            w.folder.Pending() + QStringLiteral("TVL_1001.dat")));
    QFile::remove(w.folder.History() + QStringLiteral("TVL_1001.dat"));
    w.link.Settings().ShowPendingCount();
    w.boxes.texts.clear();
    w.window.Buttons()->btnProcess->click();

    EXPECT_TRUE(w.boxes.texts.contains(QStringLiteral("Processing Completed")))
        << w.boxes.texts.join('\n').toStdString();
    ProgressGridModel& progress = w.window.Progress();
    int existing = 0;
    for (int row = 0; row < progress.rowCount(); ++row) {
        if (!progress.Cell(row, ProgressColumn::ErrorList)
                 .toString()
                 .contains(QStringLiteral("Record exists in Reckon")))
            continue;
        ++existing;
        const QBrush count =
            CellData(w.window, row, ProgressColumn::ErrorCount, Qt::ForegroundRole).value<QBrush>();
        EXPECT_NE(count.color(), QColor(176, 0, 32)) << "not shown as an error";
        EXPECT_EQ(CellData(w.window, row, ProgressColumn::Complete, Qt::CheckStateRole),
                  QVariant(Qt::Checked));
        EXPECT_FALSE(CellData(w.window, row, ProgressColumn::BatchNo, Qt::BackgroundRole).isValid());
        // The pop-up says nothing needs doing, never to correct and resend.
        const QString list = w.window.Process()->ErrorListText(row);
        EXPECT_TRUE(list.contains(AlreadyPostedHint())) << list.toStdString();
        EXPECT_FALSE(list.contains(QStringLiteral("send"))) << list.toStdString();
    }
    EXPECT_GT(existing, 0);
    const BatchOutcome* outcome = progress.Outcome(QStringLiteral("1001"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->status, BatchStatus::Succeeded);

    // The same batch under a cutover after all of its dates: the batch's
    // outcome says every posting of the module came before it.
    ProgressGridModel model;
    model.SetCutover(QDate(2030, 1, 1));
    model.AddBatchRows(QStringLiteral("7"), {QStringLiteral("Deposits")});
    model.SetCell(0, ProgressColumn::Complete, true);
    model.SetCell(0, ProgressColumn::RecordsProcessed, 0);
    BatchOutcome beforeCutover;
    beforeCutover.batchNumber = QStringLiteral("7");
    beforeCutover.Module(QStringLiteral("FINANCIALCUSTDEPOSITS"), QStringLiteral("Deposits")).beforeCutover =
        2;
    model.SetBatchOutcome(beforeCutover);
    EXPECT_TRUE(model.index(0, static_cast<int>(ProgressColumn::ErrorList))
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("Nothing to post: every record is dated before the cutover")));
}

// A batch the ERP writes into Pending while the window is open enables
// Process within a second; a folder that could not be watched is counted
// again when the Process page is shown.
TEST(ProcessPage, ThePendingCountStaysTrue) {
    CompanyWindow w;
    QPushButton* process = w.window.Buttons()->btnProcess;
    auto* label = w.window.findChild<QLabel*>(QStringLiteral("lblCount"));
    ASSERT_FALSE(process->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("There are [0] files waiting to be processed"));

    w.folder.AddDemoBatch(QStringLiteral("TVL_1001"));
    QTRY_VERIFY_WITH_TIMEOUT(process->isEnabled(), 1000);
    EXPECT_EQ(label->text(), QStringLiteral("There is [1] file waiting to be processed"));
    QFile::remove(w.folder.Pending() + QStringLiteral("TVL_1001.dat"));
    QTRY_VERIFY_WITH_TIMEOUT(!process->isEnabled(), 1000);

    // A Pending folder that did not exist when the window looked: showing the page counts again.
    const QString later = w.folder.Folder() + QStringLiteral("Later/");
    w.link.Settings().Setup().Change([&later](SettingsValues& v) { v.InPath = later; });
    w.link.Settings().Setup().Post();
    ASSERT_TRUE(QDir().mkpath(later));
    w.folder.AddDemoBatch(QStringLiteral("TVL_1003"));
    ASSERT_TRUE(QFile::rename(w.folder.Pending() + QStringLiteral("TVL_1003.dat"),
                              later + QStringLiteral("TVL_1003.dat")));
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Mapping));
    w.window.pcMaster()->setCurrentIndex(static_cast<int>(MasterPage::Process));
    EXPECT_TRUE(process->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("There is [1] file waiting to be processed"));
}

// The run's boxes use the icons their messages name: an unreadable batch
// file asks in an error box with Yes and No.
TEST(ProcessPage, AnUnreadableBatchAsksInAnErrorBox) {
    CompanyWindow w;
    QFile junk(w.folder.Pending() + QStringLiteral("TVL_77.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a batch");
    junk.close();
    w.link.Settings().ShowPendingCount();
    w.window.Buttons()->btnProcess->click();
    ASSERT_GE(w.boxes.texts.size(), 2) << w.boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(w.boxes.texts[0].endsWith(QStringLiteral("do you wish to delete this batch file")));
    EXPECT_EQ(w.boxes.icons[0], QMessageBox::Critical);
    EXPECT_EQ(w.boxes.buttons[0], QStringLiteral("No|Yes"));
    // The batch stays in Pending (or was deleted): no success.
    EXPECT_EQ(w.boxes.texts.last(),
              QStringLiteral("Processing Completed: 1 of 1 batch left in Pending, see the run report"));
    EXPECT_EQ(w.boxes.icons.last(), QMessageBox::Warning);
}
