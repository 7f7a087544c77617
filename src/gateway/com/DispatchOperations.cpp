/*
 * Implements the frame protocol's five operations on a RequestProcessorClient. Each UTF-8 argument
 * is converted to UTF-16 on the way in, and each text result is converted back to UTF-8. Any
 * DispatchError is rethrown as an OperationError that keeps its message and its HRESULT.
 */
#include "gateway/com/DispatchOperations.h"

#include "gateway/com/WideText.h"

namespace tarvolaqb::com {
namespace {

template <typename Call>
auto Translated(Call call) {
    try {
        return call();
    } catch (const DispatchError& error) {
        // The HRESULT is cast to an unsigned 32-bit value, so failure codes keep their bit pattern
        // and do not show up as negative numbers.
        throw OperationError(error.what(), static_cast<std::uint32_t>(error.hresult()));
    }
}

}  // namespace

void DispatchOperations::OpenConnection2(const std::string& appID, const std::string& appName, int connPref) {
    Translated([&] {
        client_.OpenConnection2(FromUtf8(appID), FromUtf8(appName), connPref);
        // The lambdas of the void operations return 0 to give Translated a value to pass back. The
        // callers discard it.
        return 0;
    });
}

std::string DispatchOperations::BeginSession(const std::string& qbFileName, int reqFileMode) {
    return Translated([&] { return ToUtf8(client_.BeginSession(FromUtf8(qbFileName), reqFileMode)); });
}

std::string DispatchOperations::ProcessRequest(const std::string& ticket, const std::string& inputRequest) {
    return Translated(
        [&] { return ToUtf8(client_.ProcessRequest(FromUtf8(ticket), FromUtf8(inputRequest))); });
}

void DispatchOperations::EndSession(const std::string& ticket) {
    Translated([&] {
        client_.EndSession(FromUtf8(ticket));
        return 0;
    });
}

void DispatchOperations::CloseConnection() {
    Translated([&] {
        client_.CloseConnection();
        return 0;
    });
}

}  // namespace tarvolaqb::com
