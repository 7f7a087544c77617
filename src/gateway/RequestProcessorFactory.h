#pragma once

#include <QString>
#include <memory>

#include "core/RequestProcessor.h"

namespace tarvolaqb {

// True for a Reckon company file (".qbw", any letter case), which only the
// real request processor can open.
bool IsReckonCompanyFile(const QString& companyFile);

// The request processor for the company file setting: a Reckon company file
// goes to the COM server (on Windows; elsewhere only through a broker named by
// TARVOLAQB_RP_BROKER, else a clear error), anything else to the sandbox
// company. A broker silent for replyTimeoutSeconds is given up as lost.
std::unique_ptr<RequestProcessor> CreateRequestProcessor(
    const QString& companyFile, int replyTimeoutSeconds = kDefaultReplyTimeoutSeconds);

}  // namespace tarvolaqb
