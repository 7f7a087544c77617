#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "settings/SecretStore.h"

namespace tarvolaqb {

// The value "aclink.ini" in the program folder holds for a secret; empty when none.
QString SecretInFile(const QString& programFolder, Secret secret);

// Whether a run cannot do without a secret: the alert's login needs its
// password; the staging database has a default one.
enum class SecretNeed { Optional, Required };

// Where a run finds its secrets: the credential store first, then
// "aclink.ini" as before. Each secret is asked of the store once per run, and
// what the log must hear about it is noted once: a secret read from the file
// in clear text, or a required one found nowhere (with the store's reason
// when it could not be reached). A store that cannot be reached is not worth a
// line by itself: most folders keep no password at all.
// Without a store every secret comes from the file, as it always did.
class Secrets {
public:
    using NoteSink = std::function<void(const QString& line)>;

    explicit Secrets(const QString& programFolder);

    // Asks the store from now on; notes go to the sink (none: nowhere).
    void UseStore(std::unique_ptr<SecretStore> store, NoteSink note);
    SecretStore* Store() const { return store_.get(); }

    // The store's value, otherwise fromFile (what the caller read from
    // aclink.ini, or its default).
    QString Resolve(Secret secret, const QString& fromFile, SecretNeed need = SecretNeed::Optional);
    // Puts a value typed by the user into the store, checks it reads back and
    // removes the secret from aclink.ini. Returns the message for the user.
    QString StoreValue(Secret secret, const QString& value);

private:
    void Note(const QString& line);

    QString folder_;
    std::unique_ptr<SecretStore> store_;
    NoteSink note_;
    QString unreachableBecause_;       // why the store could not be reached; empty while it can
    QMap<Secret, QString> fromStore_;  // asked once: the store's value, empty when it had none
    QSet<QString> noted_;
};

}  // namespace tarvolaqb
