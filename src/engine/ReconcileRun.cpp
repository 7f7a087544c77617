/*
 * Runs the month-end reconciliation of postings against the company file and fills a
 * ReconcileRecord, reading the staging memory and querying the package without changing either.
 * Remembered postings in the range are first filtered to this company file. They are grouped by
 * transaction kind, looked up in one batch per kind, and compared with ComparePosting. Postings
 * from before the link remembered them are then searched kind by kind. Those the company file
 * dates in the range are compared by presence and version, and those found under no kind are
 * listed as missing. The range comes from ReconcileRangeFromArguments, which reads the
 * command-line words.
 */
#include "engine/ReconcileRun.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "core/ModuleCatalogue.h"
#include "core/RunHelpers.h"
#include "engine/CompanyFileMatch.h"
#include "engine/PostedCompanyFile.h"
#include "engine/ReconcileCompare.h"
#include "engine/RememberedPostings.h"

namespace tarvolaqb {

namespace {

// ISO dates are tried first. Otherwise, with a short format of "dd/MM/yy", "05/03/24" reads as
// 1924 in Qt and is moved to 2024. "05/03/2024" fails that format and is read again with
// "dd/MM/yyyy".
QDate ReadDate(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid()) return date;
    // A short format with a two-digit year also takes the year written out,
    // and reads a two-digit year in this century: a month-end check is
    // about recent months.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    date = locale.toDate(trimmed, format);
    // A format that already spells the year in four digits gets no second try; an invalid date is
    // returned as it is.
    if (format.contains(QLatin1String("yyyy"))) return date;
    if (date.isValid()) return date.year() < 2000 ? date.addYears(100) : date;
    // replace changes format in place, turning each "yy" into "yyyy".
    return locale.toDate(trimmed, format.replace(QLatin1String("yy"), QLatin1String("yyyy")));
}

QString CaptionOf(const QString& table) {
    const QString caption = ModuleCaption(table);
    // A table with no catalogue caption is shown by its own name.
    return caption.isEmpty() ? table : caption;
}

PostedTxn FromMemory(const RememberedPosting& known) {
    PostedTxn posted;
    posted.table = known.tableName;
    posted.caption = CaptionOf(known.tableName);
    posted.key = known.keyValue;
    posted.batchNumber = known.batchNumber;
    posted.txnKind = known.txnKind;
    posted.txnId = known.txnId;
    posted.editSequence = known.editSequence;
    posted.timeModified = known.timeModified;
    posted.txnDate = known.txnDate;
    posted.amounts = {known.debitTotal, known.creditTotal};
    posted.refNumber = known.refNumber;
    posted.memo = known.memo;
    posted.lineCount = known.lineCount;
    posted.undone = known.IsUndone();
    return posted;
}

template <typename Posting>
QStringList IdsOf(const QList<Posting>& postings) {
    QStringList ids;
    for (const Posting& posting : postings) ids.append(posting.txnId);
    return ids;
}

bool InRange(const QString& txnDate, const ReconcileRange& range) {
    const QDate date = QDate::fromString(txnDate, Qt::ISODate);
    return date.isValid() && date >= range.from && date <= range.to;
}

// The lines are not asked for where the package refused them before (the
// set-up check's probe, or an earlier lookup); a refusal found now is kept
// for the next time.
TxnLookup LookUp(RememberedPostings& memory, RequestChannel& channel, const QString& companyFile,
                 const QString& kind, const QStringList& ids) {
    const QString lineItems = QStringLiteral("IncludeLineItems");
    // Lines are asked for unless the stored answer is exactly "refused"; a table never asked, or
    // one stored as allowed, asks.
    const bool askLines = memory.EditionRefused(companyFile, lineItems) != std::optional<bool>(true);
    TxnLookup lookup = LookUpTxns(channel, kind, ids, askLines);
    // Only a refusal met on a request that asked for lines is stored; an acceptance is never
    // written here.
    if (askLines && lookup.linesRefused)
        memory.RememberEditionAnswer(companyFile, lineItems, true, QDateTime::currentDateTime());
    return lookup;
}

// The remembered postings: one lookup per kind, the undone ones included so
// that one still in the company file is told.
void ReconcileRemembered(RememberedPostings& memory, RequestChannel& channel, const ReconcileRange& range,
                         ReconcileRecord& record, PostedCompanyFile& olderRuns) {
    QList<RememberedPosting> known;
    // Only this company file's postings are asked for: another's would read
    // as deleted here.
    for (const RememberedPosting& posting :
         memory.PostingsDatedBetween(FormatTxnDate(range.from), FormatTxnDate(range.to))) {
        // A posting without a recorded company file takes the one the older run reports give for
        // its batch file, if any.
        const QString companyFile =
            posting.companyFile.isEmpty() ? olderRuns.Of(posting.batchFile) : posting.companyFile;
        // Empty and not forced is counted as not recorded. Empty and forced fails both tests and
        // is kept as the current file's. A file that does not match counts as another company's.
        if (companyFile.isEmpty() && !range.force)
            ++record.companyNotRecorded;
        else if (!companyFile.isEmpty() && !SameCompanyFile(companyFile, record.companyFile))
            ++record.otherCompanyFile;
        else
            known.append(posting);
    }
    // Grouping by kind lets each kind be queried once with all its ids.
    QHash<QString, QList<RememberedPosting>> byKind;
    for (const RememberedPosting& posting : known) byKind[posting.txnKind].append(posting);
    QHash<QString, TxnLookup> lookups;
    for (auto kind = byKind.cbegin(); kind != byKind.cend(); ++kind) {
        TxnLookup lookup = LookUp(memory, channel, record.companyFile, kind.key(), IdsOf(kind.value()));
        record.queries += lookup.queries;
        record.linesRefused = record.linesRefused || lookup.linesRefused;
        lookups.insert(kind.key(), std::move(lookup));
    }
    for (const RememberedPosting& posting : known) {
        // Every kind in known got a lookup above, so this never inserts an empty one.
        const TxnLookup& lookup = lookups[posting.txnKind];
        record.postings.append(
            ComparePosting(FromMemory(posting), lookup.Checked(posting.txnId), lookup.Find(posting.txnId)));
    }
}

// Postings made before the link remembered them: no kind, date or batch
// known, so each is looked for by its module's kinds and kept when the
// company file dates it in the range. One it no longer holds has no date:
// it is listed apart, whatever the range.
void ReconcileBeforeMemory(RememberedPostings& memory, RequestChannel& channel, const ReconcileRange& range,
                           ReconcileRecord& record) {
    QList<HistoryPosting> remaining = memory.PostingsBeforeMemory();
    // Postings of tables that are not in the catalogue, or that belong to vendor modules, are
    // dropped before any lookup, which also keeps FindModule below non-null.
    remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                   [](const HistoryPosting& posting) {
                                       const ModuleInfo* module = FindModule(posting.tableName);
                                       return !module || module->kind == PostingKind::Vendor;
                                   }),
                    remaining.end());
    if (remaining.isEmpty()) return;
    // Bill and VendorCredit both take bill-module postings. One not held as a Bill passes to rest
    // and is asked for again as a VendorCredit.
    for (const char* kind : {"JournalEntry", "Bill", "VendorCredit"}) {
        const QString kindName = QString::fromLatin1(kind);
        const PostingKind wanted = kindName == QLatin1String("JournalEntry")
                                       ? PostingKind::JournalEntry
                                       : PostingKind::BillOrVendorCredit;
        QList<HistoryPosting> asked;
        QList<HistoryPosting> rest;
        for (const HistoryPosting& posting : remaining)
            (FindModule(posting.tableName)->kind == wanted ? asked : rest).append(posting);
        if (asked.isEmpty()) continue;
        const TxnLookup lookup = LookUp(memory, channel, record.companyFile, kindName, IdsOf(asked));
        record.queries += lookup.queries;
        for (const HistoryPosting& posting : asked) {
            const AnsweredTxn* held = lookup.Find(posting.txnId);
            if (!lookup.Checked(posting.txnId)) {
                // Postings the package refused to check are only counted, so they never appear
                // among the missing.
                ++record.beforeMemoryUnchecked;
                continue;
            }
            if (!held) {
                rest.append(posting);  // a bill module's posting may be a supplier credit
                continue;
            }
            // A held posting dated outside the range is dropped without being counted.
            if (!InRange(held->txnDate, range)) continue;
            PostedTxn posted;
            posted.table = posting.tableName;
            posted.caption = CaptionOf(posting.tableName);
            posted.key = posting.keyValue;
            posted.txnKind = kindName;
            posted.txnId = posting.txnId;
            // With remembered false and lineCount 0, ComparePosting judges only presence and
            // version.
            posted.remembered = false;
            record.postings.append(ComparePosting(posted, true, held));
        }
        // After the last pass, remaining holds only postings the company file held under no kind
        // tried.
        remaining = rest;
    }
    // Each missing posting is listed as its caption, a space and its key.
    for (const HistoryPosting& posting : remaining)
        record.beforeMemoryMissing.append(CaptionOf(posting.tableName) + QLatin1Char(' ') + posting.keyValue);
}

}  // namespace

std::optional<ReconcileRange> ReconcileRangeFromArguments(const QStringList& arguments, const QDate& today,
                                                          const QLocale& locale, QString& problem) {
    // The default is the previous and the current month: any day in March gives 1 February to 31
    // March, and addMonths(1).addDays(-1) finds the month's last day whatever its length.
    const QDate monthStart(today.year(), today.month(), 1);
    ReconcileRange range{monthStart.addMonths(-1), monthStart.addMonths(1).addDays(-1)};
    // FORCE is honoured only as the last word, matched case-insensitively. The dates before it are
    // read by a recursive call, and force is set on whatever range that returns.
    if (!arguments.isEmpty() && arguments.last().compare(QLatin1String("FORCE"), Qt::CaseInsensitive) == 0) {
        range.force = true;
        QStringList dates = arguments;
        dates.removeLast();
        std::optional<ReconcileRange> forced = ReconcileRangeFromArguments(dates, today, locale, problem);
        if (forced) forced->force = true;
        return forced;
    }
    // value() gives an empty string for a missing position, so an absent or empty argument keeps
    // the default end.
    if (!arguments.value(0).isEmpty()) range.from = ReadDate(arguments.value(0), locale);
    if (!arguments.value(1).isEmpty()) range.to = ReadDate(arguments.value(1), locale);
    // Only the positions actually given are checked, and the first unreadable one is reported with
    // the locale's short format as the hint.
    for (int i = 0; i < 2 && i < arguments.size(); ++i) {
        if ((i == 0 ? range.from : range.to).isValid()) continue;
        problem = QStringLiteral("\"%1\" is not a date: give the date as %2 or YYYY-MM-DD.")
                      .arg(arguments.at(i), locale.dateFormat(QLocale::ShortFormat));
        return std::nullopt;
    }
    if (range.from > range.to) {
        problem = QStringLiteral("The range starts after it ends.");
        return std::nullopt;
    }
    return range;
}

void Reconcile(RememberedPostings& memory, RequestChannel& channel, const ReconcileRange& range,
               ReconcileRecord& record, const QString& reportsFolder) {
    record.from = range.from;
    record.to = range.to;
    record.forced = range.force;
    // With the default empty reportsFolder, postings without a recorded company file find none in
    // older runs.
    PostedCompanyFile olderRuns(reportsFolder);
    // Remembered postings are compared first, then the older ones; both append to record.postings
    // in that order.
    ReconcileRemembered(memory, channel, range, record, olderRuns);
    ReconcileBeforeMemory(memory, channel, range, record);
}

}  // namespace tarvolaqb
