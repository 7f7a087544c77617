#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "settings/SecretStore.h"

namespace tarvolaqb {

struct SecretsMoveOutcome {
    bool done = false;
    QStringList lines;  // what the user is told; never a value
};

// Moves secrets into the credential store: each value given (a secret not
// given is taken from aclink.ini) is stored, read back and compared, and only
// then are the secrets' lines removed from aclink.ini, every other byte of the
// file kept. Nothing of aclink.ini changes when any secret fails to store.
SecretsMoveOutcome MoveSecretsToStore(const QString& programFolder, const SecretStore& store,
                                      const QMap<Secret, QString>& given,
                                      const QList<Secret>& which = {Secret::DatabasePassword,
                                                                    Secret::AlertPassword});

// Secrets piped to `tarvolaqb SECRETS`: one line per secret,
// "DatabasePassword=value" or "AlertPassword=value", the value everything after
// the first "=" up to the line end. Blank lines are skipped; an empty value
// leaves that secret to aclink.ini.
struct SecretsInput {
    QMap<Secret, QString> values;
    QString problem;  // empty when every line was understood
};
SecretsInput ParseSecretsInput(const QByteArray& text);

}  // namespace tarvolaqb
