#pragma once

#include <QString>
#include <memory>

namespace tarvolaqb {

// How the company file is reached: on this machine, or through Reckon's
// Remote Data Sharing.
enum class ConnectionPreference { Local = 1, RemoteDataSharing = 2 };

// The request processor port: the five operations through which the
// accounting package is reached. Every failure throws LinkError with a
// readable message; no caller inspects codes. Implementations: the Windows COM
// server and the sandbox company.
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
};

}  // namespace tarvolaqb
