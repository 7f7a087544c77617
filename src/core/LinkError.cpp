/*
 * A LinkError yields its own message and a RunStopped yields nothing. Any other exception yields
 * its what() text.
 */
#include "core/LinkError.h"

namespace tarvolaqb {

QString ErrorText(const std::exception& error) {
    if (const auto* linkError = dynamic_cast<const LinkError*>(&error)) return linkError->message();
    if (dynamic_cast<const RunStopped*>(&error)) return {};
    return QString::fromLocal8Bit(error.what());
}

}  // namespace tarvolaqb
