#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "store/firebird/SqlRows.h"
#include "store/staging/PostingKey.h"

namespace tarvolaqb {

// The rows of a whole journal module's grouped query, found per posting as
// the per-posting query's where lines select them: by the key, the date and,
// where the module posts per tax code, the tax code; texts equal when they
// differ in trailing blanks only, as the engine compares them. A row whose
// key, date or tax code is null belongs to no posting (no comparison with a
// null is true). The rows of a posting keep the query's order: the engine
// sorts every group by the same grouped columns with or without the where
// lines, so a module read once answers every posting's query.
class PostingRowIndex {
public:
    PostingRowIndex() = default;
    PostingRowIndex(const QString& table, SqlRows rows);

    const SqlRows& Rows() const { return rows_; }
    // The positions of the posting's rows in Rows(), in order.
    QList<qsizetype> RowsOf(const PostingKey& key) const;

private:
    QString Identity(const PostingKey& key) const;

    SqlRows rows_;
    bool perTaxCode_ = false;
    QHash<QString, QList<qsizetype>> byPosting_;
};

}  // namespace tarvolaqb
