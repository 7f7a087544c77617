#pragma once

#include <QString>
#include <QStringList>

#include "BatchBuilder.h"

namespace tarvolaqb::e2e {

// The name of each request the sandbox received ("JournalEntryAdd",
// "BillQuery" ...), in order, from its request log; a message set without a
// request (an error recovery status check) has no name and is left out.
QStringList RequestNames(const QString& logPath);

// The requests a fault-free unattended run of the batch sends, numbered from
// 1 as the fault plan counts them.
QStringList BaselineRequests(const BatchBuilder& batch);

// Every bill, vendor credit and journal entry add in the request log, as the
// package received it, one message set a line; the message set ids (new on
// every attempt) read "*".
QString PostingAddRequests(const QString& logPath);

}  // namespace tarvolaqb::e2e
