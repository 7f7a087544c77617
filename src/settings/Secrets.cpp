/*
 * Resolves each secret from the credential store, caching the store's answer per secret, and falls
 * back to the value the caller read from aclink.ini. Warnings reach the sink once per distinct
 * line. StoreValue hands the work to MoveSecretsToStore and updates the cache only when the whole
 * move succeeds.
 */
#include "settings/Secrets.h"

#include <QDir>

#include "core/IniFile.h"
#include "settings/ProgramOptions.h"
#include "settings/SecretsMove.h"

namespace tarvolaqb {

// The file is read anew on every call, so a line that a move has just removed is no longer seen.
QString SecretInFile(const QString& programFolder, Secret secret) {
    const SecretNames& names = NamesOf(secret);
    return IniFile::Read(QDir(programFolder).filePath(ProgramOptions::FileName()))
        .Value(names.group, names.iniKey);
}

Secrets::Secrets(const QString& programFolder) : folder_(programFolder) {}

// The cached answers and the unreachable reason are cleared, so the new store is asked again;
// noted_ is kept, so a line already sent is not sent twice.
void Secrets::UseStore(std::unique_ptr<SecretStore> store, NoteSink note) {
    store_ = std::move(store);
    note_ = std::move(note);
    unreachableBecause_.clear();
    fromStore_.clear();
}

// Lines are deduplicated by their exact text, so repeated Resolve calls for one secret log its
// warning once; with no sink the line is still recorded.
void Secrets::Note(const QString& line) {
    if (noted_.contains(line)) return;
    noted_.insert(line);
    if (note_) note_(line);
}

QString Secrets::Resolve(Secret secret, const QString& fromFile, SecretNeed need) {
    if (!store_) return fromFile;
    // The store is asked only once per secret: after that, even an empty answer is served from
    // fromStore_.
    if (!fromStore_.contains(secret)) {
        QString value;
        // Once one read has found the store unreachable, later secrets are not asked and are
        // cached as empty, which saves another wait of up to the time-out.
        if (unreachableBecause_.isEmpty()) {
            const SecretStore::Answer answer = store_->Read(secret);
            if (answer.status == SecretStore::Status::Found) value = answer.value;
            if (answer.status == SecretStore::Status::Unreachable)
                unreachableBecause_ = answer.problem.isEmpty() ? QStringLiteral("no answer") : answer.problem;
        }
        fromStore_.insert(secret, value);
    }
    const QString stored = fromStore_.value(secret);
    if (!stored.isEmpty()) return stored;
    // A store that cannot be reached matters only to a password that is read
    // from the file instead, or that is needed and found nowhere.
    const QString caption = NamesOf(secret).caption;
    // This checks the file itself, not fromFile, which may be a default. For example, if the store
    // says Missing and aclink.ini holds DatabasePassword, there is one clear-text warning and
    // fromFile is returned. Otherwise, only a Required secret with an empty fromFile warns, and
    // the store's reason is added when it could not be reached.
    if (!SecretInFile(folder_, secret).isEmpty())
        Note(QStringLiteral(
                 "Warning: %1 is stored in clear text in aclink.ini; `tarvolaqb SECRETS` moves it to "
                 "the credential store")
                 .arg(caption));
    else if (need == SecretNeed::Required && fromFile.isEmpty())
        Note(unreachableBecause_.isEmpty()
                 ? QStringLiteral("Warning: %1 is needed but neither the credential store nor aclink.ini "
                                  "holds it")
                       .arg(caption)
                 : QStringLiteral("Warning: %1 is needed but the credential store cannot be reached (%2) "
                                  "and aclink.ini does not hold it")
                       .arg(caption, unreachableBecause_));
    return fromFile;
}

QString Secrets::StoreValue(Secret secret, const QString& value) {
    if (!store_) return QStringLiteral("No credential store is in use.");
    // Only this secret is moved, with the typed value; it is written, read back and then removed
    // from aclink.ini.
    const SecretsMoveOutcome outcome = MoveSecretsToStore(folder_, *store_, {{secret, value}}, {secret});
    // A completed move proves that the store answers, so the cached value is set and the
    // unreachable reason is cleared.
    if (outcome.done) {
        fromStore_.insert(secret, value);
        unreachableBecause_.clear();
    }
    return outcome.lines.join(QLatin1Char('\n'));
}

}  // namespace tarvolaqb
