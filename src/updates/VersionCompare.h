#pragma once

#include <QString>

namespace tarvolaqb {

// Whether the offered version is later than the running one. Both are
// dot-separated numbers compared part by part (a missing part counts as 0),
// so 2021.1.1.0 is later than 2021.1.0.10. A text that is not such a version
// (empty, letters, an empty part) is never later and never earlier: false.
bool IsNewerVersion(const QString& running, const QString& offered);

}  // namespace tarvolaqb
