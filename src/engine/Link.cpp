#include "engine/Link.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "core/LinkError.h"
#include "core/LogFile.h"

namespace tarvolaqb {

namespace {

// Marks a run in progress for as long as it lives, whatever escapes the run.
class RunGuard {
public:
    explicit RunGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunGuard() { flag_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& flag_;
};

void ReportOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

Link::Link(const QString& programFolder, RunMode mode, Clock clock)
    : programFolder_(QDir::fromNativeSeparators(programFolder)),
      clock_(std::move(clock)),
      settings_(programFolder, nullptr) {
    if (!programFolder_.endsWith(QLatin1Char('/'))) programFolder_ += QLatin1Char('/');
    fullDebug_ = mode == RunMode::FullDebug;
    requestLog_ = mode == RunMode::Log || fullDebug_;
    if (mode == RunMode::Background) backgroundLog_.emplace();
}

Link::~Link() = default;

void Link::SetRequestProcessor(std::unique_ptr<RequestProcessor> processor) {
    processor_ = std::move(processor);
}

bool Link::FormShow() {
    sessionTicket_.clear();
    sessionOpen_ = false;
    moduleList_.clear();
    existingBillIds_.clear();
    existingJournalIds_.clear();
    xmlLog_.clear();
    LoadSettings();
    if (!SettingsComplete()) return false;
    ApplySettings();
    return true;
}

void Link::SilentTimerTimer() {
    bool completed = false;
    try {
        FormShow();
        completed = ProcessBatches();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        if (!text.isEmpty() && backgroundLog_) backgroundLog_->append(text);
    }
    if (!completed) exitCode_ = 1;
}

bool Link::ProcessBatches() {
    RunGuard guard(runInProgress_);
    return true;
}

void Link::LoadSettings() { settings_.LoadSettings(); }

bool Link::SettingsComplete() { return settings_.SettingsComplete(); }

void Link::ApplySettings() { settings_.ApplySettings(); }

QString Link::BackgroundLogPath(const QDateTime& at) const {
    return programFolder_ + QStringLiteral("Background_Logs/") +
           at.toString(QStringLiteral("ddMMyyyy_HHmm")) + QStringLiteral(".log");
}

void Link::FormClose() {
    if (closed_) return;
    closed_ = true;
    if (!sessionTicket_.trimmed().isEmpty() && processor_) {
        try {
            processor_->EndSession(sessionTicket_);
        } catch (const std::exception& error) {
            ReportOnStandardError(ErrorText(error));
        }
    }
    WriteLogsAtClose();
}

void Link::WriteLogsAtClose() {
    if (requestLog_) {
        try {
            WriteLogFile(programFolder_ + QStringLiteral("xmllog.txt"), xmlLog_);
        } catch (const std::exception& error) {
            ReportOnStandardError(ErrorText(error));
        }
    }
    moduleList_.clear();
    existingBillIds_.clear();
    existingJournalIds_.clear();
    if (!backgroundLog_) return;
    // Two background runs in the same minute share a log name: the second
    // appends, so the first run's log is never lost.
    const QString path = BackgroundLogPath(Now());
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        WriteLogFile(path, *backgroundLog_, QFile::exists(path) ? LogWriteMode::Append : LogWriteMode::Replace);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorText(error));
        exitCode_ = 2;
    }
}

}  // namespace tarvolaqb
