/*
 * Supplies the database guard every operation shares and builds the pre-flight check closure from
 * the parts' settings, mappings and store.
 */
#include "engine/LinkParts.h"

#include "core/LinkError.h"
#include "engine/RunMessages.h"
#include "engine/RunStore.h"
#include "preflight/PreflightCheck.h"
#include "settings/SettingsStore.h"

namespace tarvolaqb {

void LinkParts::RequireDatabase() const {
    if (!gateway || !store) throw LinkError(RunMessages::kDatabaseNotOpen);
}

std::function<QList<PreflightFinding>(const QStringList&)> PreflightOf(const LinkParts& parts,
                                                                       CompanyListSource& lists) {
    // Captures both by reference, so they must outlive the function; it dereferences parts.store,
    // so it is only called once the database is open.
    return [&parts, &lists](const QStringList& modules) {
        const SettingsValues& values = parts.settings.Values();
        return CheckBatch(parts.store->CodeUses(modules, values.Cutover), parts.settings.Mappings(), lists,
                          PreflightOptions{values.UseClass, values.PostPOCreditTax});
    };
}

}  // namespace tarvolaqb
