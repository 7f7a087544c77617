// Feeds arbitrary bytes to the memory-table loader (settings, mapping, lookup,
// batch and result files all pass through it), then saves what was loaded
// and loads it again: the second load must give the same bytes back.
#include <cstdint>
#include <cstdlib>

#include "core/LinkError.h"
#include "store/MemTable.h"

using namespace tarvolaqb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<MemColumn> columns = {
        {"InPath", MemFieldType::String, 255}, {"LastRun", MemFieldType::DateTime},
        {"Cutover", MemFieldType::Date},       {"UseClass", MemFieldType::Boolean},
        {"Amount", MemFieldType::Float},       {"Wide", MemFieldType::WideString, 20},
        {"Count", MemFieldType::Integer},      {"FINANCIALSUPPLIERS", MemFieldType::Blob},
        {"Packed", MemFieldType::BCD},         {"Id", MemFieldType::Guid},
        {"Big", MemFieldType::Largeint},       {"When", MemFieldType::Time},
    };
    MemTable table(columns);
    try {
        table.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const LinkError&) {
        return 0;
    }
    for (int row = 0; row < table.RecordCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) (void)table.ValueAt(row, column);
    }
    const QByteArray saved = table.SaveToBytes();
    MemTable again(columns);
    again.LoadFromBytes(saved);
    if (again.SaveToBytes() != saved) std::abort();
    return 0;
}
