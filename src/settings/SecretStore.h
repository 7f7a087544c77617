#pragma once

#include <QString>
#include <chrono>

namespace tarvolaqb {

// The two secrets the link keeps: where each lives in "aclink.ini" and the
// name it goes by on standard input and in the credential store.
enum class Secret { DatabasePassword, AlertPassword };

struct SecretNames {
    QString group;    // the aclink.ini group ("Link", "Alert")
    QString iniKey;   // the key in that group ("DatabasePassword", "Password")
    QString name;     // standard input and the store ("DatabasePassword", "AlertPassword")
    QString caption;  // how messages name it ("DatabasePassword", "[Alert] Password")
};

const SecretNames& NamesOf(Secret secret);
inline constexpr Secret kAllSecrets[] = {Secret::DatabasePassword, Secret::AlertPassword};

// The platform's credential store (Windows Credential Manager, the Secret
// Service of a Linux desktop) through QtKeychain. Each program folder has its
// own entries: the folder's path is part of every entry's name, so two
// installations on one machine never share a secret. The store's jobs answer
// by signal; each call here waits for its answer in a local event loop, at
// most the time-out, so a store that never answers cannot hang a run.
class SecretStore {
public:
    enum class Status { Found, Missing, Unreachable };
    struct Answer {
        Status status = Status::Missing;
        QString value;    // Found only
        QString problem;  // Unreachable only: why, as the store says it (never a value)
    };

    explicit SecretStore(const QString& programFolder,
                         std::chrono::milliseconds timeout = std::chrono::seconds(15));

    Answer Read(Secret secret) const;
    // Empty on success, otherwise why the store refused.
    QString Write(Secret secret, const QString& value) const;
    // Empty on success (a missing entry included), otherwise why not.
    QString Remove(Secret secret) const;

    // The entry's names, for support: "TarvolaQB link" and the secret's name
    // followed by the program folder.
    static QString Service();
    QString Key(Secret secret) const;

private:
    QString folder_;
    std::chrono::milliseconds timeout_;
};

}  // namespace tarvolaqb
