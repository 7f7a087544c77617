#include "store/firebird/FirebirdClient.h"

#include <QByteArray>

#include "core/LinkError.h"

namespace tarvolaqb::firebird {

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

Status::Status() : Firebird::CheckStatusWrapper(Master()->getStatus()) {}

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

void Status::Check() {
    if (!Failed()) return;
    const QString message = Message();
    init();
    throw LinkError(message);
}

}  // namespace tarvolaqb::firebird
