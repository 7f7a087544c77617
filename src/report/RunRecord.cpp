#include "report/RunRecord.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <utility>

namespace tarvolaqb {

namespace {

// Amounts are sent with two decimals; anything under half a cent is noise of
// the floating-point sums.
bool IsZeroAmount(double value) {
    return std::fabs(value) < 0.005;
}

}  // namespace

bool Amounts::IsZero() const {
    return IsZeroAmount(debit) && IsZeroAmount(credit);
}

bool LedgerTotals::IsZero() const {
    return IsZeroAmount(expenses) && IsZeroAmount(gst) && IsZeroAmount(payables);
}

LedgerTotals ModuleOutcome::LedgerUnexplained() const {
    const auto gap = [this](double LedgerTotals::*field) {
        return erpLedger.*field - acceptedLedger.*field - alreadyLedger.*field - rejectedLedger.*field;
    };
    return {gap(&LedgerTotals::expenses), gap(&LedgerTotals::gst), gap(&LedgerTotals::payables)};
}

Amounts ModuleOutcome::Unexplained() const {
    return {erp.debit - reckon.debit - already.debit - rejectedTotals.debit,
            erp.credit - reckon.credit - already.credit - rejectedTotals.credit};
}

ModuleOutcome& BatchOutcome::Module(const QString& table, const QString& caption) {
    for (ModuleOutcome& module : modules)
        if (module.table == table) return module;
    ModuleOutcome module;
    module.table = table;
    module.caption = caption;
    modules.append(module);
    return modules.last();
}

namespace {

template <typename Field>
int Sum(const QList<ModuleOutcome>& modules, Field field) {
    int total = 0;
    for (const ModuleOutcome& module : modules) total += module.*field;
    return total;
}

}  // namespace

int BatchOutcome::Posted() const {
    return Sum(modules, &ModuleOutcome::posted);
}
int BatchOutcome::AlreadyThere() const {
    return Sum(modules, &ModuleOutcome::alreadyThere);
}
int BatchOutcome::Rejected() const {
    return Sum(modules, &ModuleOutcome::rejected);
}
int BatchOutcome::BeforeCutover() const {
    return Sum(modules, &ModuleOutcome::beforeCutover);
}
int BatchOutcome::RowsRejected() const {
    return Sum(modules, &ModuleOutcome::rowsRejected);
}

QString BatchOutcome::StatusText() const {
    switch (status) {
        case BatchStatus::Succeeded:
            return QStringLiteral("succeeded");
        case BatchStatus::Failed:
            return QStringLiteral("failed");
        case BatchStatus::LeftInPending:
            return QStringLiteral("left in Pending");
    }
    return {};
}

QString BatchOutcome::RejectedModules() const {
    QStringList parts;
    for (const ModuleOutcome& module : modules)
        if (module.rejected > 0)
            parts.append(
                QStringLiteral("%1: %2 %3 rejected")
                    .arg(module.caption)
                    .arg(module.rejected)
                    .arg(module.rejected == 1 ? QStringLiteral("posting") : QStringLiteral("postings")));
    return parts.join(QStringLiteral(", "));
}

bool BatchOutcome::ControlTotalsDiffer() const {
    for (const ModuleOutcome& module : modules)
        if (module.ControlTotalsDiffer()) return true;
    return false;
}

int RunRecord::Count(BatchStatus status) const {
    int count = 0;
    for (const BatchOutcome& batch : batches)
        if (batch.status == status) ++count;
    return count;
}

bool RunRecord::AllSucceeded() const {
    return !stopped && problems.isEmpty() && notTaken.isEmpty() &&
           Count(BatchStatus::Succeeded) == batches.size();
}

bool RunRecord::ControlTotalsDiffer() const {
    for (const BatchOutcome& batch : batches)
        if (batch.ControlTotalsDiffer()) return true;
    return false;
}

QString RunRecord::OutcomeText() const {
    if (stopped) return QStringLiteral("stopped");
    if (!AllSucceeded()) return QStringLiteral("completed with failures");
    return ControlTotalsDiffer() ? QStringLiteral("completed with differences") : QStringLiteral("completed");
}

// A money difference has a status of its own: every batch went through, yet
// the books differ from the ERP, and a scheduler's script must be able to
// tell that from a clean run and from a failed batch.
int RunRecord::ExitStatus() const {
    if (stopped) return StoppedExitStatus();
    if (!AllSucceeded()) return 3;
    return ControlTotalsDiffer() ? 4 : 0;
}

QString FormatMoney(double amount) {
    // English grouping whatever the user's region: the report is read by
    // tools and by people, and must not change with the machine it ran on.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(IsZeroAmount(amount) ? 0.0 : amount, 'f', 2);
}

}  // namespace tarvolaqb
