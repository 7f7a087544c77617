/*
 * Keeps LINKPOSTING, the link's own record of each bill, vendor credit or journal entry it sent.
 * It creates or widens the table, and inserts a row inside the caller's transaction once an add is
 * accepted. It also completes or deletes rows written before an add left, and answers queries by
 * batch number, batch file and date range. SetCompanyFile and SetBatch hold the company file and
 * batch for the ledger to read back while a batch is sent. Batches merges the memory's totals with
 * the FINANCIALMASTER register, and MarkUndoStarted and MarkUndone stamp rows during an undo.
 */
#include "store/staging/PostingMemory.h"

#include <QMap>
#include <algorithm>

#include "core/RunHelpers.h"
#include "store/staging/StagingDatabase.h"

namespace tarvolaqb {

// No key: the table is created alone, and its indexes (PostingIndexes.h)
// follow at every open where one is missing.
QString PostingMemoryTableStatement() {
    // BATCHNO and BATCHFILE hold 255 characters, the limit the batch look-ups check before
    // querying; TARVOLAID is a double, as in FINANCIALHISTORY.
    return QStringLiteral(
        "CREATE TABLE LINKPOSTING (\n"
        "MESSAGESETID  VARCHAR(23) NOT NULL,\n"
        "BATCHNO       VARCHAR(255),\n"
        "BATCHFILE     VARCHAR(255),\n"
        "TABLENAME     VARCHAR(31),\n"
        "KEYVALUE      VARCHAR(50),\n"
        "TARVOLAID     DOUBLE PRECISION,\n"
        "TXNKIND       VARCHAR(20),\n"
        "TXNID         VARCHAR(50),\n"
        "EDITSEQUENCE  VARCHAR(20),\n"
        "TIMEMODIFIED  VARCHAR(30),\n"
        "TXNDATE       VARCHAR(10),\n"
        "DEBITTOTAL    NUMERIC(18,2),\n"
        "CREDITTOTAL   NUMERIC(18,2),\n"
        "POSTED        TIMESTAMP,\n"
        "UNDOSTARTED   TIMESTAMP,\n"
        "UNDONE        TIMESTAMP,\n"
        "COMPANYFILE   VARCHAR(1024),\n"
        "REFNUMBER     VARCHAR(50),\n"
        "MEMO          VARCHAR(4095),\n"
        "LINECOUNT     INTEGER)");
}

void CreatePostingMemoryTable(StagingDatabase& db) {
    // A new table already has every column, so the ALTERs run only on a table made earlier.
    if (!db.TableExists(PostingMemory::kTable)) {
        db.Execute(PostingMemoryTableStatement());
        return;
    }
    // Postings remembered before the link recorded their company file keep
    // an empty one: undo and reconciliation ask before they take them.
    if (!db.FieldExists(PostingMemory::kTable, "COMPANYFILE"))
        db.Execute("ALTER TABLE LINKPOSTING ADD COMPANYFILE VARCHAR(1024)");
    // What a reconciliation compares field by field; empty on older rows.
    if (!db.FieldExists(PostingMemory::kTable, "REFNUMBER"))
        db.Execute("ALTER TABLE LINKPOSTING ADD REFNUMBER VARCHAR(50)");
    // Each column is checked and added separately, so a table lacking only some of them gets just
    // those.
    if (!db.FieldExists(PostingMemory::kTable, "MEMO"))
        db.Execute("ALTER TABLE LINKPOSTING ADD MEMO VARCHAR(4095)");
    if (!db.FieldExists(PostingMemory::kTable, "LINECOUNT"))
        db.Execute("ALTER TABLE LINKPOSTING ADD LINECOUNT INTEGER");
}

namespace {

// The order here must match the indexes ToPosting reads, 0 to 18; TARVOLAID is not read back.
const char* const kColumns =
    "MESSAGESETID,BATCHNO,BATCHFILE,TABLENAME,KEYVALUE,TXNKIND,TXNID,EDITSEQUENCE,TIMEMODIFIED,TXNDATE,"
    "DEBITTOTAL,CREDITTOTAL,POSTED,UNDOSTARTED,UNDONE,COMPANYFILE,REFNUMBER,MEMO,LINECOUNT";

QString TextAt(const QVariantList& row, int column) {
    // Surrounding blanks are removed from text fields; the memo is read untrimmed.
    return row.value(column).toString().trimmed();
}

RememberedPosting ToPosting(const QVariantList& row) {
    RememberedPosting posting;
    posting.messageSetId = TextAt(row, 0);
    posting.batchNumber = TextAt(row, 1);
    posting.batchFile = TextAt(row, 2);
    posting.tableName = TextAt(row, 3);
    posting.keyValue = TextAt(row, 4);
    posting.txnKind = TextAt(row, 5);
    posting.txnId = TextAt(row, 6);
    posting.editSequence = TextAt(row, 7);
    posting.timeModified = TextAt(row, 8);
    posting.txnDate = TextAt(row, 9);
    // Null totals read as 0. Null timestamps read as invalid QDateTime values, which IsUndone
    // relies on.
    posting.debitTotal = row.value(10).toDouble();
    posting.creditTotal = row.value(11).toDouble();
    posting.posted = row.value(12).toDateTime();
    posting.undoStarted = row.value(13).toDateTime();
    posting.undone = row.value(14).toDateTime();
    posting.companyFile = TextAt(row, 15);
    posting.refNumber = TextAt(row, 16);
    posting.memo = row.value(17).toString();
    posting.lineCount = row.value(18).toInt();
    return posting;
}

}  // namespace

void PostingMemory::SetCompanyFile(const QString& companyFile) {
    companyFile_ = companyFile;
}

void PostingMemory::SetBatch(const QString& fileName) {
    batchFile_ = fileName;
    // The batch number is derived from the file name and stored beside it for the ledger.
    batchNumber_ = BatchNumberFromFileName(fileName);
}

namespace {

QVariant OrNull(const QString& text) {
    // Empty text is bound as SQL NULL, so these columns hold null rather than an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

void PostingMemory::Remember(firebird::FirebirdTransaction& transaction, const RememberedPosting& posting,
                             const QVariant& tarvolaId) {
    // UNDOSTARTED and UNDONE are not set, so a new row starts not undone. A null tarvolaId stays
    // null, and the memo is cut to its 4095-character column. A line count of 0 or less is stored
    // as null.
    transaction.Execute(
        "Insert into LINKPOSTING (MESSAGESETID,BATCHNO,BATCHFILE,TABLENAME,KEYVALUE,TARVOLAID,TXNKIND,TXNID,"
        "EDITSEQUENCE,TIMEMODIFIED,TXNDATE,DEBITTOTAL,CREDITTOTAL,POSTED,COMPANYFILE,REFNUMBER,MEMO,"
        "LINECOUNT) "
        "values(:MESSAGESETID,:BATCHNO,:BATCHFILE,:TABLENAME,:KEYVALUE,:TARVOLAID,:TXNKIND,:TXNID,:"
        "EDITSEQUENCE,"
        ":TIMEMODIFIED,:TXNDATE,:DEBITTOTAL,:CREDITTOTAL,:POSTED,:COMPANYFILE,:REFNUMBER,:MEMO,:LINECOUNT)",
        QVariantMap{{"MESSAGESETID", posting.messageSetId},
                    {"BATCHNO", posting.batchNumber},
                    {"BATCHFILE", posting.batchFile},
                    {"TABLENAME", posting.tableName},
                    {"KEYVALUE", posting.keyValue},
                    {"TARVOLAID", tarvolaId.isNull() ? QVariant() : QVariant(tarvolaId.toDouble())},
                    {"TXNKIND", posting.txnKind},
                    {"TXNID", posting.txnId},
                    {"EDITSEQUENCE", OrNull(posting.editSequence)},
                    {"TIMEMODIFIED", OrNull(posting.timeModified)},
                    {"TXNDATE", posting.txnDate},
                    {"DEBITTOTAL", posting.debitTotal},
                    {"CREDITTOTAL", posting.creditTotal},
                    {"POSTED", posting.posted},
                    {"COMPANYFILE", OrNull(posting.companyFile)},
                    {"REFNUMBER", OrNull(posting.refNumber)},
                    {"MEMO", posting.memo.isEmpty() ? QVariant() : QVariant(posting.memo.left(4095))},
                    {"LINECOUNT", posting.lineCount > 0 ? QVariant(posting.lineCount) : QVariant()}});
}

void PostingMemory::SettleEarlierRow(firebird::FirebirdTransaction& transaction, const QString& messageSetId,
                                     bool accepted, const QString& txnId, const TxnVersion& version) {
    // A rejected add removes the row. An accepted one gets its TxnID and version, and POSTED is
    // set to the database's current time.
    if (!accepted) {
        transaction.Execute("delete from LINKPOSTING where MESSAGESETID=:MESSAGESETID",
                            QVariantMap{{"MESSAGESETID", messageSetId}});
        return;
    }
    transaction.Execute(
        "update LINKPOSTING set TXNID=:TXNID, EDITSEQUENCE=:EDITSEQUENCE, TIMEMODIFIED=:TIMEMODIFIED, "
        "POSTED=CURRENT_TIMESTAMP where MESSAGESETID=:MESSAGESETID",
        QVariantMap{{"MESSAGESETID", messageSetId},
                    {"TXNID", txnId},
                    {"EDITSEQUENCE", OrNull(version.editSequence)},
                    {"TIMEMODIFIED", OrNull(version.timeModified)}});
}

QList<RememberedPosting> PostingMemory::PostingsOfBatch(const QString& batchNumber) {
    // A number longer than the column holds was never remembered.
    if (batchNumber.size() > 255) return {};
    // Only rows that got a TxnID are returned; MESSAGESETID orders postings that share a POSTED
    // time.
    const SqlRows rows =
        db_.Select(QStringLiteral("select %1 from LINKPOSTING where BATCHNO=:BATCHNO and TXNID is not null "
                                  "order by POSTED, MESSAGESETID")
                       .arg(QLatin1String(kColumns)),
                   {{"BATCHNO", batchNumber}});
    QList<RememberedPosting> postings;
    for (qsizetype i = 0; i < rows.size(); ++i) postings.append(ToPosting(rows.Row(i)));
    return postings;
}

QList<RememberedPosting> PostingMemory::PostingsOfBatchFile(const QString& fileName) {
    QList<RememberedPosting> postings;
    // A name longer than the column holds was never remembered.
    if (fileName.size() > 255) return postings;
    // Upper-casing both sides makes the file name match regardless of letter case.
    const SqlRows rows = db_.Select(
        QStringLiteral("select %1 from LINKPOSTING where upper(BATCHFILE)=upper(:BATCHFILE) and TXNID is not "
                       "null order by POSTED, MESSAGESETID")
            .arg(QLatin1String(kColumns)),
        {{"BATCHFILE", fileName}});
    for (qsizetype i = 0; i < rows.size(); ++i) postings.append(ToPosting(rows.Row(i)));
    return postings;
}

bool PostingMemory::BatchFileUndone(const QString& fileName) {
    const QList<RememberedPosting> postings = PostingsOfBatchFile(fileName);
    // The isEmpty test matters because all_of over no postings would be true.
    return !postings.isEmpty() &&
           std::all_of(postings.begin(), postings.end(),
                       [](const RememberedPosting& posting) { return posting.IsUndone(); });
}

QList<RememberedPosting> PostingMemory::PostingsDatedBetween(const QString& from, const QString& to) {
    // TXNDATE is text in YYYY-MM-DD, which sorts as dates do, so a text between selects the date
    // range.
    const SqlRows rows = db_.Select(
        QStringLiteral("select %1 from LINKPOSTING where TXNID is not null and TXNDATE between :FROMDATE and "
                       ":TODATE order by TXNDATE, BATCHNO, POSTED, MESSAGESETID")
            .arg(QLatin1String(kColumns)),
        {{"FROMDATE", from}, {"TODATE", to}});
    QList<RememberedPosting> postings;
    for (qsizetype i = 0; i < rows.size(); ++i) postings.append(ToPosting(rows.Row(i)));
    return postings;
}

QList<RememberedBatch> PostingMemory::Batches() {
    QMap<QString, RememberedBatch> batches;
    // count(UNDONE) counts only non-null stamps, that is the undone rows; the three sums count
    // postings by TXNKIND.
    const SqlRows remembered = db_.Select(
        "select BATCHNO, BATCHFILE, min(POSTED), count(*), count(UNDONE), sum(DEBITTOTAL), "
        "sum(CREDITTOTAL), sum(case when TXNKIND='Bill' then 1 else 0 end), "
        "sum(case when TXNKIND='VendorCredit' then 1 else 0 end), "
        "sum(case when TXNKIND='JournalEntry' then 1 else 0 end) "
        "from LINKPOSTING where TXNID is not null group by BATCHNO, BATCHFILE");
    for (qsizetype i = 0; i < remembered.size(); ++i) {
        const QVariantList& row = remembered.Row(i);
        // The fields fill in declaration order, from batchNumber to beforeMemory, which is false
        // for a batch with remembered postings.
        RememberedBatch batch{
            TextAt(row, 0),       TextAt(row, 1),          row.value(2).toDateTime(), row.value(3).toInt(),
            row.value(4).toInt(), row.value(5).toDouble(), row.value(6).toDouble(),   false};
        batch.bills = row.value(7).toInt();
        batch.vendorCredits = row.value(8).toInt();
        batch.journals = row.value(9).toInt();
        // The key is the upper-cased file name. A later group with the same key, such as another
        // BATCHNO for that file, replaces the earlier one.
        batches.insert(batch.batchFile.toUpper(), batch);
    }
    const SqlRows registered = db_.Select("select BATCHFILENO, SYSDATECREATED from FINANCIALMASTER");
    for (qsizetype i = 0; i < registered.size(); ++i) {
        const QString file = TextAt(registered.Row(i), 0);
        const QString number = BatchNumberFromFileName(file);
        // A register entry is skipped when no batch number can be derived from it, or when the
        // memory already knows its file. The rest are added with zero counts and marked
        // beforeMemory.
        if (number.isEmpty() || batches.contains(file.toUpper())) continue;
        RememberedBatch batch;
        batch.batchNumber = number;
        batch.batchFile = file;
        batch.posted = registered.Row(i).value(1).toDateTime();
        batch.beforeMemory = true;
        batches.insert(file.toUpper(), batch);
    }
    // QMap gives the batches in key order; sorting by posted descending then puts the newest
    // first.
    QList<RememberedBatch> newestFirst = batches.values();
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const RememberedBatch& a, const RememberedBatch& b) { return a.posted > b.posted; });
    return newestFirst;
}

bool PostingMemory::BatchRegistered(const QString& batchNumber) {
    // The register holds file names, so each one's number is derived and compared; the first match
    // returns.
    const SqlRows registered = db_.Select("select BATCHFILENO from FINANCIALMASTER");
    for (qsizetype i = 0; i < registered.size(); ++i)
        if (BatchNumberFromFileName(TextAt(registered.Row(i), 0)) == batchNumber) return true;
    return false;
}

// Every row of the message set is stamped; a message set with no row changes nothing.
void PostingMemory::MarkUndoStarted(const QString& messageSetId) {
    db_.Execute("update LINKPOSTING set UNDOSTARTED=CURRENT_TIMESTAMP where MESSAGESETID=:MESSAGESETID",
                {{"MESSAGESETID", messageSetId}});
}

// Sets the UNDONE stamp that IsUndone and BatchFileUndone test.
void PostingMemory::MarkUndone(const QString& messageSetId) {
    db_.Execute("update LINKPOSTING set UNDONE=CURRENT_TIMESTAMP where MESSAGESETID=:MESSAGESETID",
                {{"MESSAGESETID", messageSetId}});
}

}  // namespace tarvolaqb
