/*
 * Runs the tarvolaqb-batch command-line tool as a separate process and checks its exit codes and
 * JSON output. Its make command turns a JSON description into a batch file, dump prints a batch
 * file's tables back as JSON, memtable prints any memory-table file with its field descriptors,
 * and make-lookup writes the lookup files. Each test works in its own temporary directory; a
 * failing file comes back as one JSON error object with exit code 1, and an unknown command exits
 * with 2.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "store/MemTable.h"
#include "store/WholeFile.h"

using namespace tarvolaqb;

namespace {

struct Result {
    int exitCode;
    QString out;
};

// Waits up to 60 seconds, then returns the exit code and standard output trimmed, so tests compare
// lines without a trailing newline.
Result RunTool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-batch/tarvolaqb-batch"), args);
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()).trimmed()};
}

class BatchTool : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Writes the description to batch.json, runs make into batch.dat and returns that path; a
    // failing make is reported but the path is still returned.
    QString Make(const QByteArray& description) {
        WriteWholeFile(Path("batch.json"), description);
        const Result made = RunTool({"make", Path("batch.json"), Path("batch.dat")});
        EXPECT_EQ(made.exitCode, 0);
        return Path("batch.dat");
    }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(BatchTool, MakeThenDumpCarriesEveryValueEncoding) {
    // The suppliers table covers many encodings and options: strings stored separately or inline,
    // scaled and unscaled integers, a BIGINT read as Float, floating types, dates, times, a text
    // blob, a row map and two rows per block. Its deleted row must not appear in the dump.
    const QString batch = Make(R"({"tables":[
      {"name":"CREDITTERMS","columns":[{"name":"TERM","type":"CHAR","length":6}],"rows":[["N30"]]},
      {"name":"FINANCIALSUPPLIERS","separate_strings":true,"row_map":true,"rows_per_block":2,"columns":[
        {"name":"SUPPLIER","type":"VARCHAR","length":20},
        {"name":"CITY","type":"VARCHAR","length":20,"separate":false},
        {"name":"N","type":"INTEGER"}, {"name":"S","type":"SMALLINT","scale":-1},
        {"name":"V","type":"BIGINT","scale":-2}, {"name":"BF","type":"BIGINT","field_type":"Float"},
        {"name":"L","type":"BIGINT"}, {"name":"D","type":"DOUBLE PRECISION"}, {"name":"F","type":"FLOAT"},
        {"name":"DT","type":"DATE"}, {"name":"TM","type":"TIME"}, {"name":"TS","type":"TIMESTAMP"},
        {"name":"B","type":"BLOB","sub_type":1}],
       "rows":[
        {"SUPPLIER":"Acme \"One\"","CITY":"Z\u00fcrich","N":-7,"S":"-0.5","V":"123.45","BF":12.75,
         "L":"9007199254740993","D":0.1,"F":0.25,"DT":"2021-03-07","TM":"10:30:00.250",
         "TS":"2021-03-01T10:30:00","B":1},
        {"SUPPLIER":"Beta"}],
       "deleted_rows":[{"SUPPLIER":"Gone"}]}
    ]})");
    const Result dump = RunTool({"dump", batch});
    EXPECT_EQ(dump.exitCode, 0);
    const QString columns =
        R"([{"name":"SUPPLIER","type":"String"},{"name":"CITY","type":"String"},{"name":"N","type":"Integer"},)"
        R"({"name":"S","type":"BCD"},{"name":"V","type":"BCD"},{"name":"BF","type":"Float"},)"
        R"({"name":"L","type":"Largeint"},{"name":"D","type":"Float"},{"name":"F","type":"Float"},)"
        R"({"name":"DT","type":"Date"},{"name":"TM","type":"Time"},{"name":"TS","type":"DateTime"},)"
        R"({"name":"B","type":"Memo"}])";
    // Expected rows: columns missing from the second row dump as null, the blob dumps as null, S
    // and V as decimals, L exactly although it exceeds 2^53, and TS gains milliseconds.
    const QString rows = QString::fromUtf8(
        R"([{"SUPPLIER":"Acme \"One\"","CITY":"Zürich","N":-7,"S":-0.5,"V":123.45,"BF":12.75,)"
        R"("L":9007199254740993,"D":0.1,"F":0.25,"DT":"2021-03-07","TM":"10:30:00.250",)"
        R"("TS":"2021-03-01T10:30:00.000","B":null},)"
        "\n"
        R"({"SUPPLIER":"Beta","CITY":null,"N":null,"S":null,"V":null,"BF":null,"L":null,"D":null,"F":null,)"
        R"("DT":null,"TM":null,"TS":null,"B":null}])");
    // Four lines: the opening, the suppliers table ending with its first row, its second row, and
    // CREDITTERMS closing the document.
    const QStringList lines = dump.out.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], R"({"tables":[)");
    // Suppliers first: tables follow the batch table set, not the file.
    EXPECT_TRUE(lines[1].startsWith(R"({"name":"FINANCIALSUPPLIERS","bytes":)"));
    EXPECT_TRUE(
        lines[1].endsWith(R"(,"columns":)" + columns + R"(,"rows":)" + rows.split(QLatin1Char(10))[0]))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2] + "\n", rows.split('\n')[1] + "},\n");
    EXPECT_TRUE(
        lines[3].endsWith(R"("columns":[{"name":"TERM","type":"String"}],"rows":[{"TERM":"N30"}]}]})"));
    // Split across lines, the output must still parse as one JSON object.
    EXPECT_TRUE(QJsonDocument::fromJson(dump.out.toUtf8()).isObject());
}

TEST_F(BatchTool, DumpReportsTheFirstErrorAndFails) {
    // A result file: its columns hold memory-table streams, not cached tables.
    MemTable inner({{"BATCHSTATUS", MemFieldType::String, 10}});
    // Each column of this file holds something other than a cached table.
    MemTable result(
        {{"FINANCIALAPPLYDEPOSIT", MemFieldType::Blob}, {"FINANCIALSUPPLIERS", MemFieldType::Blob}});
    result.Append();
    result.SetBytes("FINANCIALAPPLYDEPOSIT", inner.SaveToBytes());
    // The suppliers stream is only the signature followed by version 6, so it fails with the
    // version error; suppliers come first in the batch table set, so that error is the one
    // reported rather than the memory-table stream's.
    result.SetBytes("FINANCIALSUPPLIERS", QByteArray("FIB$DATASET\x06\x00\x00\x00", 15));
    result.SaveToBinaryFile(Path("result.dat"));
    const struct {
        QString file;
        QString error;
    } cases[] = {
        {Path("result.dat"), "Can't load dataset cache from Stream.Incorrect version."},
        {Path("missing.dat"),
         "Cannot open file \\\"" + Path("missing.dat") + "\\\". No such file or directory"},
    };
    // Quotes inside the missing-file message appear escaped as \" within the JSON string.
    for (const auto& c : cases) {
        const Result dump = RunTool({"dump", c.file});
        EXPECT_EQ(dump.exitCode, 1);
        EXPECT_EQ(dump.out, "{\"error\":\"" + c.error + "\"}");
    }
    // An unknown command exits with 2, apart from the 1 of a file that fails.
    EXPECT_EQ(RunTool({"frobnicate"}).exitCode, 2);
}

TEST_F(BatchTool, MemtablePrintsAnyFileWithItsOwnDescriptors) {
    // One field of each memory-table type, each printed with its type code and size; the Blob
    // reports size 0.
    MemTable table({{"InPath", MemFieldType::String, 255},
                    {"LastRun", MemFieldType::DateTime},
                    {"Cutover", MemFieldType::Date},
                    {"UseClass", MemFieldType::Boolean},
                    {"Amount", MemFieldType::Float},
                    {"Count", MemFieldType::Integer},
                    {"Data", MemFieldType::Blob},
                    {"Packed", MemFieldType::BCD}});
    table.Append();
    table.SetValue("InPath", "C:\\Pending\\");
    table.SetValue("LastRun", QDateTime(QDate(2021, 3, 1), QTime(10, 30, 0, 5)));
    table.SetValue("Cutover", QDate(2020, 7, 1));
    table.SetValue("UseClass", true);
    table.SetValue("Count", -3);
    table.SetBytes("Data", "\x01\xab");
    // Fills the BCD field's 34 raw bytes directly; the tool prints them as 68 hex digits, as it
    // prints the Blob bytes as 01ab.
    table.SetRaw(7, QByteArray(34, '\x11'));
    table.Post();
    table.SaveToBinaryFile(Path("alsetup.cfg"));

    // Amount is never set, so it prints as null, and LastRun keeps its 5 milliseconds.
    const Result out = RunTool({"memtable", Path("alsetup.cfg")});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.out,
              R"({"version":1.91,"columns":[{"name":"InPath","type_code":1,"size":255},)"
              R"({"name":"LastRun","type_code":11,"size":8},{"name":"Cutover","type_code":9,"size":4},)"
              R"({"name":"UseClass","type_code":5,"size":2},{"name":"Amount","type_code":6,"size":8},)"
              R"({"name":"Count","type_code":3,"size":4},{"name":"Data","type_code":13,"size":0},)"
              R"({"name":"Packed","type_code":8,"size":34}],"records":[)"
              "\n"
              R"({"InPath":"C:\\Pending\\","LastRun":"2021-03-01T10:30:00.005","Cutover":"2020-07-01",)"
              R"("UseClass":true,"Amount":null,"Count":-3,"Data":{"hex":"01ab"},"Packed":{"hex":")" +
                  QString(68, '1') + R"("}}]})");
}

TEST_F(BatchTool, MakeLookupWritesTheThreeLookupFiles) {
    // creditterms is an empty list, which must still produce a lookup file with no records.
    WriteWholeFile(Path("lookup.json"), R"({"costcentres":[{"code":"100","description":"Admin"},
        {"code":"200","description":"Sales"}],"taxcodes":[{"code":"GST","description":"Goods and services"}],
        "creditterms":[]})");
    ASSERT_EQ(RunTool({"make-lookup", Path("lookup.json"), Path("lup")}).exitCode, 0);
    const struct {
        const char* file;
        const char* code;
        const char* text;
        int rows;
    } files[] = {{"costcentre.lup", "CostCentreCode", "CostCentreDescription", 2},
                 {"taxcodes.lup", "TaxCode", "CodeDescription", 1},
                 {"creditterms.lup", "CreditTerm", "TermDescription", 0}};
    for (const auto& f : files) {
        // Each file is read back with its own column names; the counts are two, one and zero
        // records.
        MemTable table({{f.code, MemFieldType::String, 50}, {f.text, MemFieldType::String, 100}});
        table.LoadFromBinaryFile(Path(QStringLiteral("lup/") + f.file));
        EXPECT_EQ(table.RecordCount(), f.rows) << f.file;
    }
    MemTable costs(
        {{"CostCentreCode", MemFieldType::String, 50}, {"CostCentreDescription", MemFieldType::String, 100}});
    costs.LoadFromBinaryFile(Path("lup/costcentre.lup"));
    // The last record holds the second cost centre, so records keep the order of the JSON list.
    const int last = costs.RecordCount() - 1;
    EXPECT_EQ(costs.ValueAt(last, costs.ColumnIndex("CostCentreCode")).toString(), "200");
    EXPECT_EQ(costs.ValueAt(last, costs.ColumnIndex("CostCentreDescription")).toString(), "Sales");
}
