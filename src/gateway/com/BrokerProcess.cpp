#include "gateway/com/BrokerProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <climits>
#include <new>

#include "core/LinkError.h"
#include "core/RequestProcessor.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvolaqb::com {

BrokerRoute::BrokerRoute(QString command, int replyTimeoutSeconds)
    : command_(std::move(command)), replyTimeoutSeconds_(std::max(1, replyTimeoutSeconds)) {}

BrokerRoute::~BrokerRoute() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->closeWriteChannel();
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

void BrokerRoute::Start() {
    QStringList arguments = QProcess::splitCommand(command_);
    if (arguments.isEmpty())
        throw LinkError(QStringLiteral("No request processor broker is named: the broker command is empty."));
    const QString program = arguments.takeFirst();
    process_ = std::make_unique<QProcess>();
    // The broker's own diagnostics go where the link's go.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_UNIX
    // Files of the link not marked close-on-exec (the staging database's, with
    // its lock) would stay open in the broker and in whatever it leaves
    // running (Wine's server); the child closes them before exec.
    const int last = static_cast<int>(std::min(sysconf(_SC_OPEN_MAX), 65536L));
    process_->setChildProcessModifier([last] {
        for (int fd = 3; fd < last; ++fd) {
            const int flags = fcntl(fd, F_GETFD);
            if (flags >= 0 && !(flags & FD_CLOEXEC)) close(fd);
        }
    });
#endif
    process_->start(program, arguments);
    if (!process_->waitForStarted(30000)) {
        const QString why = process_->errorString();
        process_.reset();
        throw LinkError(
            QStringLiteral("The QuickBooks XML Request Processor cannot be reached: its broker %1 did not "
                           "start (%2).")
                .arg(command_, why));
    }
    decoder_ = FrameDecoder();
}

void BrokerRoute::End() {
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(2000);
    process_.reset();
}

void BrokerRoute::Reset() {
    End();
}

void BrokerRoute::Lost(const QString& why) {
    End();
    throw ConnectionLost(
        QStringLiteral("The connection to the QuickBooks XML Request Processor was lost: %1.").arg(why));
}

Frame BrokerRoute::Exchange(const Frame& request) {
    // A broker that ended since the last exchange took the package's session with it.
    if (process_ && process_->state() != QProcess::Running)
        Lost(QStringLiteral("its broker %1 stopped with exit code %2")
                 .arg(command_)
                 .arg(process_->exitCode()));
    if (!process_) Start();
    const std::string bytes = EncodeFrame(request);
    process_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // The package answers when it is done, which may take long on a large
    // company file; a broker silent for the whole reply time is stuck.
    const QDeadlineTimer deadline{std::chrono::seconds(replyTimeoutSeconds_)};
    try {
        for (;;) {
            if (std::optional<Frame> reply = decoder_.Take()) return *reply;
            const qint64 left = std::max<qint64>(1, deadline.remainingTime());
            if (!process_->waitForReadyRead(static_cast<int>(std::min<qint64>(left, INT_MAX)))) {
                if (process_->state() == QProcess::NotRunning)
                    Lost(QStringLiteral("its broker %1 stopped with exit code %2")
                             .arg(command_)
                             .arg(process_->exitCode()));
                if (deadline.hasExpired())
                    Lost(QStringLiteral("its broker %1 gave no answer within %2 seconds")
                             .arg(command_)
                             .arg(replyTimeoutSeconds_));
                Lost(QStringLiteral("reading from its broker %1 failed (%2)")
                         .arg(command_, process_->errorString()));
            }
            const QByteArray chunk = process_->readAllStandardOutput();
            decoder_.Feed(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
    } catch (const ProtocolError& error) {
        Lost(QStringLiteral("its broker %1 sent %2").arg(command_, QString::fromUtf8(error.what())));
    } catch (const std::bad_alloc&) {
        Lost(QStringLiteral("its broker %1 sent more than this computer can hold").arg(command_));
    }
}

}  // namespace tarvolaqb::com
