#pragma once

// The Windows request processor, reached by late binding through IDispatch.
// This file is free of Qt so that it compiles with the MinGW cross compiler on
// any machine; ComRequestProcessor adapts it to the request processor port.

#include <stdexcept>
#include <string>

struct IDispatch;

namespace tarvolaqb::com {

// A failed COM call: the server's own text where it gave one (the message
// the user sees), else what failed and the system's text; and the HRESULT.
class DispatchError : public std::runtime_error {
public:
    DispatchError(const std::string& utf8Message, long hresult)
        : std::runtime_error(utf8Message), hresult_(hresult) {}
    long hresult() const { return hresult_; }

private:
    long hresult_;
};

// Class RequestProcessor2, created on first use by its class id.
class RequestProcessorClient {
public:
    RequestProcessorClient();
    ~RequestProcessorClient();
    RequestProcessorClient(const RequestProcessorClient&) = delete;
    RequestProcessorClient& operator=(const RequestProcessorClient&) = delete;

    void OpenConnection2(const std::wstring& appID, const std::wstring& appName, int connPref);
    std::wstring BeginSession(const std::wstring& qbFileName, int reqFileMode);
    std::wstring ProcessRequest(const std::wstring& ticket, const std::wstring& inputRequest);
    void EndSession(const std::wstring& ticket);
    void CloseConnection();

private:
    IDispatch* Server();

    IDispatch* server_ = nullptr;
    bool comInitialised_ = false;
};

}  // namespace tarvolaqb::com
