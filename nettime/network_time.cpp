#include "nettime/network_time.h"

#include "host/settings.h"
#include "nettime/ntp_timestamp.h"
#include "nettime/sntp_packet.h"
#include "platform/error_codes.h"
#include "platform/last_error.h"

namespace vl {

SYSTEMTIME gNetworkTime{};
std::uint8_t gTimeKnown = 0;
platform::SocketHandle gTimeSocket = platform::kInvalidSocket;

namespace {

constexpr std::uint16_t kNtpPort = 123;
constexpr int kReplyWaitSeconds = 5;

std::string gTimeServerOfLastQuery;

// The server's address from its setting: dotted IPv4 text as it stands,
// anything else resolved as a host name.
bool ConnectTimeSocket(const std::string& server) {
  std::uint32_t address = 0;
  if (!platform::ParseIpv4Address(server.c_str(), &address) &&
      !platform::ResolveHostName(server.c_str(), &address)) {
    return false;
  }
  if (!platform::ConnectSocket(gTimeSocket, address, kNtpPort)) return false;
  gTimeServerOfLastQuery = server;
  return true;
}

void EndQuery() {
  platform::CloseSocket(gTimeSocket);
  gTimeSocket = platform::kInvalidSocket;
  platform::StopSocketLibrary();
}

bool FailKeepingLastError() {
  const std::uint32_t code = platform::GetLastErrorValue();
  EndQuery();
  platform::SetLastErrorValue(code);
  return false;
}

bool FailWith(std::uint32_t code) {
  EndQuery();
  platform::SetLastErrorValue(code);
  return false;
}

}  // namespace

bool QueryNetworkTime() {
  if (gTimeKnown) return true;
  gTimeServerOfLastQuery.clear();

  if (!platform::StartSocketLibrary()) return false;
  gTimeSocket = platform::OpenUdpSocket();
  if (gTimeSocket == platform::kInvalidSocket) {
    platform::StopSocketLibrary();
    return false;
  }

  // For UDP a connect only fixes the peer: the fallback stands in for a
  // primary that cannot be resolved or connected, never for a silent one.
  const TimeServerSettings& servers = GetTimeServerSettings();
  if (!ConnectTimeSocket(servers.primary) && !ConnectTimeSocket(servers.fallback)) return FailKeepingLastError();

  SYSTEMTIME now{};
  platform::GetSystemTimeUtc(&now);
  const SntpRequest request = BuildSntpRequest(SystemTimeToNtpTimestamp(now));
  if (platform::SendDatagram(gTimeSocket, request.data(), static_cast<int>(request.size())) < 0) {
    return FailKeepingLastError();
  }

  if (!platform::WaitUntilReadable(gTimeSocket, kReplyWaitSeconds)) return FailWith(platform::kWsaTimedOut);
  std::uint8_t reply[kSntpReplyBufferSize] = {};
  const int received = platform::ReceiveDatagram(gTimeSocket, reply, sizeof reply);
  if (received < 0) return FailKeepingLastError();
  if (!IsAcceptableSntpReply(reply, static_cast<std::size_t>(received), request)) {
    return FailWith(platform::kErrorInvalidData);
  }

  const NtpTimestamp serverTime = ReadReceiveTimestamp(reply);
  SYSTEMTIME utc{};
  NtpTimestampToSystemTime(serverTime.fraction, serverTime.seconds, &utc);
  SYSTEMTIME local{};
  if (!platform::SystemTimeToLocalTime(utc, &local)) return FailKeepingLastError();

  gNetworkTime = local;
  gTimeKnown = 1;
  EndQuery();
  return true;
}

const std::string& TimeServerOfLastQuery() { return gTimeServerOfLastQuery; }

void ResetNetworkTimeForTesting() {
  gNetworkTime = SYSTEMTIME{};
  gTimeKnown = 0;
  gTimeServerOfLastQuery.clear();
}

}  // namespace vl
