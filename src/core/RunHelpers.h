#pragma once

#include <QString>

namespace tarvolaqb {

// The batch number of a batch file: what follows the first "_" up to the
// extension (ABC_1234.dat gives 1234; a name without "_" gives the name
// without its extension).
QString BatchNumberFromFileName(const QString& fileName);
// What precedes the first "_"; empty when there is none.
QString BatchPrefixFromFileName(const QString& fileName);

}  // namespace tarvolaqb
