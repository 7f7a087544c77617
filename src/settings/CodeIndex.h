#pragma once

#include <QHash>
#include <QString>

namespace tarvolaqb {

// Answers "which row holds this code" in constant time. Codes compare without
// regard to letter case and the first row added for a code keeps it, which is
// what a walk of the table from its first row would find.
class CodeIndex {
public:
    void Clear() { rows_.clear(); }
    void Reserve(qsizetype count) { rows_.reserve(count); }
    // Adds a row; a code already present keeps its earlier row.
    void Add(const QString& code, int row) {
        const QString key = Key(code);
        if (!rows_.contains(key)) rows_.insert(key, row);
    }
    // The first row holding the code, or -1.
    int Find(const QString& code) const { return rows_.value(Key(code), -1); }

    static QString Key(const QString& code) { return code.toCaseFolded(); }

private:
    QHash<QString, int> rows_;
};

}  // namespace tarvolaqb
