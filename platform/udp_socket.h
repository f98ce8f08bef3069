// One UDP socket over IPv4, in the shape of Winsock. The Windows build calls
// Winsock; the Linux stand-in uses BSD sockets with the same contract and
// leaves the Winsock error code of a failure as the thread's last error
// (platform/last_error.h). Addresses are IPv4 in network byte order, as in
// in_addr; ports are in host byte order.
#pragma once

#include <cstdint>

namespace vl::platform {

using SocketHandle = std::uintptr_t;                              // SOCKET
inline constexpr SocketHandle kInvalidSocket = ~SocketHandle{0};  // INVALID_SOCKET

// WSAStartup (version 2.2) and WSACleanup; each successful start is paired
// with one stop. A failed start leaves the last error as it was.
bool StartSocketLibrary();
void StopSocketLibrary();

// socket(AF_INET, SOCK_DGRAM, 0); kInvalidSocket on failure.
SocketHandle OpenUdpSocket();
// closesocket; kInvalidSocket is ignored.
void CloseSocket(SocketHandle socket);

// inet_pton(AF_INET, text): true only for dotted-decimal IPv4 text. Sets no
// last error.
bool ParseIpv4Address(const char* text, std::uint32_t* address);
// gethostbyname: the first address of the answer. On failure the last error
// is the resolver's (WSAHOST_NOT_FOUND and its kin).
bool ResolveHostName(const char* name, std::uint32_t* address);

// connect: fixes the peer of the UDP socket; nothing is sent.
bool ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port);

// send and recv on the connected socket: the byte count, or -1
// (SOCKET_ERROR). A datagram longer than the buffer fails with WSAEMSGSIZE;
// a zero-length datagram gives 0.
int SendDatagram(SocketHandle socket, const void* data, int size);
int ReceiveDatagram(SocketHandle socket, void* buffer, int size);

// select for readability: true once the socket is readable (a datagram or a
// pending error), false when `seconds` pass first or the wait fails.
bool WaitUntilReadable(SocketHandle socket, int seconds);

}  // namespace vl::platform
