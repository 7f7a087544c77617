#pragma once

#include <QStringList>

namespace tarvolaqb {

// `tarvolaqb DOCTOR [MAIL]`: the administrator's set-up check without a
// window. Changes nothing; writes Background_Logs/DDMMYYYY_HHMM_doctor.log
// and its report (_doctor.html, .json) beside it. MAIL also sends one test
// message to the alert's addresses. Exit status 0 when every check passed or
// does not apply here, 3 when any warned or failed, 1 when the check could
// not run. Another link at work in the folder is not waited for: its row
// fails and the checks that need the folder wait for another time.
bool IsDoctorCommand(const QStringList& arguments);
int RunDoctorCommand(int argc, char** argv);

}  // namespace tarvolaqb
