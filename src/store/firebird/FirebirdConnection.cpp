/*
 * Holds one embedded-engine attachment and runs statements in transactions on it. Each statement
 * goes through a FirebirdTransaction, which shows the text to the observer and takes a prepared
 * statement cached under that text. The one-shot calls start their own transaction and commit once
 * the statement has run. A throw skips the commit, and the transaction's destructor rolls back. A
 * transaction holds a reference to its connection and must not outlive it.
 */
#include "store/firebird/FirebirdConnection.h"

#include <ibase.h>

#include <QByteArray>

#include "core/Cp1252.h"
#include "core/LinkError.h"
#include "store/firebird/FirebirdClient.h"
#include "store/firebird/FirebirdStatement.h"

namespace tarvolaqb::firebird {

namespace {

// Prepared statements kept per connection; past this many the cache starts over.
constexpr qsizetype kPreparedLimit = 256;

// Read committed, seeing the latest committed version of a row, and failing at once on a lock
// conflict rather than waiting.
const unsigned char kWriteTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_nowait};
// The same isolation, but read-only, so the engine rejects writes in it.
const unsigned char kReadTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                  isc_tpb_nowait};

}  // namespace

FirebirdConnection::FirebirdConnection() = default;

FirebirdConnection::~FirebirdConnection() {
    try {
        Close();
    } catch (...) {
        // A detach that fails while the connection goes away leaves nothing to do.
    }
}

constexpr int kPageCacheBuffers = 16384;  // 128 MB of 8 KB pages

namespace {

// The engine names the codes it sets; a refusal to open carries one of these.
OpenFailure FailureOf(const QList<long>& codes) {
    // The checks run in order, so codes holding both a lock conflict and a login failure report
    // InUse.
    const auto has = [&codes](long code) { return codes.contains(code); };
    if (has(isc_already_opened) || has(isc_lock_timeout) || has(isc_lock_conflict)) return OpenFailure::InUse;
    if (has(isc_login)) return OpenFailure::PasswordRefused;
    if (has(isc_bad_db_format) || has(isc_wrong_ods)) return OpenFailure::Damaged;
    if (has(isc_io_open_err) || has(isc_io_access_err)) return OpenFailure::NotAccessible;
    return OpenFailure::Other;
}

}  // namespace

void FirebirdConnection::Open(const QString& path, const QString& user, const QString& password) {
    // Reopening first drops any current attachment and its prepared statements, so a failed Open
    // leaves the connection closed.
    Close();
    Status st;
    Ref<Firebird::IXpbBuilder> dpb(Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    st.Check();
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "NONE");
    // The embedded engine only: a local file never goes through a server.
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    // A batch table is staged in one transaction; a page cache that holds it
    // keeps each page to one synchronous write at commit.
    dpb->insertInt(&st, isc_dpb_num_buffers, kPageCacheBuffers);
    st.Check();

    Ref<Firebird::IProvider> provider(Master()->getDispatcher());
    const QByteArray file = path.toLocal8Bit();
    attachment_ =
        provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // Not Check(): the codes are read first so the caller learns why the file did not open.
    if (st.Failed()) {
        attachment_ = nullptr;
        throw OpenError(st.Message(), FailureOf(st.Codes()));
    }
    path_ = path;
}

void FirebirdConnection::Close() {
    prepared_.clear();
    // Cached statements are freed here, while the attachment is still attached.
    if (!attachment_) return;
    Status st;
    attachment_->detach(&st);
    if (st.Failed()) {
        // Detaching failed (for example after the engine lost the file); drop the handle.
        attachment_->release();
    }
    // A successful detach gives up the interface itself, so either way only the pointer is left to
    // forget.
    attachment_ = nullptr;
    path_.clear();
}

Firebird::IAttachment* FirebirdConnection::Attachment() const {
    // Every statement path passes here, so any use of a closed connection throws.
    if (!attachment_) throw LinkError(QStringLiteral("Database not assigned"));
    return attachment_;
}

void FirebirdConnection::Observe(const QString& sql) const {
    if (observer_) observer_(sql);
}

std::shared_ptr<FirebirdStatement> FirebirdConnection::Prepared(const QString& sql,
                                                                Firebird::ITransaction* transaction) {
    // Keyed by the exact text: a difference in spacing or letter case prepares a second statement.
    if (auto it = prepared_.find(sql); it != prepared_.end()) return *it;
    auto statement = std::make_shared<FirebirdStatement>(Attachment(), transaction, sql);
    // A schema change runs once: keeping it prepared would hold the objects it names.
    if (statement->IsSchemaChange()) return statement;
    // Reaching the limit empties the whole cache, so the 257th distinct text clears all 256 and
    // becomes the only entry. Statements are shared by shared_ptr, so one already handed out stays
    // usable.
    if (prepared_.size() >= kPreparedLimit) prepared_.clear();
    prepared_.insert(sql, statement);
    return statement;
}

qint64 FirebirdConnection::Execute(const QString& sql, const QVariantMap& params) {
    FirebirdTransaction transaction(*this);
    const qint64 count = transaction.Execute(sql, params);
    transaction.Commit();
    return count;
}

SqlRows FirebirdConnection::Select(const QString& sql, const QVariantMap& params) {
    FirebirdTransaction transaction(*this, FirebirdTransaction::Kind::Read);
    SqlRows rows = transaction.Select(sql, params);
    transaction.Commit();
    return rows;
}

SqlRows FirebirdConnection::SelectOnce(const QString& sql, const QVariantMap& params) {
    FirebirdTransaction transaction(*this, FirebirdTransaction::Kind::Read);
    Observe(sql);
    // The temporary statement is freed at the end of this expression, before the commit, and is
    // never cached.
    SqlRows rows = FirebirdStatement(Attachment(), transaction.transaction_, sql)
                       .Select(transaction.transaction_, params);
    transaction.Commit();
    return rows;
}

void FirebirdConnection::Prepare(const QString& sql) {
    FirebirdTransaction transaction(*this, FirebirdTransaction::Kind::Read);
    // An unknown table or column makes preparing throw, and the read transaction is then rolled
    // back.
    Prepared(sql, transaction.transaction_);
    transaction.Commit();
}

FirebirdTransaction::FirebirdTransaction(FirebirdConnection& connection, Kind kind)
    : connection_(connection) {
    Status st;
    const bool write = kind == Kind::Write;
    transaction_ = connection.Attachment()->startTransaction(&st, write ? sizeof kWriteTpb : sizeof kReadTpb,
                                                             write ? kWriteTpb : kReadTpb);
    st.Check();
}

FirebirdTransaction::~FirebirdTransaction() {
    try {
        Rollback();
    } catch (...) {
        // Nothing more can be undone once the rollback itself has failed.
    }
}

qint64 FirebirdTransaction::Execute(const QString& sql, const QVariantMap& params) {
    if (!transaction_) throw LinkError(QStringLiteral("Transaction is not active"));
    connection_.Observe(sql);
    return connection_.Prepared(sql, transaction_)->Execute(transaction_, params);
}

qint64 FirebirdTransaction::Execute(const QString& sql, const QVariantList& values) {
    if (!transaction_) throw LinkError(QStringLiteral("Transaction is not active"));
    connection_.Observe(sql);
    return connection_.Prepared(sql, transaction_)->Execute(transaction_, values);
}

SqlRows FirebirdTransaction::Select(const QString& sql, const QVariantMap& params) {
    if (!transaction_) throw LinkError(QStringLiteral("Transaction is not active"));
    connection_.Observe(sql);
    return connection_.Prepared(sql, transaction_)->Select(transaction_, params);
}

void FirebirdTransaction::Commit() {
    if (!transaction_) return;
    Status st;
    transaction_->commit(&st);
    st.Check();
    // Cleared only on success: a failed commit leaves the transaction active for the destructor to
    // roll back.
    transaction_ = nullptr;
}

void FirebirdTransaction::Rollback() {
    if (!transaction_) return;
    Status st;
    transaction_->rollback(&st);
    // A successful rollback gives up the interface itself; after a failed one it is released here.
    Firebird::ITransaction* failed = st.Failed() ? transaction_ : nullptr;
    // Cleared before Check can throw, so the destructor does not try the failed rollback again.
    transaction_ = nullptr;
    if (failed) failed->release();
    st.Check();
}

}  // namespace tarvolaqb::firebird
