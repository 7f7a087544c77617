// The Link's month-end reconciliation: its own file, beside the run and the
// dry run, because it shares their start-up and nothing else.
#include <QDir>
#include <QScopedValueRollback>

#include "core/LinkError.h"
#include "engine/Link.h"
#include "report/ReconcileReport.h"

namespace tarvolaqb {

void Link::SilentReconcile(const QStringList& arguments) {
    RunReconcile([this, &arguments] {
        QString problem;
        const std::optional<ReconcileRange> range =
            ReconcileRangeFromArguments(arguments, Now().date(), QLocale(), problem);
        if (!range) throw LinkError(problem);
        if (!FormShow()) throw LinkError(QStringLiteral("The settings are not complete."));
        return *range;
    });
    if (backgroundLog_) backgroundLog_->append(lastReconcile_.LogLines());
    exitCode_ = lastReconcile_.ExitStatus();
}

const ReconcileRecord& Link::ReconcilePostings(const ReconcileRange& range) {
    RunReconcile([&range] { return range; });
    return lastReconcile_;
}

// The range comes from the arguments (after start-up) or from the window;
// whatever stops the check is told in the record and its report.
void Link::RunReconcile(const std::function<ReconcileRange()>& rangeOf) {
    const QScopedValueRollback<bool> guard(runInProgress_, true);
    lastReconcile_ = ReconcileRecord();
    lastReconcile_.started = Now();
    try {
        const ReconcileRange range = rangeOf();
        lastReconcile_.companyFile = settings_.Values().CompanyFile;
        lastReconcile_.from = range.from;
        lastReconcile_.to = range.to;
        if (!gateway_ || !runStore_) throw LinkError(QStringLiteral("The staging database is not open."));
        Reconcile(*staging_, gateway_->Channel(), range, lastReconcile_,
                  programFolder_ + QStringLiteral("Background_Logs"));
    } catch (const std::exception& error) {
        lastReconcile_.stopped = true;
        lastReconcile_.stopReason = ErrorText(error);
        if (lastReconcile_.stopReason.isEmpty())
            lastReconcile_.stopReason = QStringLiteral("an unexpected error");
    }
    WriteReconcileReport();
}

// Background_Logs/DDMMYYYY_HHMM_reconcile.html and .json, beside the logs.
void Link::WriteReconcileReport() {
    lastReconcile_.ended = Now();
    lastReconcileReportPath_.clear();
    try {
        if (!QDir().mkpath(programFolder_ + QStringLiteral("Background_Logs")))
            throw LinkError(QStringLiteral("Cannot create the folder %1Background_Logs").arg(programFolder_));
        const QString stem = programFolder_ + QStringLiteral("Background_Logs/") +
                             lastReconcile_.ended.toString(QStringLiteral("ddMMyyyy_HHmm")) +
                             QStringLiteral("_reconcile");
        lastReconcileReportPath_ = tarvolaqb::WriteReconcileReport(lastReconcile_, stem);
    } catch (const LinkError& error) {
        ui_->ShowMessage({MessageKind::Warning, error.message(), error.message()});
    }
}

}  // namespace tarvolaqb
