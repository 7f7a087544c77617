/*
 * Moves secrets from aclink.ini into the credential store in three stages. It gathers the values,
 * writes each one and reads it back, then rewrites the file without their lines and checks that
 * they are gone. Each stage stops at its first failure and says why in outcome.lines.
 * ParseSecretsInput turns the name=value lines piped on standard input into the map of given
 * values.
 */
#include "settings/SecretsMove.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "settings/IniText.h"
#include "settings/ProgramOptions.h"
#include "settings/Secrets.h"

namespace tarvolaqb {

namespace {

// Rewrites aclink.ini without the secrets' lines, all at once or not at all.
QString RemoveFromFile(const QString& path, const QList<Secret>& secrets) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    const QByteArray text = file.readAll();
    file.close();
    QList<IniKey> keys;
    for (Secret secret : secrets) keys.append({NamesOf(secret).group, NamesOf(secret).iniKey});
    const QByteArray kept = WithoutIniKeys(text, keys);
    // When no line was removed, the file is not rewritten at all.
    if (kept == text) return {};
    // QSaveFile writes to a temporary file and replaces aclink.ini only on commit, so a failed or
    // short write leaves the original bytes in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit())
        return out.errorString();
    return {};
}

}  // namespace

SecretsMoveOutcome MoveSecretsToStore(const QString& programFolder, const SecretStore& store,
                                      const QMap<Secret, QString>& given, const QList<Secret>& which) {
    SecretsMoveOutcome outcome;
    QMap<Secret, QString> values;
    QList<Secret> inFile;
    // A non-empty given value wins over the file's value. inFile records whether the file holds
    // the secret, whichever value is used. For example, if DatabasePassword "x" is given and the
    // file holds "y", then "x" is stored and the file's line is removed.
    for (Secret secret : which) {
        const QString fromFile = SecretInFile(programFolder, secret);
        if (!fromFile.isEmpty()) inFile.append(secret);
        const QString value = given.value(secret).isEmpty() ? fromFile : given.value(secret);
        if (!value.isEmpty()) values.insert(secret, value);
    }
    // Having nothing to move counts as done, so the caller reports success.
    if (values.isEmpty()) {
        outcome.done = true;
        outcome.lines.append(
            QStringLiteral("Nothing to move: no secret was given and aclink.ini holds none."));
        return outcome;
    }
    // QMap iterates in enum order, so DatabasePassword comes first. A refusal of a later secret
    // leaves the earlier ones already in the store, but aclink.ini is untouched.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString caption = NamesOf(it.key()).caption;
        const QString refused = store.Write(it.key(), it.value());
        if (!refused.isEmpty()) {
            outcome.lines.append(
                QStringLiteral("%1 could not be stored in the credential store: %2. aclink.ini "
                               "is unchanged.")
                    .arg(caption, refused));
            return outcome;
        }
        const SecretStore::Answer back = store.Read(it.key());
        // A write counts only when the same value is found again on reading it back.
        if (back.status != SecretStore::Status::Found || back.value != it.value()) {
            outcome.lines.append(
                QStringLiteral("%1 did not read back from the credential store%2. aclink.ini is unchanged.")
                    .arg(caption, back.problem.isEmpty() ? QString() : QStringLiteral(": ") + back.problem));
            return outcome;
        }
        outcome.lines.append(QStringLiteral("%1 is in the credential store.").arg(caption));
    }

    QList<Secret> toRemove;
    for (Secret secret : inFile)
        if (values.contains(secret)) toRemove.append(secret);
    // No stored secret has a line in the file, so the move is finished without opening aclink.ini.
    if (toRemove.isEmpty()) {
        outcome.done = true;
        return outcome;
    }
    const QString path = QDir(programFolder).filePath(ProgramOptions::FileName());
    const QString problem = RemoveFromFile(path, toRemove);
    if (!problem.isEmpty()) {
        outcome.lines.append(
            QStringLiteral("aclink.ini could not be rewritten (%1); it still holds the secrets.")
                .arg(problem));
        return outcome;
    }
    // The file is re-read to confirm each line is gone. A value that the key remover did not match
    // stops the move here with done still false.
    for (Secret secret : toRemove) {
        const QString caption = NamesOf(secret).caption;
        if (!SecretInFile(programFolder, secret).isEmpty()) {
            outcome.lines.append(QStringLiteral("aclink.ini still holds %1 in a form this command does not "
                                                "remove; delete that line by hand.")
                                     .arg(caption));
            return outcome;
        }
        outcome.lines.append(QStringLiteral("%1 removed from aclink.ini.").arg(caption));
    }
    outcome.done = true;
    return outcome;
}

SecretsInput ParseSecretsInput(const QByteArray& text) {
    SecretsInput input;
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF input.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const qsizetype equals = line.indexOf('=');
        const QString name = QString::fromUtf8(line.left(equals)).trimmed();
        bool known = false;
        for (Secret secret : kAllSecrets) {
            // A line without '=' matches no name and is reported. Names are trimmed and compared
            // case-insensitively, but the value keeps its spaces: "AlertPassword = a b" gives " a
            // b".
            if (equals < 0 || name.compare(NamesOf(secret).name, Qt::CaseInsensitive) != 0) continue;
            known = true;
            const QString value = QString::fromUtf8(line.mid(equals + 1));
            // An empty value leaves the secret out of the map; a name given again overwrites the
            // earlier value.
            if (!value.isEmpty()) input.values.insert(secret, value);
        }
        // Parsing stops at the first line that is not understood, numbered from 1; values read
        // before it stay in input.values.
        if (!known) {
            input.problem = QStringLiteral(
                                "Line %1 of standard input is not DatabasePassword=... or "
                                "AlertPassword=...")
                                .arg(i + 1);
            return input;
        }
    }
    return input;
}

}  // namespace tarvolaqb
