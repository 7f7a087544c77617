#pragma once

#include <QString>
#include <functional>

namespace tarvolaqb {

// What a hint may look up beyond the message: the ERP cost centre mapped to a
// Reckon account name (empty when none is).
struct HintContext {
    std::function<QString(const QString& accountName)> costCentreOfAccount;
};

// One sentence a bookkeeper can act on for a rejection: the package's status
// code (empty when it did not answer) and message, matched against the hint
// table kept as data (data/fix-hints.json, compiled in), with the names from
// the message filled in. Falls back to the package's own text.
QString FixHint(const QString& statusCode, const QString& message, const HintContext& context = {});

// The same for a message whose status code is not at hand (the Process page
// keeps only the message): every entry's pattern is tried whatever its codes.
QString FixHintForMessage(const QString& message, const HintContext& context = {});

}  // namespace tarvolaqb
