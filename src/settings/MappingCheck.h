#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "settings/CompanyLists.h"
#include "settings/PageRules.h"

namespace tarvolaqb {

class CodeMappings;

// A mapping row that would make postings fail, and why.
struct MappingRowProblem {
    MappingPage page = MappingPage::Accounts;
    int row = 0;     // the row in its mapping table
    QString reason;  // one or more sentences
};

// What "Check against Reckon" found on the Mapping page.
struct MappingCheckResult {
    QList<MappingRowProblem> rows;
    // ERP codes of the lookup files that no mapping row gives a Reckon code
    // and that have no row to highlight, one sentence each.
    QStringList unmappedCodes;
};

// Checks every mapping row against the company file's lists: a Reckon
// account, tax code, sales tax item, terms or (when classes are posted)
// class that does not exist or is inactive, and a row without a Reckon code.
// Judges names with the same rules as the pre-flight check of a batch.
MappingCheckResult CheckMappings(const CodeMappings& mappings, CompanyListSource& lists, bool useClass);

}  // namespace tarvolaqb
