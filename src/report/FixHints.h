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

// For a posting found already in the company file: nothing needs doing.
QString AlreadyPostedHint();

}  // namespace tarvolaqb
