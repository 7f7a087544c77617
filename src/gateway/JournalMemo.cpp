/*
 * Builds a journal line's memo from the catalogue entry of the row's table. Tables with no entry
 * keep the current text, and so do tables with no memo label, unless they are bills or vendor
 * credits.
 */
#include "core/ModuleCatalogue.h"
#include "gateway/JournalPosting.h"

namespace tarvolaqb {

QString BuildJournalMemo(const QString& table, const QString& batchNumber, const StagedRow& row,
                         const QString& current) {
    const ModuleInfo* module = FindModule(table);
    if (!module) return current;
    const QString key = row.Text(QLatin1String(module->keyField));
    if (module->kind == PostingKind::BillOrVendorCredit)
        return row.Text(QLatin1String(module->nameField)) + QStringLiteral(" - ") + key;
    if (!module->memo.label) return current;
    QString memo = QLatin1String(module->memo.label) + key;
    if (module->nameField)
        memo += QStringLiteral(" (") + row.Text(QLatin1String(module->nameField)) + QLatin1Char(')');
    // For example, label "Invoice ", key 42, name Acme, kind Sales and batch 7 give "Invoice 42
    // (Acme) Sales Batch No: 7 ", trailing space included.
    return memo + QLatin1Char(' ') + QLatin1String(module->memo.kind) + QStringLiteral(" Batch No: ") +
           batchNumber + QLatin1Char(' ');
}

}  // namespace tarvolaqb
