// tarvolaqb-sandbox from outside: the commands a user and the demo run.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to completion, waiting up to 60 s, and returns its exit code, standard output and
// standard error. Both outputs are read after the process has finished.
ToolRun Tool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"), args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// WriteOnly truncates, so writing the same name again replaces the earlier contents. The file is
// flushed and closed when `file` goes out of scope on return, before the caller runs the tool.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

TEST(SandboxTool, ImportProcessAndTrialBalance) {
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("c.sbx"));
    ASSERT_EQ(Tool({QStringLiteral("create"), company}).status, 0);
    const QString lists = Write(dir, "lists.json",
                                R"({"Account":[{"Name":"Sales","AccountType":"Income","AccountNumber":"4000"},
        {"Name":"Retail","ParentRef":"Sales","AccountType":"Income"},{"Name":"Bank","AccountType":"Bank"}]})");
    // "Retail" names "Sales" as its parent, so its full name becomes "Sales:Retail".
    ASSERT_EQ(Tool({QStringLiteral("import"), company, lists}).status, 0);
    // All or nothing: the second element's name is taken, so "Spare" is not added either.
    const QString clash =
        Write(dir, "clash.json",
              R"({"Account":[{"Name":"Spare","AccountType":"Bank"},{"Name":"Bank","AccountType":"Bank"}]})");
    // The import is all or nothing: "Bank" already exists, so the whole import fails with exit
    // code 1, and the valid "Spare" is not added either.
    const ToolRun refused = Tool({QStringLiteral("import"), company, clash});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("is already in use")) << refused.err.toStdString();

    const ToolRun accounts =
        Tool({QStringLiteral("list"), company, QStringLiteral("Account"), QStringLiteral("--json")});
    const QJsonArray array = QJsonDocument::fromJson(accounts.out).array();
    // There are still three accounts, which confirms that "Spare" was not added. The child account
    // is expected at index 2, so the listing does not follow import order.
    ASSERT_EQ(array.size(), 3) << accounts.out.toStdString();
    EXPECT_EQ(array.at(2).toObject().value(QStringLiteral("FullName")).toString(),
              QStringLiteral("Sales:Retail"));
    EXPECT_EQ(array.at(2)
                  .toObject()
                  .value(QStringLiteral("ParentRef"))
                  .toObject()
                  .value(QStringLiteral("FullName"))
                  .toString(),
              QStringLiteral("Sales"));

    // Posts a balanced journal entry: 100.00 debited to Bank and 100.00 credited to the child
    // account, named by its full path.
    const QString journal = Write(dir, "je.xml", R"(<?xml version="1.0" ?>
<?qbxml version="6.1"?>
<QBXML><QBXMLMsgsRq onError="stopOnError"><JournalEntryAddRq requestID="0"><JournalEntryAdd><TxnDate>2026-11-30</TxnDate>
<JournalDebitLine><AccountRef><FullName>Bank</FullName></AccountRef><Amount>100.00</Amount></JournalDebitLine>
<JournalCreditLine><AccountRef><FullName>Sales:Retail</FullName></AccountRef><Amount>100.00</Amount></JournalCreditLine>
</JournalEntryAdd></JournalEntryAddRq></QBXMLMsgsRq></QBXML>)");
    const ToolRun posted = Tool({QStringLiteral("process"), company, journal});
    EXPECT_EQ(posted.status, 0);
    EXPECT_TRUE(posted.out.contains("statusCode=\"0\"")) << posted.out.toStdString();

    const ToolRun balance = Tool({QStringLiteral("trial-balance"), company, QStringLiteral("--json")});
    // Each balance is debit minus credit: Bank 100 − 0 = 100, Sales:Retail 0 − 100 = −100, and the
    // totals are 100 each. Sales had no postings, so it does not appear.
    const QJsonObject expected = QJsonDocument::fromJson(R"({"accounts":[
        {"account":"Bank","debit":100.0,"credit":0,"balance":100.0},
        {"account":"Sales:Retail","debit":0,"credit":100.0,"balance":-100.0}],"debit":100.0,"credit":100.0})")
                                     .object();
    EXPECT_EQ(QJsonDocument::fromJson(balance.out).object(), expected) << balance.out.toStdString();
}

// A sales tax item must name the account its tax posts to; the refusal names
// the item and adds nothing of the file.
TEST(SandboxTool, ImportRefusesASalesTaxItemWithoutItsAccount) {
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("c.sbx"));
    ASSERT_EQ(Tool({QStringLiteral("create"), company}).status, 0);
    // The first list pairs a valid "GST" with a "WET" that has no AccountRef. The second gives
    // "WET" an AccountRef of only a space, which counts as missing. Both must be refused with the
    // same message naming "WET".
    const char* const withoutAccount[] = {
        R"({"Account":[{"Name":"GST Collected","AccountType":"OtherCurrentLiability"}],
            "ItemSalesTax":[{"Name":"GST","TaxRate":"10","AccountRef":"GST Collected"},{"Name":"WET","TaxRate":"29"}]})",
        R"({"ItemSalesTax":[{"Name":"WET","TaxRate":"29","AccountRef":" "}]})",
    };
    for (const char* lists : withoutAccount) {
        const ToolRun refused = Tool({QStringLiteral("import"), company, Write(dir, "tax.json", lists)});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(
            refused.err.trimmed(),
            QByteArray("The sales tax item \"WET\" has no AccountRef: a sales tax item needs the account its "
                       "tax posts to."));
    }
    const ToolRun accounts = Tool({QStringLiteral("list"), company, QStringLiteral("Account")});
    // An empty account list shows that the "GST Collected" account from the refused first file was
    // not added.
    EXPECT_TRUE(accounts.out.isEmpty()) << accounts.out.toStdString();
}

TEST(SandboxTool, ProcessReportsAParseFailureOnStandardError) {
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("c.sbx"));
    ASSERT_EQ(Tool({QStringLiteral("create"), company, QStringLiteral("--demo")}).status, 0);
    // An unclosed root element cannot be parsed. The tool must exit with 1, print nothing on
    // standard output, and write the parse error on standard error.
    const ToolRun run = Tool({QStringLiteral("process"), company, Write(dir, "bad.xml", "<QBXML>")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.trimmed(),
              QByteArray("QuickBooks found an error when parsing the provided XML text stream."));
}

}  // namespace
