// The Linux stand-in for Winsock's UDP calls: BSD sockets, with errno and
// h_errno translated to the Winsock codes that Windows would leave.
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/error_codes.h"
#include "platform/last_error.h"

namespace vl::platform {

namespace {

// The WSAE codes are 10000 plus the BSD errno numbers, which Linux does not
// share, hence the table.
std::uint32_t WinsockCode(int error) {
  switch (error) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return kWsaMessageTooLong;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return kWsaConnectionReset;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return kWsaTimedOut;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10107;  // WSASYSCALLFAILURE
  }
}

void KeepErrno() { SetLastErrorValue(WinsockCode(errno)); }

std::uint32_t ResolverCode(int hostError) {
  switch (hostError) {
    case HOST_NOT_FOUND: return kWsaHostNotFound;
    case TRY_AGAIN: return kWsaTryAgain;
    case NO_DATA: return kWsaNoData;
    default: return kWsaNoRecovery;
  }
}

int Descriptor(SocketHandle socket) { return static_cast<int>(socket); }

long MillisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

}  // namespace

// Nothing to start: the C library's sockets need no library of their own.
bool StartSocketLibrary() { return true; }
void StopSocketLibrary() {}

SocketHandle OpenUdpSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    KeepErrno();
    return kInvalidSocket;
  }
  return static_cast<SocketHandle>(fd);
}

void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) ::close(Descriptor(socket));
}

bool ParseIpv4Address(const char* text, std::uint32_t* address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, text, &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

bool ResolveHostName(const char* name, std::uint32_t* address) {
  hostent entry{};
  hostent* found = nullptr;
  int hostError = 0;
  std::vector<char> work(1024);
  while (::gethostbyname_r(name, &entry, work.data(), work.size(), &found, &hostError) == ERANGE &&
         work.size() < 65536) {
    work.resize(work.size() * 2);
  }
  if (found == nullptr) {
    SetLastErrorValue(ResolverCode(hostError));
    return false;
  }
  if (found->h_addrtype != AF_INET || found->h_length != 4 || found->h_addr_list[0] == nullptr) {
    SetLastErrorValue(kWsaNoData);
    return false;
  }
  std::memcpy(address, found->h_addr_list[0], 4);
  return true;
}

bool ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  peer.sin_addr.s_addr = address;
  if (::connect(Descriptor(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    KeepErrno();
    return false;
  }
  return true;
}

int SendDatagram(SocketHandle socket, const void* data, int size) {
  const ssize_t sent = ::send(Descriptor(socket), data, static_cast<size_t>(size), MSG_NOSIGNAL);
  if (sent < 0) {
    KeepErrno();
    return -1;
  }
  return static_cast<int>(sent);
}

int ReceiveDatagram(SocketHandle socket, void* buffer, int size) {
  // MSG_TRUNC returns the datagram's real length, so that a datagram longer
  // than the buffer fails as it does on Windows instead of being cut short.
  const ssize_t received = ::recv(Descriptor(socket), buffer, static_cast<size_t>(size), MSG_TRUNC);
  if (received < 0) {
    // A port-unreachable answer to the last send: Winsock reports it on a
    // UDP socket as WSAECONNRESET.
    SetLastErrorValue(errno == ECONNREFUSED ? kWsaConnectionReset : WinsockCode(errno));
    return -1;
  }
  if (received > size) {
    SetLastErrorValue(kWsaMessageTooLong);
    return -1;
  }
  return static_cast<int>(received);
}

// poll in place of select: a descriptor above FD_SETSIZE is fine, and a
// signal that interrupts the wait does not shorten it.
bool WaitUntilReadable(SocketHandle socket, int seconds) {
  pollfd watched{Descriptor(socket), POLLIN, 0};
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const long limit = seconds * 1000L;
  for (;;) {
    const long left = limit - MillisecondsSince(start);
    const int ready = ::poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) {
      KeepErrno();
      return false;
    }
  }
}

}  // namespace vl::platform
