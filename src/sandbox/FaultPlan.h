#pragma once

#include <QString>
#include <map>
#include <optional>

#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

// What the sandbox does to one request instead of answering it normally.
struct Fault {
    bool failProcessRequest = false;  // ProcessRequest throws `message`
    Status status;                    // otherwise: every response carries this status
};

// A plan of faults by request number (1 = the first ProcessRequest call of the
// processor), written "N:fail[:message]" or "N:CODE[:message]", entries
// separated by ";". Example: "2:fail;5:3180:Transaction not in balance."
class FaultPlan {
public:
    FaultPlan() = default;
    // Throws LinkError naming the entry that cannot be read.
    static FaultPlan Parse(const QString& text);

    std::optional<Fault> For(int requestNumber) const;
    bool IsEmpty() const { return faults_.empty(); }

private:
    std::map<int, Fault> faults_;
};

}  // namespace tarvolaqb::sandbox
