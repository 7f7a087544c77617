/*
 * Wrappers that time a run: TimedStore and TimedProcessor forward each call to the RunStore or
 * RequestProcessor they reference, running the timed ones through Stopwatch::Time under a stage
 * name. One Stopwatch thus gathers nanoseconds and call counts per stage, and calls sharing a
 * stage add into the same entry. Both wrappers hold references only, so the wrapped objects and
 * the stopwatch must outlive them.
 */
#pragma once

#include <QElapsedTimer>
#include <map>
#include <string>

#include "core/RequestProcessor.h"
#include "engine/RunStore.h"

namespace tarvolaqb::bench {

// Nanoseconds spent per stage of the run.
struct Stopwatch {
    // Keyed by stage name; an entry appears on its stage's first timed call.
    std::map<std::string, qint64> nanos;
    std::map<std::string, qint64> calls;
    // The destructor of the local Add records the time and the count once work has returned, or
    // when it throws; `return work();` also serves void work, since returning a void expression is
    // allowed.
    template <typename F>
    auto Time(const std::string& stage, F&& work) {
        QElapsedTimer timer;
        timer.start();
        struct Add {
            Stopwatch& watch;
            // A reference is enough: the caller's string, even a temporary built from a literal,
            // lives until Time returns.
            const std::string& stage;
            QElapsedTimer& timer;
            ~Add() {
                watch.nanos[stage] += timer.nsecsElapsed();
                ++watch.calls[stage];
            }
        } add{*this, stage, timer};
        return work();
    }
};

// The run's store with every call timed under its stage.
class TimedStore : public RunStore {
public:
    TimedStore(RunStore& store, Stopwatch& watch) : store_(store), watch_(watch) {}
    // These two calls pass through untimed.
    RememberedPostings& Remembered() override { return store_.Remembered(); }
    void SetCompanyFile(const QString& c) override { store_.SetCompanyFile(c); }
    bool BatchFileUndone(const QString& f) override {
        return watch_.Time("history check", [&] { return store_.BatchFileUndone(f); });
    }
    // RegisterBatch and StageBatch both add into "stage".
    void RegisterBatch(const QString& f) override {
        watch_.Time("stage", [&] { store_.RegisterBatch(f); });
    }
    void OpenBatch(const QString& p) override {
        watch_.Time("load", [&] { store_.OpenBatch(p); });
    }
    QStringList StageBatch(const QString& f) override {
        return watch_.Time("stage", [&] { return store_.StageBatch(f); });
    }
    // SetExistingIds and RecordedIdsOfBatch share "validation queries".
    void SetExistingIds(const QStringList& b, const QStringList& j) override {
        watch_.Time("validation queries", [&] { store_.SetExistingIds(b, j); });
    }
    RecordedIds RecordedIdsOfBatch(const QStringList& m) override {
        return watch_.Time("validation queries", [&] { return store_.RecordedIdsOfBatch(m); });
    }
    QList<CodeUse> CodeUses(const QStringList& m, const QDate& c) override {
        return watch_.Time("pre-flight (link)", [&] { return store_.CodeUses(m, c); });
    }
    // Five calls share "per-posting queries", so that figure is their sum.
    QList<StagedRow> InvoiceLines() override {
        return watch_.Time("per-posting queries", [&] { return store_.InvoiceLines(); });
    }
    QList<PostingKey> ListPostingKeys(const QString& t) override {
        return watch_.Time("per-posting queries", [&] { return store_.ListPostingKeys(t); });
    }
    QList<StagedRow> DebitLines(const QString& t, const PostingKey& p) override {
        return watch_.Time("per-posting queries", [&] { return store_.DebitLines(t, p); });
    }
    QList<StagedRow> CreditLines(const QString& t, const PostingKey& p) override {
        return watch_.Time("per-posting queries", [&] { return store_.CreditLines(t, p); });
    }
    QVariant PostingId(const QString& t, const PostingKey& p) override {
        return watch_.Time("per-posting queries", [&] { return store_.PostingId(t, p); });
    }
    bool IsAlreadyPosted(const QString& t, const QString& k, const QVariant& id) override {
        return watch_.Time("history check", [&] { return store_.IsAlreadyPosted(t, k, id); });
    }
    void RecordPostingHistory(const QString& x, const QString& t, const QVariant& id,
                              const QString& k) override {
        watch_.Time("history record", [&] { store_.RecordPostingHistory(x, t, id, k); });
    }
    // All four message-set calls add into "recovery record".
    void OpenMessageSet(const PendingMessageSet& s) override {
        watch_.Time("recovery record", [&] { store_.OpenMessageSet(s); });
    }
    void SettleMessageSet(const PendingMessageSet& s, bool a, const QString& x,
                          const TxnVersion& v) override {
        watch_.Time("recovery record", [&] { store_.SettleMessageSet(s, a, x, v); });
    }
    void FlushMessageSets() override {
        watch_.Time("recovery record", [&] { store_.FlushMessageSets(); });
    }
    QList<PendingMessageSet> OpenMessageSets() override {
        return watch_.Time("recovery record", [&] { return store_.OpenMessageSets(); });
    }
    void SetTransactionStatus(const QString& t, const PostingKey& p, RowStatus s, const QString& m) override {
        watch_.Time("status write-back", [&] { store_.SetTransactionStatus(t, p, s, m); });
    }
    QList<RejectedRow> InvalidRows(const QString& t) override {
        return watch_.Time("result file", [&] { return store_.InvalidRows(t); });
    }

private:
    // Not owned.
    RunStore& store_;
    Stopwatch& watch_;
};

// The request processor with the time of each request.
class TimedProcessor : public RequestProcessor {
public:
    TimedProcessor(RequestProcessor& processor, Stopwatch& watch) : processor_(processor), watch_(watch) {}
    void OpenConnection2(const QString& a, const QString& n, ConnectionPreference c) override {
        processor_.OpenConnection2(a, n, c);
    }
    QString BeginSession(const QString& f, int m) override { return processor_.BeginSession(f, m); }
    // Only requests are timed; connection and session calls pass through untimed.
    QString ProcessRequest(const QString& t, const QString& r) override {
        return watch_.Time("processor", [&] { return processor_.ProcessRequest(t, r); });
    }
    void EndSession(const QString& t) override { processor_.EndSession(t); }
    void CloseConnection() override { processor_.CloseConnection(); }

private:
    RequestProcessor& processor_;
    Stopwatch& watch_;
};

}  // namespace tarvolaqb::bench
