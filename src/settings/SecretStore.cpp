/*
 * Keeps the link's passwords in the system credential store through QtKeychain, with one entry per
 * secret and program folder. Each key is a secret's entry name followed by a normalised folder
 * path, so two spellings of the same folder share an entry. Read, Write and Remove each start one
 * keychain job and block in a local event loop until it finishes or the timeout passes. A timeout
 * is reported as an unreachable store, never as a missing entry.
 */
#include "settings/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <memory>

namespace tarvolaqb {

namespace {

// A folder names the same entries however it was written.
QString EntryFolder(const QString& programFolder) {
    const QFileInfo info(programFolder);
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is
    // used instead.
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    // Windows paths ignore letter case, so they are lower-cased to give one key per folder.
    folder = folder.toLower();
#endif
    return QDir::toNativeSeparators(folder);
}

// Runs one job and waits for its answer. Returns the job when it answered in
// time; a job still running is let go and deletes itself once it ends.
template <typename JobType>
std::unique_ptr<JobType> Answered(std::unique_ptr<JobType> job, std::chrono::milliseconds timeout) {
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so this connection ends with the loop. A job that finishes
    // after a timeout therefore cannot reach the lambda's captured locals once they are gone.
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    // The job may finish inside start(), and then the loop is not entered at all.
    if (!finished) loop.exec();
    if (finished) return job;
    job.release()->setAutoDelete(true);
    return nullptr;
}

QString TimeoutText() {
    return QStringLiteral("the credential store did not answer in time");
}

}  // namespace

const SecretNames& NamesOf(Secret secret) {
    static const SecretNames database{QStringLiteral("Link"), QStringLiteral("DatabasePassword"),
                                      QStringLiteral("DatabasePassword"), QStringLiteral("DatabasePassword")};
    static const SecretNames alert{QStringLiteral("Alert"), QStringLiteral("Password"),
                                   QStringLiteral("AlertPassword"), QStringLiteral("[Alert] Password")};
    return secret == Secret::DatabasePassword ? database : alert;
}

SecretStore::SecretStore(const QString& programFolder, std::chrono::milliseconds timeout)
    : folder_(EntryFolder(programFolder)), timeout_(timeout) {}

QString SecretStore::Service() {
    return QStringLiteral("TarvolaQB link");
}

QString SecretStore::Key(Secret secret) const {
    return NamesOf(secret).name + QStringLiteral(" for ") + folder_;
}

SecretStore::Answer SecretStore::Read(Secret secret) const {
    auto request = std::make_unique<QKeychain::ReadPasswordJob>(Service());
    request->setKey(Key(secret));
    const auto job = Answered(std::move(request), timeout_);
    if (!job) return {Status::Unreachable, {}, TimeoutText()};
    // An absent entry is reported as Missing rather than as an error, and the same holds for an
    // entry holding empty text.
    if (job->error() == QKeychain::EntryNotFound) return {Status::Missing, {}, {}};
    if (job->error() != QKeychain::NoError) return {Status::Unreachable, {}, job->errorString()};
    const QString value = job->textData();
    return {value.isEmpty() ? Status::Missing : Status::Found, value, {}};
}

QString SecretStore::Write(Secret secret, const QString& value) const {
    auto request = std::make_unique<QKeychain::WritePasswordJob>(Service());
    request->setKey(Key(secret));
    request->setTextData(value);
    const auto job = Answered(std::move(request), timeout_);
    if (!job) return TimeoutText();
    return job->error() == QKeychain::NoError ? QString() : job->errorString();
}

QString SecretStore::Remove(Secret secret) const {
    auto request = std::make_unique<QKeychain::DeletePasswordJob>(Service());
    request->setKey(Key(secret));
    const auto job = Answered(std::move(request), timeout_);
    if (!job) return TimeoutText();
    // Removing an entry that does not exist counts as success.
    const bool gone = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    return gone ? QString() : job->errorString();
}

}  // namespace tarvolaqb
