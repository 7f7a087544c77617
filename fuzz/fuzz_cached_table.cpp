// Feeds arbitrary bytes to the cached table stream reader and decodes every
// value of whatever it accepts.
#include <cstdint>

#include "core/LinkError.h"
#include "store/BatchTableSet.h"
#include "store/CachedTable.h"

using namespace tarvolaqb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const CachedTable table = CachedTable::Read(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), kBatchLoaderName);
        for (int row = 0; row < table.RowCount(); ++row) {
            for (int column = 0; column < static_cast<int>(table.Columns().size()); ++column) {
                (void)table.Value(row, column).ToVariant();
            }
        }
    } catch (const LinkError&) {
    }
    return 0;
}
