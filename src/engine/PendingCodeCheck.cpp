/*
 * Finds the cost centres, tax codes and credit terms that pending batches use but no mapping row
 * maps. Each pending batch file is opened and staged in the run store, its code uses are put
 * through the pre-flight check, and each NotMapped finding of a listed kind becomes a note for its
 * mapping page.
 */
#include "engine/PendingCodeCheck.h"

#include "core/LinkError.h"
#include "core/RunHelpers.h"
#include "engine/BatchFolder.h"
#include "engine/RunStore.h"
#include "preflight/PreflightCheck.h"
#include "settings/CodeMappings.h"
#include "settings/SettingsValues.h"

namespace tarvolaqb {

namespace {

struct CodeWords {
    CodeKind kind;
    MappingPage page;
    const char* words;
};

// Only kinds listed here give a note; a NotMapped finding of any other kind is passed over.
const CodeWords kMappedCodes[] = {
    {CodeKind::CostCentre, MappingPage::Accounts, "cost centre"},
    {CodeKind::TaxCode, MappingPage::TaxCodes, "tax code"},
    {CodeKind::Terms, MappingPage::Terms, "credit term"},
};

}  // namespace

QList<MappingNote> PendingCodesNoRowMaps(RunStore& store, const CodeMappings& mappings,
                                         CompanyListSource& lists, const SettingsValues& values) {
    QList<MappingNote> notes;
    const QString folder = WithTrailingSeparator(values.InPath);
    for (const QString& file : PendingBatchFiles(folder)) {
        const QString path = folder + file;
        QStringList modules;
        try {
            store.OpenBatch(path);
            modules = store.StageBatch(path);
        } catch (const LinkError&) {
            continue;
        }
        const QList<PreflightFinding> findings =
            CheckBatch(store.CodeUses(modules, values.Cutover), mappings, lists,
                       PreflightOptions{values.UseClass, values.PostPOCreditTax});
        for (const PreflightFinding& finding : findings) {
            // Other problems the pre-flight check finds are left to the run itself.
            if (finding.problem != FindingCode::NotMapped) continue;
            for (const CodeWords& words : kMappedCodes)
                if (words.kind == finding.kind)
                    notes.append(
                        {words.page, QStringLiteral("Pending Batch No %1 (%2) uses %3 \"%4\", which no "
                                                    "row maps: its postings will be rejected until a "
                                                    "row maps it.")
                                         .arg(BatchNumberFromFileName(file), file, QLatin1String(words.words),
                                              finding.code)});
        }
    }
    return notes;
}

}  // namespace tarvolaqb
