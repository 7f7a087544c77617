#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace tarvolaqb::sandbox {

// One sandbox company: a SQLite file holding the lists, the transactions and
// their postings. Every change runs inside a transaction that is committed
// to the write-ahead log before the request is answered, so a process killed
// after an answer keeps the change and a crash never leaves a half written
// company. The log is synced at checkpoints, not on every commit: a power
// cut may lose the last answered changes, never the file's consistency.
class CompanyFile {
public:
    static constexpr int kSchemaVersion = 1;

    // Makes a new, empty company file; fails when the file already exists.
    static void Create(const QString& path);

    // Opens an existing company file; a missing, unreadable or foreign file
    // throws LinkError with a readable message.
    explicit CompanyFile(const QString& path);
    ~CompanyFile();
    CompanyFile(const CompanyFile&) = delete;
    CompanyFile& operator=(const CompanyFile&) = delete;

    const QString& path() const { return path_; }

    // Runs one statement with positional values; throws LinkError on failure.
    // Statements are prepared once and kept: the result is valid until the
    // same statement text runs again.
    QSqlQuery& Run(const QString& sql, const QVariantList& values = {});

    // Ends every kept statement's reading, so that no read snapshot outlives
    // the request that took it (other processes' changes stay visible).
    void FinishStatements();

    void Begin();
    void Commit();
    void Rollback();

    // Opaque identifiers in the package's own shapes: "80000001-1765692000"
    // for list elements, "1A-1765692000" for transactions.
    QString NewListId();
    QString NewTxnId();
    int NextTxnNumber();
    // A new edit sequence, always different from `previous`.
    QString NextEditSequence(const QString& previous = QString());
    // The time stamp of TimeCreated / TimeModified.
    static QString Now();

private:
    CompanyFile(const QString& path, bool create);
    qint64 NextCounter(const QString& name);

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
};

// Rolls back the open transaction unless Commit() was reached.
class CompanyTransaction {
public:
    explicit CompanyTransaction(CompanyFile& file) : file_(file) { file_.Begin(); }
    ~CompanyTransaction() {
        if (!done_) file_.Rollback();
    }
    void Commit() {
        file_.Commit();
        done_ = true;
    }

private:
    CompanyFile& file_;
    bool done_ = false;
};

}  // namespace tarvolaqb::sandbox
