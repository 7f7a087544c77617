#pragma once

#include <QString>
#include <map>
#include <optional>

#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

// The exit status of a process whose sandbox died after committing a request.
inline constexpr int kDiedAfterCommitExitCode = 86;

// What the sandbox does to one request instead of answering it normally.
struct Fault {
    enum class Kind {
        Fail,        // "fail": ProcessRequest throws the message; nothing runs
        Status,      // "CODE": every response carries the status; nothing runs
        LoseAnswer,  // "lose": the request runs and commits, then ProcessRequest throws the message
        Die,         // "die": the request runs and commits, then the process ends at once
        Drop,        // "drop": the request runs and commits, then the connection breaks
    };
    Kind kind = Kind::Status;
    Status status;  // the message of Fail and LoseAnswer; the status of Status
};

// A plan of faults by request number (1 = the first ProcessRequest call of the
// processor), written "N:fail[:message]", "N:CODE[:message]",
// "N:lose[:message]", "N:drop[:message]" or "N:die", entries separated by
// ";". Example:
// "2:fail;5:3180:Transaction not in balance.;7:die"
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
