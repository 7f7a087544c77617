#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "store/firebird/FirebirdConnection.h"
#include "store/firebird/SqlRows.h"

namespace tarvolaqb {

// The staging database "ACLINK.FDB": the connection the whole program shares,
// brought up to date on every connect, with the schema questions the loader
// and the upgrade ask.
class StagingDatabase {
public:
    static constexpr const char* kFileName = "ACLINK.FDB";
    static constexpr const char* kUser = "SYSDBA";

    StagingDatabase() = default;
    StagingDatabase(const StagingDatabase&) = delete;
    StagingDatabase& operator=(const StagingDatabase&) = delete;

    // Opens the file through the embedded engine as SYSDBA with the given
    // password (a setting; never logged) and runs the schema upgrade
    // (FBDatabaseAfterConnect). An error of the engine, also one of the
    // upgrade, leaves the database closed; upgrade statements that already
    // ran stay committed.
    void Connect(const QString& path, const QString& password);
    // Opens the file as Connect does, without the schema upgrade: for the
    // set-up check, which changes nothing.
    void ConnectToInspect(const QString& path, const QString& password);
    void Disconnect();
    bool IsConnected() const { return connection_.IsOpen(); }
    const QString& Path() const { return connection_.Path(); }

    // The schema upgrade; Connect runs it.
    void FBDatabaseAfterConnect();
    // What the last upgrade could not do and left out (an index the engine
    // refused), a line each, for the caller to report.
    const QStringList& UpgradeNotes() const { return upgradeNotes_; }

    // Schema questions; none changes anything. Names compare without regard to letter case.
    bool TableExists(const QString& table);
    QStringList GetColumnNames(const QString& table);
    bool FieldExists(const QString& table, const QString& column);
    bool DomainExists(const QString& domain);

    // A statement in a transaction of its own, committed at once.
    qint64 Execute(const QString& sql, const QVariantMap& params = {}) {
        return connection_.Execute(sql, params);
    }
    // A query in a read transaction; every row.
    SqlRows Select(const QString& sql, const QVariantMap& params = {}) {
        return connection_.Select(sql, params);
    }

    // For work that needs its own transaction (the loader's inserts).
    firebird::FirebirdConnection& Connection() { return connection_; }
    // Every statement's text before it runs (tests count them).
    void SetStatementObserver(firebird::FirebirdConnection::StatementObserver observer) {
        connection_.SetStatementObserver(std::move(observer));
    }

private:
    firebird::FirebirdConnection connection_;
    QStringList upgradeNotes_;
};

}  // namespace tarvolaqb
