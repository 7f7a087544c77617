#include "store/BatchTableSet.h"

namespace tarvolaqb {

namespace {

struct BatchColumn {
    const char* name;
    MemFieldType type;
};

constexpr BatchColumn kBatchColumns[] = {
    {"FINANCIALSUPPLIERS", MemFieldType::Blob},        {"FINANCIALAPPLYDEPOSIT", MemFieldType::Memo},
    {"FINANCIALAPPLYPAYMENT", MemFieldType::Memo},     {"FINANCIALASSYISSUES", MemFieldType::Blob},
    {"FINANCIALASSYRECEIPTS", MemFieldType::Blob},     {"FINANCIALASSYWIPVAR", MemFieldType::Blob},
    {"FINANCIALBANKDEPOSITS", MemFieldType::Memo},     {"FINANCIALCUSTDEPOSIT", MemFieldType::Blob},
    {"FINANCIALCUSTPAYMENT", MemFieldType::Memo},      {"FINANCIALINVENTORY", MemFieldType::Blob},
    {"FINANCIALJOBISSUES", MemFieldType::Blob},        {"FINANCIALJOBWIPVAR", MemFieldType::Blob},
    {"FINANCIALPURCHASEINVOICES", MemFieldType::Blob}, {"FINANCIALPURCHASERECEIPTS", MemFieldType::Blob},
    {"FINANCIALPURCHASEVAR", MemFieldType::Blob},      {"FINANCIALSALESCOSTS", MemFieldType::Blob},
    {"FINANCIALSALESFREIGHT", MemFieldType::Blob},     {"FINANCIALSALESINVOICES", MemFieldType::Blob},
    {"FINANCIALSALESISSUES", MemFieldType::Blob},      {"CREDITTERMS", MemFieldType::Blob},
};

}  // namespace

const QStringList& BatchTableNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const BatchColumn& column : kBatchColumns) list << QString::fromLatin1(column.name);
        return list;
    }();
    return names;
}

MemTable MakeBatchTableSet() {
    MemTable table;
    for (const BatchColumn& column : kBatchColumns) table.AddColumn(QString::fromLatin1(column.name), column.type);
    return table;
}

std::vector<BatchTable> BatchTables(const MemTable& batchSet) {
    std::vector<BatchTable> tables;
    for (const QString& name : BatchTableNames()) {
        const int column = batchSet.ColumnIndex(name);
        QByteArray stream;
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
