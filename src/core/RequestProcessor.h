#pragma once

#include <QString>
#include <memory>

#include "core/LinkError.h"

namespace tarvolaqb {

// How the company file is reached: on this machine, or through Reckon's
// Remote Data Sharing.
enum class ConnectionPreference { Local = 1, RemoteDataSharing = 2 };

// How long the link waits for the package's answer to one call before it
// takes the way to the package as broken ([Link] ReplyTimeoutSeconds).
inline constexpr int kDefaultReplyTimeoutSeconds = 600;

// The way to the package broke (its broker stopped, sent what is not a reply,
// or gave no answer in time): the answer to the call, if the package gave
// one, is lost, and so is the session; the connection must be opened again.
class ConnectionLost : public LinkError {
public:
    using LinkError::LinkError;
};

// The package cannot take the call now but may soon: the company file is
// busy (open elsewhere or in another mode, locked, a dialog showing, the
// package still starting). Nothing of the call was done; it may be tried again.
class ProcessorBusy : public LinkError {
public:
    using LinkError::LinkError;
};

// The request processor port: the five operations through which the
// accounting package is reached. Every failure throws LinkError with a
// readable message (ConnectionLost and ProcessorBusy for the two conditions
// the link can recover from); no caller inspects codes. Implementations: the
// Windows COM server and the sandbox company.
class RequestProcessor {
public:
    virtual ~RequestProcessor() = default;

    virtual void OpenConnection2(const QString& appID, const QString& appName,
                                 ConnectionPreference connPref) = 0;
    // Returns the session ticket passed to every later call.
    virtual QString BeginSession(const QString& qbFileName, int reqFileMode) = 0;
    // One complete qbXML request document in, one complete response document out.
    virtual QString ProcessRequest(const QString& ticket, const QString& inputRequest) = 0;
    virtual void EndSession(const QString& ticket) = 0;
    virtual void CloseConnection() = 0;
    // How the package was reached ("in this process (64-bit)", "through the
    // broker ...", "the sandbox company"); empty before it answered.
    virtual QString Route() const { return {}; }
};

}  // namespace tarvolaqb
