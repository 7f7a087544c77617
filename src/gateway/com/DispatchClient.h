#pragma once

// The Windows request processor, reached by late binding through IDispatch.
// This file is free of Qt so that it compiles with the MinGW cross compiler on
// any machine; ComRequestProcessor adapts it to the request processor port.

#include <stdexcept>
#include <string>

struct IDispatch;

namespace tarvolaqb::com {

// A failed COM call: the HRESULT and, where the server gave one, its own text.
class DispatchError : public std::runtime_error {
public:
    explicit DispatchError(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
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
