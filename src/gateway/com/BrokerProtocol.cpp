/*
 * Encodes and decodes the length-prefixed frames of the broker protocol and maps them onto the
 * request processor's five operations on both sides. FrameClient turns each call into a request
 * frame of texts, passes it through its exchange function and reads the reply with ReplyResult.
 * The server side runs the same frame through AnswerFrame, which calls a ProcessorOperations and
 * packs its result or failure into a reply frame. Numbers travel as decimal text and HRESULTs as
 * hexadecimal text, so Integer and HresultText on one side must match the parsing on the other.
 */
#include "gateway/com/BrokerProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace tarvolaqb::com {
namespace {

// The largest frame built here, OpenConnection2's request, has four texts.
constexpr std::uint32_t kMaxTexts = 16;

// Writes the low byte first: 258 becomes the bytes 02 01 00 00.
void PutNumber(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Shifts the four bytes in from the highest down, so 02 01 00 00 gives 258 again; the caller must
// make sure four bytes exist from at onward.
std::uint32_t NumberAt(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string HresultText(std::uint32_t hresult) {
    char text[16];
    // Eight upper-case hex digits after 0x, the form that ReplyResult reads back with strtoul in
    // base 16.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hresult));
    return text;
}

int Integer(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The text must be read whole as a decimal number; an empty text or anything left over throws
    // ProtocolError, which AnswerFrame turns into an E_FAIL error reply.
    if (text.empty() || *end != '\0') throw ProtocolError("not a number: " + text);
    return static_cast<int>(value);
}

}  // namespace

bool CannotCreateClass(std::uint32_t hresult) {
    return hresult == kClassNotRegistered || hresult == kRegistryReadFailed ||
           hresult == kRegistryKeyMissing || hresult == kClassNotAvailable;
}

bool CompanyFileBusy(std::uint32_t hresult) {
    switch (hresult) {
        case 0x80040408:  // could not start the package
        case 0x8004040A:  // another company file is open
        case 0x80040410:  // open in another mode (single-user by someone else)
        case 0x80040414:  // a modal dialog is showing
        case 0x8004041B:  // unable to lock; try again later
        case 0x80040422:  // another application holds single-user access
        case 0x80040424:  // the package has not finished starting
            return true;
        default:
            return false;
    }
}

bool ServerDisconnected(std::uint32_t hresult) {
    return hresult == 0x80010108      // RPC_E_DISCONNECTED: the object invoked has disconnected
           || hresult == 0x800706BA   // RPC_S_SERVER_UNAVAILABLE
           || hresult == 0x800706BE   // RPC_S_CALL_FAILED
           || hresult == 0x80010007;  // RPC_E_SERVER_DIED
}

std::string EncodeFrame(const Frame& frame) {
    std::string out;
    // For example {"ok", ""} encodes as count 2, then length 2 with ok, then length 0: 4 + 6 + 4 =
    // 14 bytes.
    PutNumber(out, static_cast<std::uint32_t>(frame.size()));
    for (const std::string& text : frame) {
        PutNumber(out, static_cast<std::uint32_t>(text.size()));
        out += text;
    }
    return out;
}

std::optional<Frame> FrameDecoder::Take() {
    // Nothing is consumed until a whole frame is there, and each call parses again from the start
    // of the buffer, so bytes may be fed in any slices.
    if (buffer_.size() < 4) return std::nullopt;
    const std::uint32_t count = NumberAt(buffer_, 0);
    // A count of zero is refused too, since every frame starts with an operation or a status.
    if (count == 0 || count > kMaxTexts)
        throw ProtocolError("a frame of " + std::to_string(count) + " texts");
    Frame frame;
    std::size_t at = 4;
    std::uint64_t announced = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (buffer_.size() < at + 4) return std::nullopt;
        const std::uint32_t length = NumberAt(buffer_, at);
        // Refused as soon as the lengths announce it, before its bytes are buffered.
        announced += length;
        if (announced > kMaxFrameBytes)
            throw ProtocolError("a frame of more than " + std::to_string(announced) + " bytes (at most " +
                                std::to_string(kMaxFrameBytes) + " are taken)");
        at += 4;
        if (buffer_.size() < at + length) return std::nullopt;
        frame.push_back(buffer_.substr(at, length));
        at += length;
    }
    // Only now are the frame's bytes dropped; any bytes of the next frame stay for the next Take.
    buffer_.erase(0, at);
    return frame;
}

Frame AnswerFrame(const Frame& request, ProcessorOperations& operations) {
    try {
        // at throws on an empty frame, and that out_of_range is caught below as a plain exception.
        const std::string& operation = request.at(0);
        if (operation == "OpenConnection2" && request.size() == 4) {
            operations.OpenConnection2(request[1], request[2], Integer(request[3]));
            return {"ok", ""};
        }
        if (operation == "BeginSession" && request.size() == 3)
            return {"ok", operations.BeginSession(request[1], Integer(request[2]))};
        if (operation == "ProcessRequest" && request.size() == 3)
            return {"ok", operations.ProcessRequest(request[1], request[2])};
        if (operation == "EndSession" && request.size() == 2) {
            operations.EndSession(request[1]);
            return {"ok", ""};
        }
        if (operation == "CloseConnection" && request.size() == 1) {
            operations.CloseConnection();
            return {"ok", ""};
        }
        return {"error",
                "The request processor has no operation " + operation + " with " +
                    std::to_string(request.size() - 1) + " arguments.",
                HresultText(kUnspecifiedFailure)};
    } catch (const OperationError& error) {
        // OperationError is caught before std::exception, of which it is a kind, so the
        // processor's own HRESULT is kept.
        return {"error", error.what(), HresultText(error.hresult())};
    } catch (const std::bad_alloc&) {
        return {"error", "The request processor ran out of memory for this request.",
                HresultText(kOutOfMemory)};
    } catch (const std::exception& error) {
        return {"error", error.what(), HresultText(kUnspecifiedFailure)};
    }
}

std::string ReplyResult(const Frame& reply) {
    // A reply must be exactly {ok, result} or {error, message, hresult}; any other shape or size
    // is a ProtocolError.
    if (reply.size() == 2 && reply[0] == "ok") return reply[1];
    if (reply.size() == 3 && reply[0] == "error")
        throw OperationError(reply[1],
                             static_cast<std::uint32_t>(std::strtoul(reply[2].c_str(), nullptr, 16)));
    throw ProtocolError("the request processor gave a reply that is not one");
}

void FrameClient::OpenConnection2(const std::string& appID, const std::string& appName, int connPref) {
    Call({"OpenConnection2", appID, appName, std::to_string(connPref)});
}

std::string FrameClient::BeginSession(const std::string& qbFileName, int reqFileMode) {
    return Call({"BeginSession", qbFileName, std::to_string(reqFileMode)});
}

std::string FrameClient::ProcessRequest(const std::string& ticket, const std::string& inputRequest) {
    return Call({"ProcessRequest", ticket, inputRequest});
}

void FrameClient::EndSession(const std::string& ticket) {
    // The result text of a void operation is dropped; only a failure thrown by ReplyResult reaches
    // the caller.
    Call({"EndSession", ticket});
}

void FrameClient::CloseConnection() {
    Call({"CloseConnection"});
}

}  // namespace tarvolaqb::com
