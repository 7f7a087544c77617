/*
 * Runs the reconciliation as an operation. CheckRequest settles the range, reading the arguments
 * only when none was given. Work then fills the record's company file and range and hands
 * everything to Reconcile.
 */
#include "engine/ReconcileCommand.h"

#include "core/LinkError.h"
#include "engine/RunStore.h"
#include "gateway/Gateway.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

void ReconcileCommand::CheckRequest(const LinkParts& parts) {
    if (range_) return;
    QString problem;
    range_ = ReconcileRangeFromArguments(arguments_, parts.clock().date(), QLocale(), problem);
    // An unreadable or reversed range stops the request with the reason
    // ReconcileRangeFromArguments gave.
    if (!range_) throw LinkError(problem);
}

void ReconcileCommand::Work(const LinkParts& parts) {
    record_.companyFile = parts.settings.Values().CompanyFile;
    record_.from = range_->from;
    record_.to = range_->to;
    parts.RequireDatabase();
    // range_ is dereferenced here, so CheckRequest must have run first.
    Reconcile(parts.store->Remembered(), parts.gateway->Channel(), *range_, record_, parts.ReportsFolder());
}

}  // namespace tarvolaqb
