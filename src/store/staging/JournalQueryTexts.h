#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The SQL texts that turn a module's staged rows into the lines of its
// postings, built from the module's catalogue entry. A select text ends with
// "from " and the table name; a grouping text begins with a blank and is
// used as its own line after the where lines (empty for suppliers). A name
// that is not a module gives empty text; letter case is ignored.
QString DebitLinesSelect(const QString& sTableName);
QString DebitLinesGrouping(const QString& sTableName);
QString CreditLinesSelect(const QString& sTableName);
QString CreditLinesGrouping(const QString& sTableName);
// "select sum(SYSUNIQUEID) as TVLRECID from " + table; empty for suppliers.
QString PostingIdSelect(const QString& sTableName);
// A journal module's posting ids, one per debit group, with the grouped
// columns; grouped by DebitLinesGrouping. Empty for other kinds.
QString PostingIdsOfModuleSelect(const QString& sTableName);

// The where lines that select one posting: the key field (:FLT), the
// transaction date (:TRANSDATE, not for suppliers nor when keyOnly) and the
// tax code (:TAXCODE, only where each tax code is a posting of its own, not
// when keyOnly).
QStringList PostingWhereLines(const QString& sTableName, bool keyOnly = false);

}  // namespace tarvolaqb
