/*
 * Finds the Wine setup left in the build tree, builds the command lines that start a broker under
 * Wine, keeps a `tarvolaqb-sandbox serve` process running, and holds the environment variables a
 * COM test needs. Find gives the WineCom whose folder and Wine paths Broker and ComEnvironment
 * use. SandboxServe's Port feeds ComEnvironment's port, which becomes TARVOLAQB_TESTRP_PORT for
 * the test processor. Both SandboxServe and ComEnvironment act only while they live.
 */
#include "WineCom.h"

#include <QFile>
#include <stdexcept>

#include "ScopedEnvironment.h"

namespace tarvolaqb::wine {
namespace {

// An unreadable or missing file gives an empty string, so a missing wine32 file leaves
// WineCom::wine32 empty; trimmed() drops the line's newline.
QString FirstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

}  // namespace

std::optional<WineCom> WineCom::Find() {
    const QString folder = QStringLiteral(TARVOLAQB_BINARY_DIR "/wine/");
    // Without the "ready" marker the setup counts as skipped, and TARVOLAQB_REQUIRE_WINE skips the
    // test.
    if (!QFile::exists(folder + QStringLiteral("ready"))) return std::nullopt;
    return WineCom{folder, FirstLine(folder + QStringLiteral("wine64")),
                   FirstLine(folder + QStringLiteral("wine32"))};
}

QString WineCom::Broker(int bits, const QString& fault) const {
    // Any bits other than 32 picks wine64; for bits 32, wine32 "/w32" and folder "/b/wine/" this
    // gives "/w32" "/b/wine/tarvolaqb-rpbroker32.exe", each part in quotes.
    const QString broker = QStringLiteral("\"%1\" \"%2tarvolaqb-rpbroker%3.exe\"")
                               .arg(bits == 32 ? wine32 : wine64, folder)
                               .arg(bits);
    // The `env` prefix sets the fault only for the broker the command starts, not for this
    // process.
    return fault.isEmpty() ? broker : QStringLiteral("env TARVOLAQB_TESTRP_FAULT=%1 %2").arg(fault, broker);
}

SandboxServe::SandboxServe(const QStringList& extraArguments, const QString& faultPlan) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!faultPlan.isEmpty()) environment.insert(QStringLiteral("TARVOLAQB_SANDBOX_FAULTS"), faultPlan);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TARVOLAQB_BINARY_DIR "/tools/tarvolaqb-sandbox/tarvolaqb-sandbox"),
                   QStringList{QStringLiteral("serve"), QStringLiteral("0")} + extraArguments);
    // Gives up, with an exception, if the server neither starts nor prints a first line within 10
    // s each.
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000))
        throw std::runtime_error("tarvolaqb-sandbox serve did not start");
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    // Takes the text after the last colon, so a line ending ":51234" gives port 51234; text that
    // is not a number from 1 to 65535 gives 0 and throws with the whole line.
    port_ = line.section(QLatin1Char(':'), -1).toUShort();
    if (port_ == 0) throw std::runtime_error("tarvolaqb-sandbox serve said: " + line.toStdString());
}

// Kills the server so it does not outlive the test, then waits up to 5 s for it to end.
SandboxServe::~SandboxServe() {
    process_.kill();
    process_.waitForFinished(5000);
}

// One member per variable; kept behind a pointer so the header needs no ScopedEnvironment, and
// destroyed in reverse declaration order.
struct ComEnvironment::Variables {
    ScopedEnvironment prefix;
    ScopedEnvironment quiet;
    ScopedEnvironment brokers;
    ScopedEnvironment port;
    ScopedEnvironment fault;
};

ComEnvironment::ComEnvironment(const WineCom& wine, const QString& brokers, quint16 port,
                               const QString& fault)
    : variables_(new Variables{{"WINEPREFIX", wine.folder + QStringLiteral("prefix")},
                               {"WINEDEBUG", QStringLiteral("-all")},
                               {"TARVOLAQB_RP_BROKER", brokers},
                               {"TARVOLAQB_TESTRP_PORT", QString::number(port)},
                               {"TARVOLAQB_TESTRP_FAULT", fault}}) {}

// Defined here, where Variables is complete, as unique_ptr needs to delete it.
ComEnvironment::~ComEnvironment() = default;

}  // namespace tarvolaqb::wine
