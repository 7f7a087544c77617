#pragma once

#include <QString>

#include "sandbox/CompanyFile.h"
#include "sandbox/QbxmlStatus.h"

namespace tarvolaqb::sandbox {

// Answers one qbXML request document against a company file, as the package
// does: a document it cannot parse, or one that breaks the schema, throws
// LinkError(ParseErrorMessage()); otherwise every request in it gets a
// response element with its status, and each accepted change is committed
// before the answer is returned. Error recovery (newMessageSetID,
// oldMessageSetID, ClearAllMessageSets) keeps the last message set of
// `application`; see docs/sandbox.md.
QString AnswerRequest(CompanyFile& file, const QString& requestText, const QString& application = {});

// The response the package would give had every request in the document
// come back with `status` (used by the fault plan); parse errors as above.
QString AnswerWithStatus(const QString& requestText, const Status& status);

}  // namespace tarvolaqb::sandbox
