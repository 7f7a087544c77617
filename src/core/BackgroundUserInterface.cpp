/*
 * Each message becomes a background log line, with its background line preferred over its text;
 * each question is answered No.
 */
#include "core/BackgroundUserInterface.h"

namespace tarvolaqb {

void BackgroundUserInterface::ShowMessage(const UserMessage& message) {
    log_.append(message.backgroundLine.isEmpty() ? message.text : message.backgroundLine);
}

bool BackgroundUserInterface::AskYesNo(const QString&, const QString& backgroundLine) {
    if (!backgroundLine.isEmpty()) log_.append(backgroundLine);
    return false;
}

}  // namespace tarvolaqb
