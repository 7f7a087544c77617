#pragma once

#include <QString>

namespace tarvolaqb {

// Whether two company file settings name the same file: the same file on
// disk where both exist, else the same cleaned path (letter case ignored on
// Windows, whose file names ignore it).
bool SameCompanyFile(const QString& a, const QString& b);

}  // namespace tarvolaqb
