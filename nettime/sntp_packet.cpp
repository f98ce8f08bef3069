#include "nettime/sntp_packet.h"

#include <algorithm>

namespace vl {

namespace {

constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kReceiveOffset = 32;
constexpr std::size_t kTransmitOffset = 40;

void PutBigEndian(std::uint32_t value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t GetBigEndian(const std::uint8_t* in) {
  return std::uint32_t{in[0]} << 24 | std::uint32_t{in[1]} << 16 | std::uint32_t{in[2]} << 8 | in[3];
}

// All 64 bits zero; seconds 0 with a fraction is a time just past the wrap.
bool IsZeroTimestamp(const std::uint8_t* timestamp) {
  return std::all_of(timestamp, timestamp + 8, [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace

SntpRequest BuildSntpRequest(NtpTimestamp transmit) {
  SntpRequest request{};
  request[0] = 0x1B;
  PutBigEndian(transmit.seconds, &request[kTransmitOffset]);
  PutBigEndian(transmit.fraction, &request[kTransmitOffset + 4]);
  return request;
}

bool IsAcceptableSntpReply(const std::uint8_t* reply, std::size_t length, const SntpRequest& request) {
  if (length < kSntpRequestSize) return false;
  const int leap = reply[0] >> 6;
  const int version = (reply[0] >> 3) & 7;
  const int mode = reply[0] & 7;
  const int stratum = reply[1];
  if (leap == 3 || mode != 4) return false;
  if (version < 3 || version > 4) return false;
  if (stratum == 0 || stratum > 15) return false;
  if (IsZeroTimestamp(reply + kReceiveOffset) || IsZeroTimestamp(reply + kTransmitOffset)) return false;
  return std::equal(reply + kOriginateOffset, reply + kOriginateOffset + 8, request.begin() + kTransmitOffset);
}

NtpTimestamp ReadReceiveTimestamp(const std::uint8_t* reply) {
  return {GetBigEndian(reply + kReceiveOffset), GetBigEndian(reply + kReceiveOffset + 4)};
}

}  // namespace vl
