#pragma once

#include <QtGlobal>

namespace tarvolaqb {

// Whether a process of this id runs on this machine now.
bool ProcessAlive(qint64 pid);

}  // namespace tarvolaqb
