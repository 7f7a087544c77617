#pragma once

#include "engine/Operation.h"
#include "report/SetupCheckRecord.h"

namespace tarvolaqb {

// The administrator's set-up check (DOCTOR [MAIL], "Check set-up…") as an
// operation. It opens what it checks itself, as it finds it, so the link does
// not start up first; it does not wait for another link (that link is one of
// its findings), and it sends no alert of its own (DOCTOR MAIL tests it).
class DoctorCommand : public Operation {
public:
    DoctorCommand(SetupCheckRecord& record, bool sendTestMail)
        : record_(record), sendTestMail_(sendTestMail) {}

    OperationRecord& Record() override { return record_; }
    QString NotDoneWhenBusy() const override { return QStringLiteral("nothing was checked"); }
    QString LeftWhenInterrupted() const override { return QStringLiteral("Nothing was changed."); }
    bool StartsUp() const override { return false; }
    bool WaitsForFolder() const override { return false; }
    bool Alerts() const override { return false; }
    void Work(const LinkParts& parts) override;

private:
    SetupCheckRecord& record_;
    bool sendTestMail_;
};

}  // namespace tarvolaqb
