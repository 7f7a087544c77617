#include "settings/Secrets.h"

#include <QDir>
#include <QSettings>

#include "settings/ProgramOptions.h"
#include "settings/SecretsMove.h"

namespace tarvolaqb {

QString SecretInFile(const QString& programFolder, Secret secret) {
    const QSettings file(QDir(programFolder).filePath(ProgramOptions::FileName()), QSettings::IniFormat);
    const SecretNames& names = NamesOf(secret);
    return file.value(names.group + QLatin1Char('/') + names.iniKey).toString();
}

Secrets::Secrets(const QString& programFolder) : folder_(programFolder) {}

void Secrets::UseStore(std::unique_ptr<SecretStore> store, NoteSink note) {
    store_ = std::move(store);
    note_ = std::move(note);
    unreachable_ = false;
    fromStore_.clear();
}

void Secrets::Note(const QString& line) {
    if (noted_.contains(line)) return;
    noted_.insert(line);
    if (note_) note_(line);
}

QString Secrets::Resolve(Secret secret, const QString& fromFile) {
    if (!store_) return fromFile;
    if (!fromStore_.contains(secret)) {
        QString value;
        if (!unreachable_) {
            const SecretStore::Answer answer = store_->Read(secret);
            if (answer.status == SecretStore::Status::Found) value = answer.value;
            if (answer.status == SecretStore::Status::Unreachable) {
                unreachable_ = true;
                Note(QStringLiteral("Warning: the credential store cannot be reached (%1); the passwords are "
                                    "read from aclink.ini")
                         .arg(answer.problem));
            }
        }
        fromStore_.insert(secret, value);
    }
    const QString stored = fromStore_.value(secret);
    if (!stored.isEmpty()) return stored;
    if (!SecretInFile(folder_, secret).isEmpty())
        Note(QStringLiteral(
                 "Warning: %1 is stored in clear text in aclink.ini; `tarvolaqb SECRETS` moves it to "
                 "the credential store")
                 .arg(NamesOf(secret).caption));
    return fromFile;
}

QString Secrets::StoreValue(Secret secret, const QString& value) {
    if (!store_) return QStringLiteral("No credential store is in use.");
    const SecretsMoveOutcome outcome = MoveSecretsToStore(folder_, *store_, {{secret, value}}, {secret});
    if (outcome.done) {
        fromStore_.insert(secret, value);
        unreachable_ = false;
    }
    return outcome.lines.join(QLatin1Char('\n'));
}

}  // namespace tarvolaqb
