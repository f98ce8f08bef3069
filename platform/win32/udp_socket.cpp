// Winsock's UDP calls. Winsock keeps its error codes as the thread's last
// error, so failures need no translation here.
#include "platform/udp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "platform/error_codes.h"

namespace vl::platform {

static_assert(sizeof(SocketHandle) == sizeof(SOCKET) && kInvalidSocket == INVALID_SOCKET);

bool StartSocketLibrary() {
  WSADATA data;
  return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void StopSocketLibrary() { ::WSACleanup(); }

SocketHandle OpenUdpSocket() { return ::socket(AF_INET, SOCK_DGRAM, 0); }

void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) ::closesocket(socket);
}

bool ParseIpv4Address(const char* text, std::uint32_t* address) {
  IN_ADDR parsed{};
  if (::inet_pton(AF_INET, text, &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

bool ResolveHostName(const char* name, std::uint32_t* address) {
  const hostent* found = ::gethostbyname(name);
  if (found == nullptr) return false;
  if (found->h_addrtype != AF_INET || found->h_length != 4 || found->h_addr_list[0] == nullptr) {
    ::WSASetLastError(static_cast<int>(kWsaNoData));
    return false;
  }
  std::memcpy(address, found->h_addr_list[0], 4);
  return true;
}

bool ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = ::htons(port);
  peer.sin_addr.s_addr = address;
  return ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
}

int SendDatagram(SocketHandle socket, const void* data, int size) {
  return ::send(socket, static_cast<const char*>(data), size, 0);
}

int ReceiveDatagram(SocketHandle socket, void* buffer, int size) {
  return ::recv(socket, static_cast<char*>(buffer), size, 0);
}

bool WaitUntilReadable(SocketHandle socket, int seconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval limit{seconds, 0};
  return ::select(0, &readable, nullptr, nullptr, &limit) > 0;
}

}  // namespace vl::platform
