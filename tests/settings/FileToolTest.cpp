/*
 * Runs the batch tool as a child process. Its memtable command dumps a file written by
 * SettingsStore as JSON, and its make-lookup command builds lookup files from a JSON description.
 * The tests then check each file's column layout and the values stored in it. Each test starts
 * with a program folder already holding ACLINK.FDB and with an empty pending folder.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "core/RecordingUserInterface.h"
#include "settings/SettingsStore.h"

// The files the link writes, read back by the support tool as support staff
// would read them; the lookup files the ERP exports, made by the same tool.
using namespace tarvolaqb;

namespace {

// Waits up to 30 s and reads only standard output. On timeout it returns empty bytes, which parse
// to an empty object, so the checks that follow fail instead of hanging.
QByteArray RunTool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-batch/tarvolaqb-batch"), args);
    if (!tool.waitForFinished(30000)) return {};
    return tool.readAllStandardOutput();
}

QJsonObject ReadBack(const QString& path) {
    return QJsonDocument::fromJson(RunTool({"memtable", path})).object();
}

// "name type size" of each column, in order.
QStringList Columns(const QJsonObject& file) {
    QStringList columns;
    for (const QJsonValue& column : file["columns"].toArray())
        columns.append(QStringLiteral("%1 %2 %3")
                           .arg(column["name"].toString())
                           .arg(column["type_code"].toInt())
                           .arg(column["size"].toInt()));
    return columns;
}

class FilesReadBack : public ::testing::Test {
public:
    // ACLINK.FDB holds only placeholder bytes here.
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && pending.isValid());
        ASSERT_TRUE(WriteBytes(QDir(program.path()).filePath("ACLINK.FDB"), "database"));
    }
    QString InProgram(const QString& name) const { return QDir(program.path()).filePath(name); }

    QTemporaryDir program, pending;
    RecordingUserInterface ui;
    // Built after program and ui, whose path and address it takes, because members are constructed
    // in declaration order.
    SettingsStore store{program.path(), &ui};
};

}  // namespace

TEST_F(FilesReadBack, TheSettingsFileHasItsEightColumnsAndValues) {
    store.LoadSettings();
    // Change edits the values through a callback, and Post then saves them.
    store.Setup().Change([this](SettingsValues& v) {
        v.InPath = pending.path();
        v.OutPath = QStringLiteral("/data/out");
        v.CompanyFile = QStringLiteral("/data/Company.qbw");
        v.Cutover = QDate(2021, 7, 1);
        v.UseClass = true;
    });
    store.Setup().Post();
    store.StampLastRun(QDateTime(QDate(2021, 8, 2), QTime(6, 30)));

    const QJsonObject file = ReadBack(InProgram("alsetup.cfg"));
    // The version is compared exactly as a double.
    EXPECT_EQ(file["version"].toDouble(), 1.91);
    EXPECT_EQ(Columns(file),
              (QStringList{"InPath 1 255", "OutPath 1 255", "CompanyFile 1 255", "LastRun 11 8",
                           "Cutover 9 4", "RemoteConnection 5 2", "UseClass 5 2", "PostPOCreditTax 5 2"}));
    const QJsonArray records = file["records"].toArray();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject record = records[0].toObject();
    // InPath and OutPath come back with a trailing separator added, while CompanyFile is stored as
    // given.
    EXPECT_EQ(record["InPath"].toString(), pending.path() + QDir::separator());
    EXPECT_EQ(record["OutPath"].toString(), QStringLiteral("/data/out") + QDir::separator());
    EXPECT_EQ(record["CompanyFile"].toString(), QStringLiteral("/data/Company.qbw"));
    // The check uses startsWith, so anything stored after the minutes does not matter.
    EXPECT_TRUE(record["LastRun"].toString().startsWith(QStringLiteral("2021-08-02T06:30")))
        << record["LastRun"].toString().toStdString();
    EXPECT_TRUE(record["Cutover"].toString().startsWith(QStringLiteral("2021-07-01")))
        << record["Cutover"].toString().toStdString();
    // RemoteConnection was never set, and it is stored as false.
    EXPECT_EQ(record["RemoteConnection"], QJsonValue(false));
    EXPECT_EQ(record["UseClass"], QJsonValue(true));
}

TEST_F(FilesReadBack, MappingFilesHoldTheirColumnsAndRowsAfterATakeOverFromTheErp) {
    ASSERT_TRUE(WriteBytes(QDir(pending.path()).filePath("lookups.json"),
                           R"({"costcentres": [{"code": "SALES", "description": "Sales"},
                                               {"code": "ADMIN", "description": "Administration"}],
                               "taxcodes": [{"code": "GST", "description": "Goods and services tax"}],
                               "creditterms": [{"code": "30D", "description": "30 days"}]})"));
    // The tool's output is ignored here. The availability checks after Post show whether the
    // lookup files arrived.
    RunTool({"make-lookup", QDir(pending.path()).filePath("lookups.json"), pending.path()});
    store.Setup().Change([this](SettingsValues& v) {
        v.InPath = pending.path();
        v.OutPath = QStringLiteral("/data/out");
        v.CompanyFile = QStringLiteral("/data/Company.qbw");
        v.Cutover = QDate(2021, 7, 1);
    });
    store.Setup().Post();  // applies: the lookup files are taken over
    ASSERT_TRUE(store.Mappings().CostCentresAvailable());
    ASSERT_TRUE(store.Mappings().TaxCodesAvailable());
    ASSERT_TRUE(store.Mappings().CreditTermsAvailable());
    EXPECT_EQ(store.Mappings().CreditTermsLookup().Value(0, QStringLiteral("TermDescription")),
              QStringLiteral("30 days"));

    // Seeding here produces one account row per cost centre. The rows are read back below with an
    // empty mapped name.
    store.PageChanged(MasterPage::Mapping);  // seeds the account mapping
    TextTable& tax = store.Mappings().TaxCodes();
    tax.Append();
    tax.SetEditValue("TarvolaCode", "GST");
    tax.SetEditValue("QBCode", "G");
    tax.Post();
    TextTable& terms = store.Mappings().Terms();
    terms.Append();
    terms.SetEditValue("TarvolaCode", "30D");
    terms.SetEditValue("QBCode", "Net 30");
    terms.Post();

    const QJsonObject accounts = ReadBack(InProgram("accmap.cfg"));
    EXPECT_EQ(Columns(accounts),
              (QStringList{"TarvolaCode 1 50", "QBCode 1 159", "AccountType 1 31", "AccountClass 1 159"}));
    const QJsonArray accountRows = accounts["records"].toArray();
    ASSERT_EQ(accountRows.size(), 2);
    EXPECT_EQ(accountRows[0]["TarvolaCode"].toString(), QStringLiteral("ADMIN"));  // kept sorted
    EXPECT_EQ(accountRows[1]["TarvolaCode"].toString(), QStringLiteral("SALES"));
    // A seeded row has no mapped name, and it is stored as null, not as an empty string.
    EXPECT_TRUE(accountRows[1]["QBCode"].isNull());

    const QJsonObject taxFile = ReadBack(InProgram("taxmap.cfg"));
    // The tax QBCode column is 5 wide, although Post refuses codes longer than 3 characters.
    EXPECT_EQ(Columns(taxFile), (QStringList{"TarvolaCode 1 10", "QBCode 1 5", "SalesTaxItem 1 31"}));
    EXPECT_EQ(taxFile["records"][0]["QBCode"].toString(), QStringLiteral("G"));

    const QJsonObject termsFile = ReadBack(InProgram("termsmap.cfg"));
    EXPECT_EQ(Columns(termsFile), (QStringList{"TarvolaCode 1 20", "QBCode 1 30"}));
    EXPECT_EQ(termsFile["records"][0]["QBCode"].toString(), QStringLiteral("Net 30"));
}
