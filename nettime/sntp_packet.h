// The datagrams of one SNTP exchange: the client's request and the checks a
// client makes of the server's reply (RFC 4330, section 5).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "nettime/ntp_timestamp.h"

namespace vl {

inline constexpr std::size_t kSntpRequestSize = 48;
// Room for a header and a 20-byte key identifier and digest.
inline constexpr std::size_t kSntpReplyBufferSize = 68;

using SntpRequest = std::array<std::uint8_t, kSntpRequestSize>;

// Leap indicator 0, version 3, mode 3 (client), the transmit timestamp in
// bytes 40-47; every other byte zero.
SntpRequest BuildSntpRequest(NtpTimestamp transmit);

// Whether `reply` is a synchronized server's answer to `request`: at least a
// full 48-byte header, mode 4 (server), version 3 or 4, leap indicator other
// than 3 (clock not synchronized), stratum 1 to 15 (0 is a kiss-o'-death),
// an originate timestamp equal to the request's transmit timestamp, and
// receive and transmit timestamps that are not zero (zero means unknown).
bool IsAcceptableSntpReply(const std::uint8_t* reply, std::size_t length, const SntpRequest& request);

// The server's receive timestamp (bytes 32-39) of an accepted reply: the
// time the client takes, rather than the transmit timestamp at 40-47.
NtpTimestamp ReadReceiveTimestamp(const std::uint8_t* reply);

}  // namespace vl
