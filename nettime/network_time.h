// The network time client: one SNTP query to the primary or, when it cannot
// be connected, the fallback time server of the settings, whose answer is
// kept as the local date and time for the rest of the process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_time.h"
#include "platform/udp_socket.h"

namespace vl {

// The local date and time of the first successful query; all zero before.
extern SYSTEMTIME gNetworkTime;
// 1 once a query has succeeded; never cleared.
extern std::uint8_t gTimeKnown;
// The socket of the query in progress, kInvalidSocket outside a query.
extern platform::SocketHandle gTimeSocket;

// Asks the time server once and, on an acceptable answer, stores its receive
// timestamp as local time in gNetworkTime and sets gTimeKnown. Blocks for the
// name resolution and up to 5 seconds for the reply. Once gTimeKnown is set
// it returns true without asking again.
//
// On failure gNetworkTime and gTimeKnown are left as they were and the
// thread's last error tells why: WSAETIMEDOUT (10060) when no reply comes
// within 5 seconds, ERROR_INVALID_DATA (13) when the reply is not an
// acceptable server answer, otherwise the code the failing socket call left.
bool QueryNetworkTime();

// The server setting the last query connected to; empty when it connected
// to none.
const std::string& TimeServerOfLastQuery();

// Forgets the time obtained, so that a test can query again.
void ResetNetworkTimeForTesting();

}  // namespace vl
