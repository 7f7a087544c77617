/*
 * Sets up and runs the dry run: the record gets the company file and the Pending folder, then a
 * CheckRun, fed hooks that read the settings at each call, fills that same record with each
 * batch's verdict.
 */
#include "engine/CheckCommand.h"

#include "engine/CheckRun.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/Gateway.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

void CheckCommand::Work(const LinkParts& parts) {
    SettingsStore& settings = parts.settings;
    record_.companyFile = settings.Values().CompanyFile;
    record_.pendingFolder = settings.Values().InPath;
    CompanyListQueries lists(parts.gateway->Channel());
    CheckHooks hooks;
    hooks.inPath = [&settings] { return settings.Values().InPath; };
    hooks.taxCodesMapped = [&settings] { return settings.Mappings().TaxCodesComplete(); };
    hooks.termsMapped = [&settings] { return settings.Mappings().TermsComplete(); };
    hooks.preflight = PreflightOf(parts, lists);
    CheckRun(parts.store, parts.ui, std::move(hooks), parts.log, parts.clock, record_).CheckBatches();
}

}  // namespace tarvolaqb
