/*
 * Builds every part of the gateway around one request channel and sends each posting call to the
 * part that handles it.
 */
#include "gateway/Gateway.h"

#include "core/ModuleCatalogue.h"

namespace tarvolaqb {

// Members are built in declaration order; channel_ comes first, so it already exists when the
// others take references to it.
Gateway::Gateway(UserInterface& ui, GatewayMode mode, const QString& programFolder,
                 const MappingLookups& mappings, CompanySession::Pause pause)
    : channel_(ui, mode),
      lists_(channel_, programFolder),
      session_(channel_, lists_, std::move(pause)),
      vendors_(channel_, lists_),
      bills_(channel_, mappings, programFolder),
      journals_(channel_, mappings, programFolder),
      recovery_(channel_) {}

void Gateway::SetPostingOptions(const PostingOptions& options) {
    bills_.SetOptions(options);
    journals_.SetOptions(options);
}

PostResult Gateway::PostRecord(const QString& table, const StagedRow& currentRow) {
    // Only vendor modules use the current row; every other module sends the journal already built,
    // and currentRow is not used.
    if (ModulePostingKind(table) == PostingKind::Vendor)
        return vendors_.PostSupplier(SupplierRecord::FromRow(currentRow));
    return journals_.SendJournal();
}

}  // namespace tarvolaqb
