/*
 * Builds the memory table a batch file is loaded into, and splits a loaded one into named table
 * streams. One static column list is built once from the module catalogue. BatchTableNames,
 * MakeBatchTableSet and BatchTables all walk that same list, so names, column layout and output
 * order always agree. ReadBatchFile chains them: it makes the empty set, loads the file into it,
 * then takes each column's value from the first record.
 */
#include "store/BatchTableSet.h"

namespace tarvolaqb {

namespace {

struct BatchColumn {
    QString name;
    MemFieldType type;
};

// The loader's order: the vendor module, the other modules in catalogue
// order, then CREDITTERMS, which is staged but is no module.
const std::vector<BatchColumn>& BatchColumns() {
    // Built on first use and kept for the process. The two passes over Modules() put vendor
    // modules ahead of the others without reordering the catalogue.
    static const std::vector<BatchColumn> columns = [] {
        std::vector<BatchColumn> list;
        const auto add = [&list](const ModuleInfo& module) {
            list.push_back({QString::fromLatin1(module.tableName), ModuleColumnType(module)});
        };
        for (const ModuleInfo& module : Modules())
            if (module.kind == PostingKind::Vendor) add(module);
        for (const ModuleInfo& module : Modules())
            if (module.kind != PostingKind::Vendor) add(module);
        list.push_back({QStringLiteral("CREDITTERMS"), MemFieldType::Blob});
        return list;
    }();
    return columns;
}

}  // namespace

MemFieldType ModuleColumnType(const ModuleInfo& module) {
    return module.fileColumn == FileColumn::Memo ? MemFieldType::Memo : MemFieldType::Blob;
}

const QStringList& BatchTableNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const BatchColumn& column : BatchColumns()) list << column.name;
        return list;
    }();
    return names;
}

MemTable MakeBatchTableSet() {
    MemTable table;
    for (const BatchColumn& column : BatchColumns()) table.AddColumn(column.name, column.type);
    return table;
}

std::vector<BatchTable> BatchTables(const MemTable& batchSet) {
    std::vector<BatchTable> tables;
    for (const QString& name : BatchTableNames()) {
        const int column = batchSet.ColumnIndex(name);
        QByteArray stream;
        // A column the set lacks, a set with no records, or an absent value in the first record
        // each gives an empty stream rather than an error.
        if (column >= 0 && !batchSet.IsEmpty()) stream = batchSet.RawAt(0, column).value_or(QByteArray());
        tables.push_back({name, stream});
    }
    return tables;
}

std::vector<BatchTable> ReadBatchFile(const QString& path) {
    MemTable batchSet = MakeBatchTableSet();
    batchSet.LoadFromBinaryFile(path);
    return BatchTables(batchSet);
}

}  // namespace tarvolaqb
