/*
 * Carries the test processor's calls to the sandbox: each Exchange encodes one frame, sends it
 * over a loopback TCP connection and reads back one reply frame. Connect opens the socket lazily
 * from TARVOLAQB_TESTRP_PORT. Dropped closes it on any send or receive failure, so the next
 * Exchange connects anew. Winsock is started with the object and cleaned up with it.
 */
#include "SandboxRelay.h"

#include <ws2tcpip.h>

#include <cstdlib>
#include <string>

namespace tarvolaqb::testrp {
namespace {

// RPC_E_DISCONNECTED: the object invoked has disconnected from its clients.
constexpr std::uint32_t kDisconnected = 0x80010108;

}  // namespace

// winsock_ records whether WSAStartup succeeded, so the destructor calls WSACleanup only to match
// a successful start.
SandboxRelay::SandboxRelay() {
    WSADATA data;
    winsock_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

SandboxRelay::~SandboxRelay() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    if (winsock_) WSACleanup();
}

void SandboxRelay::Connect() {
    char port[16] = {};
    // A zero return means the variable is unset; this is reported with the same code as a
    // QuickBooks that cannot start.
    if (!GetEnvironmentVariableA("TARVOLAQB_TESTRP_PORT", port, sizeof port))
        throw com::OperationError("Could not start QuickBooks: TARVOLAQB_TESTRP_PORT names no sandbox.",
                                  0x80040408);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // atoi gives 0 for text that is not a number, and the connect below then fails.
    address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET ||
        connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Resets to INVALID_SOCKET so a later Exchange tries Connect again instead of using a
        // half-made socket.
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        socket_ = INVALID_SOCKET;
        throw com::OperationError(
            "Could not start QuickBooks: the sandbox on port " + std::string(port) + " does not answer.",
            0x80040408);
    }
}

// Leaves the relay unconnected before throwing, so the next Exchange reconnects.
void SandboxRelay::Dropped() {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    throw com::OperationError("The connection to QuickBooks was lost before it answered the request.",
                              kDisconnected);
}

com::Frame SandboxRelay::Exchange(const com::Frame& request) {
    if (socket_ == INVALID_SOCKET) Connect();
    const std::string bytes = com::EncodeFrame(request);
    // send may take only part of the bytes, so it loops until every byte has gone out.
    for (std::size_t done = 0; done < bytes.size();) {
        const int sent = send(socket_, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (sent <= 0) Dropped();
        done += static_cast<std::size_t>(sent);
    }
    com::FrameDecoder decoder;
    char buffer[64 * 1024];
    // Tries Take before each recv so a complete frame is returned as soon as it has been fed; a
    // fresh decoder yields nothing until the first recv.
    for (;;) {
        if (std::optional<com::Frame> reply = decoder.Take()) {
            // The sandbox committed the request and asks for the package to
            // be gone before its answer arrives: the broker ends here.
            if (*reply == com::Frame{"exit"}) ExitProcess(91);
            return *reply;
        }
        const int got = recv(socket_, buffer, sizeof buffer, 0);
        // Zero means the sandbox closed the connection and a negative value means an error; both
        // count as a dropped connection.
        if (got <= 0) Dropped();
        decoder.Feed(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace tarvolaqb::testrp
