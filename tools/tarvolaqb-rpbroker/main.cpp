// tarvolaqb-rpbroker: the package's request processor loaded into a process of
// its bitness, for a link that cannot load it into its own (a 64-bit link and
// the 32-bit server). It answers frames (gateway/com/BrokerProtocol.h) on its
// standard input with replies on its standard output until its input closes.
// A frame that is not one, or memory running out, ends it with a message on
// its standard error. Windows only and free of Qt.
#include <windows.h>

#include <cstdio>
#include <new>
#include <string>

#include "gateway/com/BrokerProtocol.h"
#include "gateway/com/DispatchOperations.h"

namespace {

bool WriteAll(HANDLE out, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr))
            return false;
        done += written;
    }
    return true;
}

}  // namespace

int main() {
    using namespace tarvolaqb::com;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DispatchOperations operations;
    FrameDecoder decoder;
    static char buffer[64 * 1024];
    DWORD got = 0;
    try {
        while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            decoder.Feed(buffer, got);
            while (std::optional<Frame> request = decoder.Take())
                if (!WriteAll(out, EncodeFrame(AnswerFrame(*request, operations)))) return 1;
        }
    } catch (const ProtocolError& error) {
        std::fprintf(stderr, "tarvolaqb-rpbroker: %s\n", error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        // Nothing more can be answered; the link sees the broker stop and
        // reports the connection lost.
        std::fputs("tarvolaqb-rpbroker: out of memory\n", stderr);
        return 3;
    }
    return 0;
}
