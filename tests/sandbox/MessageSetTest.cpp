// Error recovery as the package does it: the last message set sent with
// newMessageSetID is kept per application and company file, committed with
// its add, and answered again on oldMessageSetID.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SandboxFixture.h"
#include "core/LinkError.h"
#include "sandbox/FaultPlan.h"
#include "sandbox/MessageSets.h"

namespace tarvolaqb::sandbox::testing {
namespace {

// Debit and credit carry the same amount, so the journal balances. The fixed requestID 7 lets a
// later test check that the stored answer keeps it.
QString Journal(const QString& amount) {
    return QStringLiteral(
               "<JournalEntryAddRq requestID=\"7\"><JournalEntryAdd><TxnDate>2026-12-04</TxnDate>"
               "<RefNumber>Tarvola</RefNumber>"
               "<JournalDebitLine><AccountRef><FullName>Inventory</FullName></AccountRef><Amount>%1</Amount>"
               "</JournalDebitLine><JournalCreditLine><AccountRef><FullName>Sales</FullName></AccountRef>"
               "<Amount>%1</Amount></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>")
        .arg(amount);
}

// Wraps the requests in a stopOnError message set carrying one recovery attribute. With empty
// requests it becomes a pure status check.
QString WithRecovery(const QString& attribute, const QString& id, const QString& requests) {
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n"
               "<QBXMLMsgsRq onError=\"stopOnError\" %1=\"%2\">%3</QBXMLMsgsRq>\n</QBXML>\n")
        .arg(attribute, id, requests);
}

// The message set attributes and the response elements of an answer.
struct SetAnswer {
    // Parses an answer with pugixml. If parsing fails the document stays empty, and each accessor
    // below then yields an empty string or a null node.
    pugi::xml_document document;
    explicit SetAnswer(const QString& text) { document.load_string(text.toStdString().c_str()); }
    pugi::xml_node Messages() const { return document.child("QBXML").child("QBXMLMsgsRs"); }
    QString StatusCode() const {
        return QString::fromUtf8(Messages().attribute("messageSetStatusCode").value());
    }
    QString TxnId() const {
        return QString::fromUtf8(
            Messages().child("JournalEntryAddRs").child("JournalEntryRet").child("TxnID").text().get());
    }
};

class MessageSetTest : public SandboxTest {
protected:
    // Sends a journal under newMessageSetID, so the set is stored along with the add.
    SetAnswer Add(const QString& id, const QString& amount = QStringLiteral("5.00")) {
        return SetAnswer(Raw(WithRecovery(QStringLiteral("newMessageSetID"), id, Journal(amount))));
    }
    // Asks for a stored set by its id, with no requests of its own.
    SetAnswer Check(const QString& id) {
        return SetAnswer(Raw(WithRecovery(QStringLiteral("oldMessageSetID"), id, {})));
    }
    // Counts the JournalEntryRet elements in a query of all journals, the number of journals the
    // file actually holds.
    int JournalCount() {
        const Answer answer = Send(QStringLiteral("<JournalEntryQueryRq/>"));
        int count = 0;
        for ([[maybe_unused]] pugi::xml_node ret : answer.Rs().children("JournalEntryRet")) ++count;
        return count;
    }
};

TEST_F(MessageSetTest, TheLastSetIsAnsweredAgainUntilAnotherReplacesIt) {
    const SetAnswer first = Add(QStringLiteral("SET-1"));
    EXPECT_EQ(QString::fromUtf8(first.Messages().attribute("newMessageSetID").value()),
              QStringLiteral("SET-1"));
    EXPECT_EQ(first.StatusCode(), QStringLiteral("0"));
    ASSERT_FALSE(first.TxnId().isEmpty());

    const SetAnswer stored = Check(QStringLiteral("SET-1"));
    EXPECT_EQ(stored.StatusCode(), QStringLiteral("0"));
    // The stored answer is the first reply itself, with the same TxnID and the original requestID,
    // not a fresh add.
    EXPECT_EQ(stored.TxnId(), first.TxnId());
    EXPECT_EQ(QString::fromUtf8(stored.Messages().child("JournalEntryAddRs").attribute("requestID").value()),
              QStringLiteral("7"));

    // A set without recovery attributes leaves the stored one alone; a status
    // check runs nothing beside it.
    Send(Journal(QStringLiteral("6.00")));
    EXPECT_EQ(Check(QStringLiteral("SET-1")).TxnId(), first.TxnId());
    // Two journals: SET-1's and the plain add. The status check between them added nothing.
    EXPECT_EQ(JournalCount(), 2);

    Add(QStringLiteral("SET-2"), QStringLiteral("7.00"));
    const SetAnswer replaced = Check(QStringLiteral("SET-1"));
    // Storing SET-2 drops SET-1, since only the last set is kept. Asking for SET-1 then gives
    // kMessageSetNotHeld and an empty answer.
    EXPECT_EQ(replaced.StatusCode(), QString::number(kMessageSetNotHeld));
    EXPECT_FALSE(replaced.Messages().first_child());

    // kClearAllMessageSets, sent as the old id, clears the stored set, so SET-2 is no longer held
    // either.
    Raw(WithRecovery(QStringLiteral("oldMessageSetID"), QString::fromLatin1(kClearAllMessageSets), {}));
    EXPECT_EQ(Check(QStringLiteral("SET-2")).StatusCode(), QString::number(kMessageSetNotHeld));
}

TEST_F(MessageSetTest, EachApplicationHasItsOwnLastSet) {
    const SetAnswer mine = Add(QStringLiteral("MINE"));
    SandboxRequestProcessor other{SandboxOptions{}};
    // A second processor under another application name opens the same company file.
    other.OpenConnection2(QString(), QStringLiteral("another application"), ConnectionPreference::Local);
    const QString ticket = other.BeginSession(path_, 2);
    other.ProcessRequest(ticket, WithRecovery(QStringLiteral("newMessageSetID"), QStringLiteral("THEIRS"),
                                              Journal(QStringLiteral("8.00"))));
    // From the other application, MINE is not held, because each application keeps only its own
    // last set.
    EXPECT_EQ(SetAnswer(other.ProcessRequest(ticket, WithRecovery(QStringLiteral("oldMessageSetID"),
                                                                  QStringLiteral("MINE"), {})))
                  .StatusCode(),
              QString::number(kMessageSetNotHeld));
    // Adding THEIRS left this application's MINE in place.
    EXPECT_EQ(Check(QStringLiteral("MINE")).TxnId(), mine.TxnId());
}

TEST_F(MessageSetTest, ARefusedAddIsStoredWithItsError) {
    // A journal with only a debit line cannot balance.
    const QString refused = QStringLiteral(
        "<JournalEntryAddRq><JournalEntryAdd><JournalDebitLine><AccountRef><FullName>Inventory</FullName></"
        "AccountRef>"
        "<Amount>2.00</Amount></JournalDebitLine></JournalEntryAdd></JournalEntryAddRq>");
    Raw(WithRecovery(QStringLiteral("newMessageSetID"), QStringLiteral("REFUSED"), refused));
    const SetAnswer stored = Check(QStringLiteral("REFUSED"));
    // The status check itself succeeds with set status 0. The refusal is kept inside as the add's
    // own code, 3180.
    EXPECT_EQ(stored.StatusCode(), QStringLiteral("0"));
    EXPECT_EQ(QString::fromUtf8(stored.Messages().child("JournalEntryAddRs").attribute("statusCode").value()),
              QStringLiteral("3180"));
}

TEST_F(MessageSetTest, IdsLongerThanTheLimitAreRefused) {
    // One character over the limit. Both attributes must throw LinkError before anything is
    // stored.
    const QString tooLong(kMaxMessageSetIdLength + 1, QLatin1Char('X'));
    for (const char* attribute : {"newMessageSetID", "oldMessageSetID"})
        EXPECT_THROW(
            Raw(WithRecovery(QString::fromLatin1(attribute), tooLong, Journal(QStringLiteral("1.00")))),
            LinkError)
            << attribute;
    // An id of exactly the limit is accepted.
    EXPECT_EQ(Add(QString(kMaxMessageSetIdLength, QLatin1Char('Y'))).StatusCode(), QStringLiteral("0"));
}

// The fault plan's window: the add and its set are committed, the answer
// never leaves. Losing it (the processor reports a failure) and dying (the
// process ends) both leave the set for the status check.
TEST_F(MessageSetTest, AnAnswerLostAfterTheCommitIsKeptForTheStatusCheck) {
    SandboxOptions options;
    // The plan makes the processor report the given failure after the commit, in the window the
    // comment above describes.
    options.faults = FaultPlan::Parse(QStringLiteral("1:lose:The connection dropped"));
    SandboxRequestProcessor losing{options};
    losing.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    const QString ticket = losing.BeginSession(path_, 2);
    // The add throws as if the answer had been lost, yet the status check below finds the
    // journal's TxnID.
    EXPECT_THROW(
        losing.ProcessRequest(ticket, WithRecovery(QStringLiteral("newMessageSetID"), QStringLiteral("LOST"),
                                                   Journal(QStringLiteral("3.00")))),
        LinkError);
    EXPECT_FALSE(Check(QStringLiteral("LOST")).TxnId().isEmpty());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SandboxOptions dying;
        // This plan ends the process after the commit instead of throwing.
        dying.faults = FaultPlan::Parse(QStringLiteral("1:die"));
        SandboxRequestProcessor processor{dying};
        processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
        processor.ProcessRequest(processor.BeginSession(path_, 2),
                                 WithRecovery(QStringLiteral("newMessageSetID"), QStringLiteral("DIED"),
                                              Journal(QStringLiteral("4.00"))));
        _exit(0);  // not reached: the fault ends the process
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The process must end through a normal exit with kDiedAfterCommitExitCode, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kDiedAfterCommitExitCode);
    EXPECT_FALSE(Check(QStringLiteral("DIED")).TxnId().isEmpty());
    // Two journals: LOST and DIED. Both were committed even though neither answer reached the
    // caller.
    EXPECT_EQ(JournalCount(), 2);
}

}  // namespace
}  // namespace tarvolaqb::sandbox::testing
