#pragma once

#include "updates/Launcher.h"

namespace tarvolaqb {

// The desktop's "open": web addresses and documents go to their associated
// application, programs are started with their parameters (never through a
// command shell).
class DesktopLauncher : public ShellLauncher {
public:
    int Open(const QString& file, const QString& parameters) override;
};

}  // namespace tarvolaqb
