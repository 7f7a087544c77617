/*
 * Parses fault plan text into a map from request number to Fault, and looks entries up by number.
 * Each ';'-separated entry is split on ':' into number, action and an optional message. fail, lose
 * and drop get a default message when none is given, and die takes none. Any integer action
 * becomes a Status fault whose severity comes from SeverityOf. A later entry for the same number
 * replaces an earlier one.
 */
#include "sandbox/FaultPlan.h"

#include <QStringList>

#include "core/LinkError.h"

namespace tarvolaqb::sandbox {
namespace {

// 0 and 1 are Info, 500 to 999 are Warn, and everything else is Error: 530 gives Warn, 3180 gives
// Error, and a negative code gives Error.
QString SeverityOf(int code) {
    if (code == 0 || code == 1) return QStringLiteral("Info");
    if (code >= 500 && code < 1000) return QStringLiteral("Warn");
    return QStringLiteral("Error");
}

}  // namespace

FaultPlan FaultPlan::Parse(const QString& text) {
    FaultPlan plan;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        const auto bad = [&entry]() {
            return LinkError(
                QStringLiteral(
                    "The sandbox fault plan entry \"%1\" cannot be read: write "
                    "N:fail[:message], N:CODE[:message], N:lose[:message], N:drop[:message] or N:die.")
                    .arg(entry.trimmed()));
        };
        bool numberOk = false;
        const int number = parts.value(0).trimmed().toInt(&numberOk);
        // The number must be a whole number of at least 1 and an action must follow, so "0:fail"
        // and "3" are both rejected with the entry quoted.
        if (!numberOk || number < 1 || parts.size() < 2) throw bad();
        const QString action = parts.at(1).trimmed();
        // The remaining parts are joined back with ':', so a message may hold colons: "5:3180:a:b"
        // gives the message "a:b". The message is kept untrimmed.
        const QString message =
            parts.size() > 2 ? QStringList(parts.mid(2)).join(QLatin1Char(':')) : QString();
        Fault fault;
        if (action == QLatin1String("fail") || action == QLatin1String("lose") ||
            action == QLatin1String("drop")) {
            fault.kind = action == QLatin1String("fail")   ? Fault::Kind::Fail
                         : action == QLatin1String("lose") ? Fault::Kind::LoseAnswer
                                                           : Fault::Kind::Drop;
            fault.status.message =
                message.isEmpty()
                    ? QStringLiteral("The sandbox company failed request %1 as planned.").arg(number)
                    : message;
        } else if (action == QLatin1String("die")) {
            fault.kind = Fault::Kind::Die;
        } else {
            bool codeOk = false;
            // Any action that is not a keyword must parse as an integer status code: "3180" is
            // accepted, "oops" throws.
            const int code = action.toInt(&codeOk);
            if (!codeOk) throw bad();
            fault.status = {code, SeverityOf(code),
                            message.isEmpty()
                                ? QStringLiteral("The sandbox company answered request %1 with status "
                                                 "%2 as planned.")
                                      .arg(number)
                                      .arg(code)
                                : message};
        }
        // Assigning through operator[] means "2:fail;2:die" leaves only the die fault for request
        // 2.
        plan.faults_[number] = fault;
    }
    return plan;
}

// A request number with no entry gives nullopt; a found fault is returned as a copy.
std::optional<Fault> FaultPlan::For(int requestNumber) const {
    const auto it = faults_.find(requestNumber);
    if (it == faults_.end()) return std::nullopt;
    return it->second;
}

}  // namespace tarvolaqb::sandbox
