#include "store/firebird/FirebirdClient.h"

#include <ibase.h>

#include <QByteArray>
#include <cerrno>

#include "core/LinkError.h"

namespace tarvolaqb::firebird {

namespace {

// The engine opens its shared files (lock, monitoring, trace) with an fstat
// that it repeats for as long as errno reads EINTR, whatever the fstat
// itself answered. A signal that interrupted any earlier call of this thread
// (the event loop's poll when the session ends) leaves EINTR behind, and the
// next open of such a file, the detach's included, would spin for ever. So
// errno is cleared before every call into the engine.
void ClearInterruptedCall() {
    errno = 0;
}

// Stops the embedded engine before the process ends: its worker threads are
// joined and every database it still has open is closed cleanly, instead of
// being torn down by the client library's own exit handlers while other exit
// handlers run. Made after the master interface, so it is destroyed first.
class EngineShutdown {
public:
    explicit EngineShutdown(Firebird::IMaster* master) : master_(master) {}
    ~EngineShutdown() {
        ClearInterruptedCall();
        Firebird::IStatus* status = master_->getStatus();
        Firebird::CheckStatusWrapper wrapper(status);
        Firebird::IProvider* dispatcher = master_->getDispatcher();
        dispatcher->shutdown(&wrapper, kTimeoutMs, fb_shutrsn_exit_called);
        dispatcher->release();
        status->dispose();
    }
    EngineShutdown(const EngineShutdown&) = delete;
    EngineShutdown& operator=(const EngineShutdown&) = delete;

private:
    static constexpr unsigned kTimeoutMs = 10000;
    Firebird::IMaster* master_;
};

}  // namespace

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    static EngineShutdown shutdown(master);
    return master;
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

// Every call into the engine is given a fresh status first.
Status::Status() : Firebird::CheckStatusWrapper(Master()->getStatus()) {
    ClearInterruptedCall();
}

Status::~Status() {
    dispose();
}

bool Status::Failed() const {
    return (const_cast<Status*>(this)->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

QString Status::Message() const {
    QByteArray text(2048, '\0');
    const unsigned length = Util()->formatStatus(text.data(), unsigned(text.size()), status);
    text.truncate(int(length));
    return QString::fromLocal8Bit(text).trimmed();
}

QList<long> Status::Codes() const {
    QList<long> codes;
    const intptr_t* vector = const_cast<Status*>(this)->getErrors();
    for (int i = 0; vector && vector[i] != isc_arg_end && i < 40;) {
        const intptr_t kind = vector[i];
        if (kind == isc_arg_gds) codes.append(static_cast<long>(vector[i + 1]));
        // A counted string has a length and a pointer; every other argument one value.
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

void Status::Check() {
    if (!Failed()) return;
    const QString message = Message();
    init();
    throw LinkError(message);
}

}  // namespace tarvolaqb::firebird
