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

// A sentence about one mapping page that no row can show.
struct MappingNote {
    MappingPage page = MappingPage::Accounts;
    QString text;
};

// What "Check against Reckon" found on the Mapping page.
struct MappingCheckResult {
    QList<MappingRowProblem> rows;
    // The company-file lists that could not be read, on the page whose rows
    // name their elements.
    QList<MappingNote> notes;
};

// Checks every mapping row against the company file's lists: a Reckon
// account, tax code, sales tax item, terms or (when classes are posted)
// class that does not exist or is inactive, and a row without a Reckon code.
// Judges names with the same rules as the pre-flight check of a batch.
MappingCheckResult CheckMappings(const CodeMappings& mappings, CompanyListSource& lists, bool useClass);

// The codes of a page's ERP lookup file that no row of its mapping names,
// one sentence each; it needs no company file, so it follows every change of
// the mapping.
QStringList UnmappedLookupCodes(const CodeMappings& mappings, MappingPage page);

}  // namespace tarvolaqb
