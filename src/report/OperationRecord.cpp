/*
 * Holds what every operation record shares: the table that pairs each stop cause with the text
 * monitoring tools read, the two lookups over that table, marking a stop, and the JSON frame that
 * begins each report. FrameJson calls the subclass's OutcomeText, ExitStatus and Summary, so it
 * only works on a complete derived record.
 */
#include "report/OperationRecord.h"

#include <array>
#include <utility>

namespace tarvolaqb {

namespace {

// There is one entry per cause. Both lookups walk this table in order, so each cause and each text
// must appear once for the two directions to round-trip.
const std::array<std::pair<RunStopCause, const char*>, 6> kStopCauses{{
    {RunStopCause::None, ""},
    {RunStopCause::PreRunCheck, "pre-run check"},
    {RunStopCause::OpenMapping, "open mapping"},
    {RunStopCause::ConnectionLost, "connection lost"},
    {RunStopCause::Error, "error"},
    {RunStopCause::FolderBusy, "folder busy"},
}};

}  // namespace

QString StopCauseText(RunStopCause cause) {
    for (const auto& [value, text] : kStopCauses)
        if (value == cause) return QString::fromLatin1(text);
    return {};
}

// Any text not found in the table, such as a misspelling, reads back as Error.
RunStopCause StopCauseFromText(const QString& text) {
    for (const auto& [value, name] : kStopCauses)
        if (text == QLatin1String(name)) return value;
    return RunStopCause::Error;
}

void OperationRecord::Stop(RunStopCause cause, const QString& reason) {
    stopped = true;
    stopCause = cause;
    stopReason = reason;
}

int OperationRecord::StoppedExitStatus() const {
    // Only a busy folder gets its own status; every other cause stops with 1.
    return stopCause == RunStopCause::FolderBusy ? kFolderBusyExitStatus : 1;
}

QString OperationRecord::StoppedSummary() const {
    return Title() + QStringLiteral(" stopped: ") + stopReason;
}

QJsonObject OperationRecord::FrameJson() const {
    return {{QStringLiteral("started"), started.toString(Qt::ISODate)},
            {QStringLiteral("ended"), ended.toString(Qt::ISODate)},
            {QStringLiteral("companyFile"), companyFile},
            {QStringLiteral("outcome"), OutcomeText()},
            {QStringLiteral("exitStatus"), ExitStatus()},
            {QStringLiteral("stopped"), stopped},
            {QStringLiteral("stopCause"), StopCauseText(stopCause)},
            {QStringLiteral("stopReason"), stopReason},
            {QStringLiteral("summary"), Summary()}};
}

}  // namespace tarvolaqb
