#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/LinkError.h"
#include "store/firebird/SqlRows.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace tarvolaqb::firebird {

class FirebirdStatement;
class FirebirdTransaction;

// Why a database file did not open, as far as the engine's codes tell.
enum class OpenFailure { Other, InUse, Damaged, PasswordRefused, NotAccessible };

// The engine's refusal to open a file: its own text, and what it means.
class OpenError : public LinkError {
public:
    OpenError(const QString& engineText, OpenFailure failure) : LinkError(engineText), failure_(failure) {}
    OpenFailure Failure() const { return failure_; }

private:
    OpenFailure failure_;
};

// One attachment to a Firebird database file through the embedded engine (no
// server). Statements are prepared once per text and kept for reuse; every
// statement's text is shown to the observer before it runs.
class FirebirdConnection {
public:
    using StatementObserver = std::function<void(const QString& sql)>;

    FirebirdConnection();
    ~FirebirdConnection();
    FirebirdConnection(const FirebirdConnection&) = delete;
    FirebirdConnection& operator=(const FirebirdConnection&) = delete;

    // Attaches in SQL dialect 3 with character set NONE. The password is only
    // passed to the engine, never logged or kept. Throws OpenError.
    void Open(const QString& path, const QString& user, const QString& password);
    void Close();
    bool IsOpen() const { return attachment_ != nullptr; }
    const QString& Path() const { return path_; }

    void SetStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // A statement in a transaction of its own, committed as soon as it has run;
    // the count of rows it changed.
    qint64 Execute(const QString& sql, const QVariantMap& params = {});
    // A query in a read-only, read-committed transaction of its own; every row.
    SqlRows Select(const QString& sql, const QVariantMap& params = {});
    // A query run once and not kept prepared: a kept statement holds the
    // tables it names, which a schema change may then not alter or drop.
    SqlRows SelectOnce(const QString& sql, const QVariantMap& params = {});
    // Prepares a statement without running it: proves that the tables and
    // columns it names exist (the engine's error otherwise).
    void Prepare(const QString& sql);

private:
    friend class FirebirdTransaction;
    std::shared_ptr<FirebirdStatement> Prepared(const QString& sql, Firebird::ITransaction* transaction);
    void Observe(const QString& sql) const;
    Firebird::IAttachment* Attachment() const;

    QString path_;
    Firebird::IAttachment* attachment_ = nullptr;
    QHash<QString, std::shared_ptr<FirebirdStatement>> prepared_;
    StatementObserver observer_;
};

// A transaction on a connection. Rolled back when it ends without Commit().
class FirebirdTransaction {
public:
    enum class Kind { Write, Read };

    explicit FirebirdTransaction(FirebirdConnection& connection, Kind kind = Kind::Write);
    ~FirebirdTransaction();
    FirebirdTransaction(const FirebirdTransaction&) = delete;
    FirebirdTransaction& operator=(const FirebirdTransaction&) = delete;

    qint64 Execute(const QString& sql, const QVariantMap& params = {});
    // The values in the order of the statement's parameter markers.
    qint64 Execute(const QString& sql, const QVariantList& values);
    SqlRows Select(const QString& sql, const QVariantMap& params = {});
    void Commit();
    void Rollback();
    bool IsActive() const { return transaction_ != nullptr; }

private:
    friend class FirebirdConnection;
    FirebirdConnection& connection_;
    Firebird::ITransaction* transaction_ = nullptr;
};

}  // namespace tarvolaqb::firebird
