#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

namespace tarvolaqb::wine {

// What the setup test (prepare-com-under-wine.sh) left in <build>/wine: the
// brokers and test request processors of both bitnesses, and a Wine prefix
// in which the test processor is registered under the package's class id.
struct WineCom {
    QString folder;
    QString wine64;  // runs 64-bit Windows programs
    QString wine32;  // runs 32-bit ones; empty where this machine cannot

    // Nothing when the setup was skipped (no Wine or no MinGW here).
    static std::optional<WineCom> Find();
    // The command that starts a broker under Wine, with an optional fault for
    // the test processor it loads ("not-installed", "not-installed-64bit").
    QString Broker(int bits, const QString& fault = {}) const;
};

// `tarvolaqb-sandbox serve` on a free port for as long as it lives, with the
// given extra arguments and sandbox fault plan.
class SandboxServe {
public:
    explicit SandboxServe(const QStringList& extraArguments = {}, const QString& faultPlan = {});
    ~SandboxServe();
    quint16 Port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

// Everything a link or a ComRequestProcessor in this process needs to reach
// the test processor under Wine while it lives: the prefix, the brokers to try
// (";"-separated), the sandbox's port and a fault for the processor.
class ComEnvironment {
public:
    ComEnvironment(const WineCom& wine, const QString& brokers, quint16 port, const QString& fault = {});
    ~ComEnvironment();

private:
    struct Variables;
    std::unique_ptr<Variables> variables_;
};

}  // namespace tarvolaqb::wine

// Skips the test, saying why, when the COM path cannot run under Wine here.
#define TARVOLAQB_REQUIRE_WINE(wine)                                                           \
    const std::optional<tarvolaqb::wine::WineCom> wine = tarvolaqb::wine::WineCom::Find();     \
    if (!wine)                                                                                 \
    GTEST_SKIP() << "Wine or MinGW is not installed (scripts/install-deps.sh installs both), " \
                    "so the COM path cannot run here"
