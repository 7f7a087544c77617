#include "engine/DoctorCommand.h"

#include "engine/FolderLock.h"
#include "engine/setup/SetupChecks.h"

namespace tarvolaqb {

void DoctorCommand::Work(const LinkParts& parts) {
    // Another link at work is named by the checks, and what needs the
    // database or the company file waits for another time.
    const SetupCheckRequest request{parts.programFolder, FolderLock::OtherHolder(parts.programFolder),
                                    sendTestMail_};
    RunSetupChecks(request, parts.ui, record_);
}

}  // namespace tarvolaqb
