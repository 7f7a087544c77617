#pragma once

// The framed request and reply protocol through which the link reaches a
// request processor it cannot load into its own process: the 32-bit broker on
// its standard input and output, and the test processor's relay to the
// sandbox. Free of Qt so that the Windows broker and the test processor build
// with the MinGW cross compilers alone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvolaqb::com {

// One message: a list of UTF-8 texts. On the wire the number of texts, then
// per text its length in bytes and the bytes; numbers are 32-bit
// little-endian. A request is {operation, arguments...} with numbers as
// decimal text; a reply is {"ok", result} or {"error", message, HRESULT}.
using Frame = std::vector<std::string>;

constexpr std::uint32_t kClassNotRegistered = 0x80040154;  // REGDB_E_CLASSNOTREG
constexpr std::uint32_t kRegistryReadFailed = 0x80040150;  // REGDB_E_READREGDB
constexpr std::uint32_t kRegistryKeyMissing = 0x80040152;  // REGDB_E_KEYMISSING
constexpr std::uint32_t kClassNotAvailable = 0x80040111;   // CLASS_E_CLASSNOTAVAILABLE
constexpr std::uint32_t kUnspecifiedFailure = 0x80004005;  // E_FAIL
constexpr std::uint32_t kOutOfMemory = 0x8007000E;         // E_OUTOFMEMORY

// The most bytes one frame's texts may hold together. A frame carries one
// request or response document; a header announcing more is a stream out of
// step (or a peer to be wary of), refused before anything is buffered for it.
constexpr std::uint64_t kMaxFrameBytes = 64ull * 1024 * 1024;

// Whether an HRESULT says that this route cannot create the request
// processor's class at all (not registered for its bitness, or registered only
// in the other registry view), so the next route may still reach it.
bool CannotCreateClass(std::uint32_t hresult);

// Whether an HRESULT says that the company file is busy for now (open
// elsewhere or in another mode, locked, a dialog showing, the package still
// starting): the call may succeed when tried again later.
bool CompanyFileBusy(std::uint32_t hresult);

// Whether an HRESULT says that the server behind the request processor went
// away during the call (the package ended or its connection broke): the
// call's outcome is unknown and the session is gone.
bool ServerDisconnected(std::uint32_t hresult);

// Bytes that are not a frame of this protocol.
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed operation of the request processor: its message and HRESULT.
class OperationError : public std::runtime_error {
public:
    OperationError(const std::string& message, std::uint32_t hresult)
        : std::runtime_error(message), hresult_(hresult) {}
    std::uint32_t hresult() const { return hresult_; }

private:
    std::uint32_t hresult_;
};

std::string EncodeFrame(const Frame& frame);

// Collects bytes as they arrive and hands out whole frames.
class FrameDecoder {
public:
    void Feed(const char* data, std::size_t size) { buffer_.append(data, size); }
    // The next whole frame, or nothing while it is incomplete. Throws
    // ProtocolError for sizes no frame of this protocol has: more than 16
    // texts, or more than kMaxFrameBytes in all.
    std::optional<Frame> Take();

private:
    std::string buffer_;
};

// The five operations of the request processor, text as UTF-8; failures throw
// OperationError.
class ProcessorOperations {
public:
    virtual ~ProcessorOperations() = default;
    virtual void OpenConnection2(const std::string& appID, const std::string& appName, int connPref) = 0;
    virtual std::string BeginSession(const std::string& qbFileName, int reqFileMode) = 0;
    virtual std::string ProcessRequest(const std::string& ticket, const std::string& inputRequest) = 0;
    virtual void EndSession(const std::string& ticket) = 0;
    virtual void CloseConnection() = 0;
};

// The server side: runs one request frame on the operations and gives the
// reply frame; a failure becomes an error reply, never an exception.
Frame AnswerFrame(const Frame& request, ProcessorOperations& operations);

// The client side: the result text of a reply frame. Throws OperationError for
// an error reply and ProtocolError for anything else that is not a reply.
std::string ReplyResult(const Frame& reply);

// The client side of the five operations over any exchange of frames.
class FrameClient : public ProcessorOperations {
public:
    using Exchange = std::function<Frame(const Frame& request)>;
    explicit FrameClient(Exchange exchange) : exchange_(std::move(exchange)) {}

    void OpenConnection2(const std::string& appID, const std::string& appName, int connPref) override;
    std::string BeginSession(const std::string& qbFileName, int reqFileMode) override;
    std::string ProcessRequest(const std::string& ticket, const std::string& inputRequest) override;
    void EndSession(const std::string& ticket) override;
    void CloseConnection() override;

private:
    std::string Call(const Frame& request) { return ReplyResult(exchange_(request)); }
    Exchange exchange_;
};

// One way to the request processor: in this process, or a broker process.
class ProcessorRoute {
public:
    virtual ~ProcessorRoute() = default;
    // The reply to one request frame; a route that loses its way to the server
    // throws (the link's routes throw LinkError).
    virtual Frame Exchange(const Frame& request) = 0;
    // Drops the server this route holds, so the next exchange reaches a new
    // one (after the package itself went away).
    virtual void Reset() {}
    // How this route reaches the server, for the set-up check.
    virtual std::string Describe() const { return "a route to the request processor"; }
};

}  // namespace tarvolaqb::com
