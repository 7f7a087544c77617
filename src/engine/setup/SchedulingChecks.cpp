// The scheduled task that runs the link at night.
#include "engine/setup/SetupCheckSteps.h"

namespace tarvolaqb {

// The scene is unused; the row depends only on the platform the program was built for.
void CheckScheduling(SetupScene&, SetupCheckRecord& record) {
#ifdef Q_OS_WIN
    // On Windows the task is not read, so this row is always a warning that carries the steps to
    // check by hand.
    record.Add(QStringLiteral("Scheduled task"), SetupOutcome::Warning,
               QStringLiteral("the set-up check does not read the Task Scheduler yet"),
               QStringLiteral("In Task Scheduler check that the task runs tarvolaqb BACKGROUND from this "
                              "folder, as the user who may use Reckon and stays logged on (\"Run only when "
                              "user is logged on\"): Reckon's request processor needs that user's session."));
#else
    record.Add(QStringLiteral("Scheduled task"), SetupOutcome::NotApplicable,
               QStringLiteral("there is no Windows Task Scheduler on this system; a cron entry or timer runs "
                              "tarvolaqb BACKGROUND here"));
#endif
}

}  // namespace tarvolaqb
