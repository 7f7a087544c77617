#pragma once

#include <QString>
#include <optional>

#include "sandbox/CompanyFile.h"

namespace tarvolaqb::sandbox {

// The package's error recovery: for each application it keeps the last
// message set that asked for it (newMessageSetID) with the responses given,
// in the company file, so that an application that lost an answer can ask
// for it (oldMessageSetID) instead of sending again.
struct StoredMessageSet {
    QString id;
    QString responses;  // the response elements, serialised in order
};

// The longest message set id the package takes.
inline constexpr int kMaxMessageSetIdLength = 23;
// oldMessageSetID asking to forget every stored set of the application.
inline constexpr const char* kClearAllMessageSets = "ClearAllMessageSets";
// messageSetStatusCode of a status check whose set is not (or no longer)
// stored. The sandbox's own choice of code; callers treat any code but 0 as
// "not held".
inline constexpr int kMessageSetNotHeld = 9002;

// Runs inside the caller's transaction: the set replaces the application's last one.
void StoreMessageSet(CompanyFile& file, const QString& application, const StoredMessageSet& set);
std::optional<StoredMessageSet> LastMessageSet(CompanyFile& file, const QString& application);
void ClearMessageSets(CompanyFile& file, const QString& application);

}  // namespace tarvolaqb::sandbox
