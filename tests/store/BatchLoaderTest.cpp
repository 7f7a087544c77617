/*
 * Drives BatchLoader against a fresh copy of the staging database: cached-table streams built with
 * WriteCachedTable are staged into tables and read back with SQL. The Loader fixture connects
 * before each test and gives it an empty batch file, a RecordingUserInterface whose questions and
 * messages are checked, and a temporary directory. The tests cover which streams are refused and
 * with what text, the retry of an unreadable stream, a row the database refuses partway through,
 * and FindEarliestDates over several staged cases. DeveloperButtons then writes a whole batch file
 * and runs ReadBatch and LoadDb over it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "CachedTableWriter.h"
#include "StagingFixture.h"
#include "core/BackgroundUserInterface.h"
#include "core/LinkError.h"
#include "core/RecordingUserInterface.h"
#include "core/UnreadableBatch.h"
#include "store/BatchTableSet.h"
#include "store/MemTable.h"
#include "store/staging/BatchLoader.h"
#include "store/staging/DeveloperLoads.h"
#include "store/staging/StagingDatabase.h"

using namespace tarvolaqb;

namespace {

// Column helpers for WriteCachedTable; the third value is the length, and Money's -2 is the scale
// its values are stored with, so "123.45" reads back as 123.45.
WriterColumn Text(const char* name, int length) {
    return {name, 448, length};
}
WriterColumn Money(const char* name) {
    return {name, 580, 8, -2};
}
WriterColumn Date(const char* name) {
    return {name, 570, 4};
}

// Customer deposits as the ERP sends them: without the currency columns the
// upgrade added, and with a column the staging table does not have.
QByteArray CustomerDeposits() {
    WriterTable t;
    t.columns = {Date("TRANSACTIONDATE"), Text("DEPOSITNUMBER", 15),  Text("CUSTOMER", 50),
                 Money("FINANCIALVALUE"), {"SYSDATECREATED", 510, 8}, {"SYSUNIQUEID", 480, 8},
                 Text("ERPONLY", 10)};
    // Row one carries a non-ASCII name and row two a comma and an ampersand, so text must pass
    // through staging unchanged; row two's creation stamp is null.
    t.rows = {{QDate(2021, 3, 7), "D100", QString::fromUtf8("Caf\u00e9 Ltd"), "123.45",
               QDateTime(QDate(2021, 3, 1), QTime(10, 30)), 1.0, "ignored"},
              {QDate(2021, 3, 8), "D101", "Smith, Jones & Co", "-0.05", QVariant(), 2.0, "ignored"}};
    return WriteCachedTable(t);
}

QByteArray CreditTerms() {
    WriterTable t;
    t.columns = {Text("CREDITTERM", 20), {"DAYS", 496, 4}};
    t.rows = {{"30 DAYS", 30}, {"COD", 0}};
    return WriteCachedTable(t);
}

// Customer payments whose third row the PAYMENT_ROUNDING check refuses.
QByteArray PaymentsWithRefusedType() {
    WriterTable t;
    t.columns = {Text("PAYMENTNUMBER", 15), Text("PAYMENTTYPE", 15)};
    t.rows = {{"P1", "Payment"}, {"P2", "Charge"}, {"P3", "Refund"}, {"P4", "Payment"}};
    return WriteCachedTable(t);
}

class Loader : public ::testing::Test {
protected:
    // Each test connects to its own database copy, so rows staged in one test never reach another.
    void SetUp() override { db.Connect(copy.Path(), "masterkey"); }

    qlonglong Count(const QString& table) {
        return db.Select("select count(*) from " + table).Row(0).value(0).toLongLong();
    }
    // Creates an empty file at the batch path that each loader call is given; the
    // unreadable-stream test checks that it still exists afterwards.
    QString BatchFile() {
        const QString path = files.filePath("TVL_1234.dat");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    fixtures::DatabaseCopy copy;
    // Declaration order matters: db and ui are declared before loader, so both exist when loader
    // is built with references to them.
    StagingDatabase db;
    RecordingUserInterface ui;
    BatchLoader loader{db, ui};
    QTemporaryDir files;
};

TEST_F(Loader, StagesEachColumnAndListsTheModules) {
    // A leftover row shows that a zero-byte stream still empties its staging table.
    db.Execute("insert into FINANCIALSUPPLIERS (SUPPLIER) values ('left from the last batch')");
    const std::vector<BatchTable> tables = {
        {"FINANCIALSUPPLIERS", {}},  // zero bytes: emptied, nothing loaded
        {"FINANCIALCUSTDEPOSIT", CustomerDeposits()},
        {"CREDITTERMS", CreditTerms()},
    };
    const QStringList modules = loader.StageBatch(tables, BatchFile());

    EXPECT_EQ(modules, QStringList{"FINANCIALCUSTDEPOSIT"}) << "CREDITTERMS is loaded but never a module";
    EXPECT_EQ(Count("FINANCIALSUPPLIERS"), 0);
    EXPECT_EQ(Count("CREDITTERMS"), 2);
    EXPECT_EQ(loader.Loaded()->RowCount(), 2) << "the loader keeps the last table read";

    const SqlRows rows = db.Select(
        "select TRANSACTIONDATE, DEPOSITNUMBER, CUSTOMER, FINANCIALVALUE, SYSDATECREATED, SYSUNIQUEID, "
        "CURRENCYCODE "
        "from FINANCIALCUSTDEPOSIT order by SYSUNIQUEID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.Value(0, "TRANSACTIONDATE").toDate(), QDate(2021, 3, 7));
    EXPECT_EQ(rows.Value(0, "CUSTOMER").toString(), QString::fromUtf8("Caf\u00e9 Ltd"));
    EXPECT_EQ(rows.Value(0, "FINANCIALVALUE").toDouble(), 123.45);
    EXPECT_EQ(rows.Value(0, "SYSDATECREATED").toDateTime().time(), QTime(10, 30));
    EXPECT_EQ(rows.Value(1, "FINANCIALVALUE").toDouble(), -0.05);
    EXPECT_EQ(rows.Value(1, "CUSTOMER").toString(), QStringLiteral("Smith, Jones & Co"));
    EXPECT_TRUE(rows.Value(1, "SYSDATECREATED").isNull());
    EXPECT_TRUE(rows.Value(0, "CURRENCYCODE").isNull()) << "a staging column the ERP table lacks stays null";
}

// Runs a step and returns the text of the LinkError it throws, or an empty string when nothing is
// thrown, so expected errors compare as plain strings.
QString ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const LinkError& e) {
        return e.message();
    }
    return {};
}

TEST_F(Loader, RefusedStreamsRaiseTheLoadersTextsUnreported) {
    MemTable result;
    result.AddColumn("STATUS", MemFieldType::String, 20);
    result.Append();
    result.SetValue("STATUS", "Batch Succeeded");
    result.Post();
    WriterTable versionFour;
    versionFour.columns = {Text("CREDITTERM", 20)};
    versionFour.version = 4;

    // Both streams are refused before any row is read; the texts are the loader's own, and the
    // empty question list afterwards shows the user is never asked.
    const struct {
        QByteArray stream;
        QString error;
    } cases[] = {
        {result.SaveToBytes(),  // a result file's column: a memory-table stream
         "Can't load cache from Stream. Signature incorrect\rThe file maybe a processed file rather than a "
         "pending "
         "file"},
        {WriteCachedTable(versionFour), "Can't load cache from Stream. Incorrect version."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { loader.LoadBatchTable("CREDITTERMS", c.stream, BatchFile()); }), c.error);
    }
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(Loader, MissingStagingTableFailsWithTheEnginesError) {
    const QString error =
        ErrorOf([&] { loader.LoadBatchTable("FINANCIALNOSUCH", CreditTerms(), BatchFile()); });
    // The text comes from the database engine, since no staging table of that name exists.
    EXPECT_TRUE(error.contains("Table unknown")) << error.toStdString();
}

QByteArray VersionFiveStream() {
    WriterTable t;
    t.columns = {Text("CREDITTERM", 20)};
    t.rows = {{"30 DAYS"}};
    t.version = 5;
    return WriteCachedTable(t);
}

// The loader reads a table twice, then throws; what to ask and whether to
// delete the file is the run's (a check never deletes), so it asks nothing.
TEST_F(Loader, UnreadableStreamIsRetriedOnceThenThrownWithoutAQuestion) {
    // Counts statements that start with the column-name query, one for each time the stream is
    // checked against the staging table.
    int checks = 0;
    db.SetStatementObserver([&](const QString& sql) { checks += sql.startsWith("Select RDB$FIELD_NAME"); });
    const QString path = BatchFile();
    // A prepared yes answer that goes unused: the empty question list proves the loader asked
    // nothing and left the file alone.
    ui.answers = {true};
    try {
        loader.LoadBatchTable("CREDITTERMS", VersionFiveStream(), path);
        ADD_FAILURE() << "an unreadable table must throw";
    } catch (const UnreadableBatchTable& error) {
        EXPECT_EQ(error.message(), "Can't load dataset cache from Stream.Incorrect version.");
    }
    EXPECT_EQ(checks, 2) << "the stream is checked and read twice";
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(Loader, RefusedInsertKeepsTheRowsBeforeItAndRaises) {
    // Loading the stream succeeds; the refusal only comes when rows are copied into the staging
    // table.
    ASSERT_GT(loader.LoadBatchTable("FINANCIALCUSTPAYMENT", PaymentsWithRefusedType(), BatchFile()), 0);
    const QString error = ErrorOf([&] { loader.CopyToStagingTable("FINANCIALCUSTPAYMENT"); });
    EXPECT_TRUE(error.contains("validation error for column \"FINANCIALCUSTPAYMENT\".\"PAYMENTTYPE\""))
        << error.toStdString();
    // P1 and P2 stay stored although P3 was refused, so rows inserted before the failure are not
    // rolled back by the loader.
    const SqlRows rows = db.Select("select PAYMENTNUMBER from FINANCIALCUSTPAYMENT order by 1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.Value(1, "PAYMENTNUMBER").toString(), QStringLiteral("P2"));
}

TEST_F(Loader, FindEarliestDates) {
    // Empties a table, then inserts one row per date with only TRANSACTIONDATE set; a null
    // QVariant inserts a null date.
    const auto stage = [&](const QString& table, const QVariantList& dates) {
        db.Execute("delete from " + table);
        for (const QVariant& date : dates)
            db.Execute("insert into " + table + " (TRANSACTIONDATE) values (:D)", {{"D", date}});
    };
    // FindEarliestDates returns 1901-01-01 for a date it does not find.
    const QDate none(1901, 1, 1);
    const struct {
        const char* name;
        QVariantList invoices, deposits, issues;
        QStringList modules;
        QDate minPO, minTrans;
    } cases[] = {
        {"nothing staged", {}, {}, {}, {}, none, none},
        {"only suppliers and invoices",
         {QDate(2021, 2, 1)},
         {QDate(2020, 1, 1)},
         {},
         {"FINANCIALSUPPLIERS", "FINANCIALPURCHASEINVOICES"},
         QDate(2021, 2, 1),
         none},
        {"smallest over the listed modules",
         {},
         {QDate(2021, 3, 9), QDate(2021, 3, 4)},
         {QDate(2021, 3, 5)},
         {"FINANCIALCUSTDEPOSIT", "FINANCIALJOBISSUES"},
         none,
         QDate(2021, 3, 4)},
        {"a table with only null dates",
         {},
         {QDate(2021, 3, 9)},
         {QVariant()},
         {"FINANCIALCUSTDEPOSIT", "FINANCIALJOBISSUES"},
         none,
         none},
    };
    // MinPODate comes from invoices only when FINANCIALPURCHASEINVOICES is listed; MinTransDate is
    // the smallest date over the listed tables, e.g. 2021-03-04 from deposits 03-09 and 03-04 and
    // issues 03-05. Deposits staged but not listed, as in case two, are ignored, and in case four
    // a listed table holding only null dates gives the 1901 default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage("FINANCIALPURCHASEINVOICES", c.invoices);
        stage("FINANCIALCUSTDEPOSIT", c.deposits);
        stage("FINANCIALJOBISSUES", c.issues);
        const EarliestDates dates = loader.FindEarliestDates(c.modules);
        EXPECT_EQ(dates.MinPODate, c.minPO);
        EXPECT_EQ(dates.MinTransDate, c.minTrans);
    }
}

}  // namespace

namespace {

class DeveloperButtons : public Loader {
protected:
    // Builds a batch file: one record of the batch table set holding two streams, saved under a
    // name carrying batch number 77.
    QString WriteBatch() {
        MemTable set = MakeBatchTableSet();
        set.Append();
        set.SetBytes("FINANCIALCUSTDEPOSIT", CustomerDeposits());
        set.SetBytes("CREDITTERMS", CreditTerms());
        set.Post();
        const QString path = files.filePath("TVL_77.dat");
        set.SaveToBinaryFile(path);
        return path;
    }
};

TEST_F(DeveloperButtons, ReadBatchWritesRowCountsNextToTheProgram) {
    // The log goes to the directory given as the last argument, named after the batch file plus
    // .log, with one CRLF-ended line per module; CREDITTERMS is loaded but gets no line.
    const QStringList lines = ReadBatch(db, ui, WriteBatch(), files.path());
    EXPECT_EQ(lines, QStringList{"FINANCIALCUSTDEPOSIT RC: 2"});
    QFile log(files.filePath("TVL_77.dat.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("FINANCIALCUSTDEPOSIT RC: 2\r\n"));
    // The working indicator was shown once under this title and hidden again by the end.
    EXPECT_EQ(ui.workingTitles, QStringList{"Loading data from batch file..."});
    EXPECT_FALSE(ui.workingShown);
}

TEST_F(DeveloperButtons, LoadDbStagesThenLoadsValidationFromTheEarliestDates) {
    EarliestDates seen;
    // The callback gets the dates found after staging: MinTransDate 2021-03-07 is the earlier
    // deposit's date, and with no invoices MinPODate stays 1901-01-01.
    const QStringList modules = LoadDb(db, ui, WriteBatch(), [&](const EarliestDates& d) { seen = d; });
    EXPECT_EQ(modules, QStringList{"FINANCIALCUSTDEPOSIT"});
    EXPECT_EQ(seen.MinTransDate, QDate(2021, 3, 7));
    EXPECT_EQ(seen.MinPODate, QDate(1901, 1, 1));
    EXPECT_EQ(ui.workingTitles,
              QStringList({"Loading data from batch file...", "Loading pre validation data..."}));
}

TEST_F(DeveloperButtons, UnreadableBatchFileIsReportedAndLoadingGoesOn) {
    const QString path = files.filePath("TVL_78.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a memory table");
    file.close();
    // A file that is not a memory table yields no modules and one error message, rather than an
    // exception; the message ends with the batch number taken from TVL_78.dat.
    EXPECT_TRUE(LoadDb(db, ui, path, {}).isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(ui.messages[0].text.endsWith("\rerror with Batch No: 78"))
        << ui.messages[0].text.toStdString();
}

}  // namespace
