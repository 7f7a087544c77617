/*
 * Checks how a batch's outcome is packed into a one-record result table whose module columns each
 * hold a nested table of rejected rows, then saved to a binary file and read back. It also checks
 * how batch files in a folder are listed, recognised as processed and moved into History.
 * BuildBatchResult asks a callback for each module table's rejected rows. SaveBatchResult writes
 * the table and throws LinkError when it cannot.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/LinkError.h"
#include "core/ModuleCatalogue.h"
#include "engine/BatchFolder.h"
#include "engine/ResultFile.h"

using namespace tarvolaqb;

namespace {

// A nested table is stored as the bytes of one result column, so the bytes are loaded into an
// empty rejected-rows table, which must have the rejected-row layout before LoadFromBytes runs.
MemTable NestedTable(MemTable& result, const QString& column) {
    MemTable nested = RejectedRowsTable({});
    nested.LoadFromBytes(result.AsBytes(column));
    return nested;
}

}  // namespace

// The ERP reads the file back by column name and type: every module column is
// there, in catalogue order, each with a nested table even without rows.
TEST(ResultFile, EveryModuleColumnHoldsATableAndOnlyRejectedRowsAreReturned) {
    // 350 characters, so reading back 300 shows the message is cut rather than refused.
    const QString longMessage(350, QLatin1Char('x'));
    // The callback is asked per module table and only sales invoices get rows. The second row has
    // a null batch number and its id as text; these come back as no value and as 1002.0.
    MemTable result = BuildBatchResult(true, [&](const QString& table) -> QList<RejectedRow> {
        if (table == QLatin1String("FINANCIALSALESINVOICES"))
            return {{7.0, 1001.0, QStringLiteral("Transaction Invalid"), longMessage},
                    {QVariant(), QStringLiteral("1002"), QStringLiteral("Transaction Invalid"),
                     QStringLiteral("bad")}};
        return {};
    });
    QTemporaryDir dir;
    const QString path = SaveBatchResult(result, dir.path(), QStringLiteral("X_77.dat"));
    ASSERT_EQ(path, dir.path() + QStringLiteral("/X_77.dat"));

    // The file is loaded into a freshly built table so its columns exist first; this callback
    // gives no rows, so every row seen comes from the file.
    MemTable loaded = BuildBatchResult(false, [](const QString&) { return QList<RejectedRow>(); });
    loaded.LoadFromBinaryFile(path);
    ASSERT_EQ(loaded.RecordCount(), 1);
    // 19 module columns plus one more; the loop checks the first 19 against catalogue order, and
    // BATCHSTATUS is read by name.
    ASSERT_EQ(loaded.ColumnCount(), 20);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(loaded.Column(i).name, QLatin1String(Modules()[i].tableName));
    EXPECT_EQ(loaded.Column(0).type, MemFieldType::Memo);
    EXPECT_EQ(loaded.Column(2).type, MemFieldType::Blob);
    EXPECT_EQ(loaded.AsString(QStringLiteral("BATCHSTATUS")), kBatchFailed);

    // Every module column must load as a nested table, even the 18 with no rows.
    for (const ModuleInfo& module : Modules()) {
        const QString table = QLatin1String(module.tableName);
        MemTable nested = NestedTable(loaded, table);
        const int expected = table == QLatin1String("FINANCIALSALESINVOICES") ? 2 : 0;
        EXPECT_EQ(nested.RecordCount(), expected) << table.toStdString();
    }
    MemTable invoices = NestedTable(loaded, QStringLiteral("FINANCIALSALESINVOICES"));
    EXPECT_EQ(invoices.AsFloat(QStringLiteral("BATCHFILENO")), 7.0);
    EXPECT_EQ(invoices.AsFloat(QStringLiteral("SYSUNIQUEID")), 1001.0);
    EXPECT_EQ(invoices.AsString(QStringLiteral("TRANSACTIONMESSAGE")).size(), 300);
    // RawAt has no value for the null batch number, while ValueAt turns the text id "1002" into
    // 1002.0.
    EXPECT_FALSE(invoices.RawAt(1, invoices.ColumnIndex(QStringLiteral("BATCHFILENO"))).has_value());
    EXPECT_EQ(invoices.ValueAt(1, invoices.ColumnIndex(QStringLiteral("SYSUNIQUEID"))).toDouble(), 1002.0);
}

// The ERP must learn its batch's outcome: a result that cannot be written
// is an error naming the file and the reason, never a silent skip.
TEST(ResultFile, AResultThatCannotBeWrittenIsAnErrorWithItsReason) {
    QTemporaryDir dir;
    MemTable result = BuildBatchResult(false, [](const QString&) { return QList<RejectedRow>(); });
    // Returns the LinkError's message, or an empty string when the save succeeds, so each case is
    // one comparison.
    const auto failure = [&result](const QString& outPath) {
        try {
            SaveBatchResult(result, outPath, QStringLiteral("A_1.dat"));
        } catch (const LinkError& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(
        failure(dir.path() + QStringLiteral("/missing")),
        QStringLiteral("The result file %1/missing/A_1.dat could not be written: the folder does not exist")
            .arg(dir.path()));
    // An empty folder path gives its own reason, distinct from a folder that does not exist.
    EXPECT_EQ(failure(QString()),
              QStringLiteral("The result file A_1.dat could not be written: no Processed folder is set"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("A_1.dat")));  // a folder where the file should go
    // The reason here comes from the file system, so only the fixed start of the message is
    // compared.
    EXPECT_TRUE(
        failure(dir.path())
            .startsWith(QStringLiteral("The result file %1/A_1.dat could not be written: ").arg(dir.path())));
    // The failed save into a missing folder did not create that folder.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/missing/A_1.dat")));
}

TEST(BatchFolder, PendingFilesAreTakenInNameOrderWhateverTheirCase) {
    QTemporaryDir dir;
    // A .dat name in any case is taken, hidden ones included; .txt and .dat.bak are not.
    for (const char* name : {"B_2.dat", "A_1.DAT", "notes.txt", "C_3.dat.bak", ".hidden_4.dat"}) {
        QFile file(dir.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A History folder beside the batches must not be listed.
    QDir(dir.path()).mkdir(QStringLiteral("History"));
    EXPECT_EQ(
        PendingBatchFiles(dir.path()),
        (QStringList{QStringLiteral(".hidden_4.dat"), QStringLiteral("A_1.DAT"), QStringLiteral("B_2.dat")}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(PendingBatchFiles(dir.path() + QStringLiteral("/missing")).isEmpty());
}

// The batch moves under its own name, whatever its name looks like, into a
// History folder made when missing, replacing an older copy.
TEST(BatchFolder, MoveToHistoryKeepsTheFileNameAndCreatesTheFolder) {
    // Names with and without an underscore, and with an upper-case extension, all move the same
    // way.
    for (const char* name : {"X_77.dat", "1234.dat", "ABC_1.DAT"}) {
        QTemporaryDir dir;
        const QString fileName = QLatin1String(name);
        QFile batch(dir.path() + QLatin1Char('/') + fileName);
        ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
        batch.write("new");
        batch.close();
        // BatchAlreadyProcessed turns true only once the file sits in History.
        EXPECT_FALSE(BatchAlreadyProcessed(dir.path(), fileName));
        ASSERT_TRUE(MoveToHistory(dir.path(), fileName)) << name;
        EXPECT_TRUE(BatchAlreadyProcessed(dir.path(), fileName));
        EXPECT_FALSE(QFile::exists(batch.fileName()));

        // A second copy of the same batch replaces the one in History.
        ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
        batch.write("newer");
        batch.close();
        ASSERT_TRUE(MoveToHistory(dir.path(), fileName));
        // HistoryFolder's result is joined straight to the file name, so it ends with a separator.
        QFile moved(HistoryFolder(dir.path()) + fileName);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), QByteArray("newer"));
    }
}

TEST(BatchFolder, AMissingBatchFileIsNotMoved) {
    QTemporaryDir dir;
    // Nothing to move gives false rather than an exception.
    EXPECT_FALSE(MoveToHistory(dir.path(), QStringLiteral("A_1.dat")));
}
