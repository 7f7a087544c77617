#pragma once

#include <QList>

#include "settings/MappingCheck.h"

namespace tarvolaqb {

class CodeMappings;
class CompanyListSource;
class RunStore;
struct SettingsValues;

// The codes the pending batches use that no mapping row maps (cost centres,
// tax codes, terms), one note each on the mapping page that would map it:
// "Check against Reckon" names them, so a row deleted while a batch still
// needs it is found before the run. Each pending batch is staged for it, as
// the pre-flight check of a run stages it; a file that cannot be read is left
// to the run to report.
QList<MappingNote> PendingCodesNoRowMaps(RunStore& store, const CodeMappings& mappings,
                                         CompanyListSource& lists, const SettingsValues& values);

}  // namespace tarvolaqb
