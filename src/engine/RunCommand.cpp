/*
 * Posts the pending batches. It copies the settings into the gateway's posting options and the run
 * record. It then wires RunHooks, whose lambdas read settings and the gateway each time they are
 * called, and hands them to BatchRun, whose outcome is kept in completed_. The lambdas capture
 * locals by reference and are valid only while Work runs, which covers the whole ProcessBatches
 * call.
 */
#include "engine/RunCommand.h"

#include <optional>

#include "engine/BatchRun.h"
#include "engine/PostingFlows.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/Gateway.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

namespace {

// Every cost centre mapped to the account, for hints that name it.
QString CostCentreOfAccount(const SettingsStore& settings, const QString& accountName) {
    // Every Accounts row whose QBCode equals the account, ignoring case, adds its TarvolaCode. Two
    // such rows give "A1, B2", and none gives an empty string.
    const TextTable& accounts = settings.Mappings().Accounts();
    QStringList codes;
    for (int row = 0; row < accounts.RowCount(); ++row)
        if (accounts.Value(row, QStringLiteral("QBCode")).compare(accountName, Qt::CaseInsensitive) == 0)
            codes.append(accounts.Value(row, QStringLiteral("TarvolaCode")));
    return codes.join(QStringLiteral(", "));
}

}  // namespace

void RunCommand::Work(const LinkParts& parts) {
    SettingsStore& settings = parts.settings;
    Gateway& gateway = *parts.gateway;
    const SettingsValues& values = settings.Values();
    // Options are set before any batch is processed, so every posting of the run uses them.
    gateway.SetPostingOptions({values.UseClass, values.PostPOCreditTax});
    record_.companyFile = values.CompanyFile;
    record_.cutover = values.Cutover;
    record_.pendingFolder = values.InPath;
    record_.processedFolder = values.OutPath;
    record_.postCreditTax = values.PostPOCreditTax;
    RunHooks hooks;
    // These re-read the settings on each call rather than keeping the values copied above.
    hooks.inPath = [&settings] { return settings.Values().InPath; };
    hooks.outPath = [&settings] { return settings.Values().OutPath; };
    hooks.cutover = [&settings] { return settings.Values().Cutover; };
    hooks.taxCodesMapped = [&settings] { return settings.Mappings().TaxCodesComplete(); };
    hooks.termsMapped = [&settings] { return settings.Mappings().TermsComplete(); };
    hooks.checkLinkCustomer = [&gateway] { return gateway.Session().CheckLinkCustomer(); };
    // The recorded ids are loaded into the gateway first, and the sets returned are the gateway's
    // after loading.
    hooks.loadExistingIds = [&gateway](const RecordedIds& recorded) {
        gateway.Bills().LoadExistingBillIDs(recorded.billIds);
        gateway.Journals().LoadExistingJournalIDs(recorded.journalIds);
        return ExistingIds{gateway.Bills().ExistingBillIds(), gateway.Journals().ExistingJournalIds()};
    };
    hooks.showPendingCount = [&settings] { settings.ShowPendingCount(); };
    hooks.stampLastRun = [&settings, &parts] { settings.StampLastRun(parts.clock()); };
    hooks.costCentreOfAccount = [&settings](const QString& account) {
        return CostCentreOfAccount(settings, account);
    };
    // Read once per run, whatever the number of batches.
    CompanyListQueries lists(gateway.Channel());
    // The company lists object lives on the stack of Work; the preflight hook must not be used
    // after Work returns.
    hooks.preflight = PreflightOf(parts, lists);
    hooks.holdBatchesWithProblems = settings.Options().HoldBatchesWithProblems;
    std::optional<PostingFlows> flows;
    // Without a staging store no PostingFlows is made and BatchRun gets a null pointer.
    if (parts.store) flows.emplace(*parts.store, gateway, settings.Mappings(), parts.ui, parts.programFolder);
    BatchRun run(parts.store, flows ? &*flows : nullptr, parts.ui, std::move(hooks), parts.log, parts.clock,
                 &record_);
    // completed_ keeps what ProcessBatches reports.
    completed_ = run.ProcessBatches();
}

}  // namespace tarvolaqb
