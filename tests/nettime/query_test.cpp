// The network time query against our loopback SNTP responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "fixtures/sntp/sntp_responder.h"
#include "host/settings.h"
#include "nettime/network_time.h"
#include "nettime/ntp_timestamp.h"
#include "platform/error_codes.h"
#include "platform/last_error.h"
#include "tests/nettime/query_fixture.h"
#include "tests/nettime/system_time_support.h"

namespace vl {
namespace {

using fixtures::Datagram;
using fixtures::SntpResponder;

std::unique_ptr<SntpResponder> GoodServer() { return SntpResponder::OnFreeAddress({}); }

std::unique_ptr<SntpResponder> SilentServer() {
  SntpResponder::Options options;
  options.silent = true;
  return SntpResponder::OnFreeAddress(options);
}

void ExpectNoTime() {
  EXPECT_EQ(gTimeKnown, 0);
  EXPECT_EQ(gNetworkTime, SYSTEMTIME{});
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
}

using QueryNetworkTimeTest = QueryFixture;

TEST_F(QueryNetworkTimeTest, KeepsTheReceiveTimestampAsLocalTime) {
  auto server = GoodServer();
  UseServers(server->address(), kNobody);

  ASSERT_TRUE(QueryNetworkTime());
  EXPECT_EQ(gTimeKnown, 1);
  EXPECT_EQ(gNetworkTime, kFixedTimeInSeoul);
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
  EXPECT_EQ(TimeServerOfLastQuery(), server->address());

  const std::vector<Datagram> requests = server->Requests();
  ASSERT_EQ(requests.size(), 1u);
  const Datagram& request = requests[0];
  ASSERT_EQ(request.size(), 48u);
  EXPECT_EQ(request[0], 0x1B) << "leap indicator 0, version 3, mode 3";
  EXPECT_TRUE(std::all_of(request.begin() + 1, request.begin() + 40, [](std::uint8_t b) { return b == 0; }));
  auto get32 = [&](std::size_t at) {
    return std::uint32_t{request[at]} << 24 | std::uint32_t{request[at + 1]} << 16 |
           std::uint32_t{request[at + 2]} << 8 | request[at + 3];
  };
  const std::int64_t now = std::int64_t{std::time(nullptr)} + 2208988800;  // NTP seconds
  EXPECT_LE(std::abs(get32(40) - now), 5) << "transmit seconds from the system clock";
  EXPECT_NE(std::find(kMillisecondFractions.begin(), kMillisecondFractions.end(), get32(44)),
            kMillisecondFractions.end())
      << "transmit fraction a whole millisecond";
}

TEST_F(QueryNetworkTimeTest, AsksOnlyOncePerProcess) {
  auto first = GoodServer();
  UseServers(first->address(), kNobody);
  ASSERT_TRUE(QueryNetworkTime());

  SntpResponder::Options later;
  later.receiveSeconds = fixtures::kFixedReceiveSeconds + 86400;
  auto second = SntpResponder::OnFreeAddress(later);
  UseServers(second->address(), second->address());
  EXPECT_TRUE(QueryNetworkTime());
  EXPECT_EQ(gNetworkTime, kFixedTimeInSeoul) << "the first date stays";
  EXPECT_EQ(first->Requests().size(), 1u);
  EXPECT_TRUE(second->Requests().empty());
}

TEST_F(QueryNetworkTimeTest, SilentServerTimesOutAndTheFallbackIsNotAsked) {
  auto silent = SilentServer();
  auto fallback = GoodServer();
  UseServers(silent->address(), fallback->address());

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(QueryNetworkTime());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(4900)) << "the reply is waited for 5 seconds";
  EXPECT_EQ(platform::GetLastErrorValue(), platform::kWsaTimedOut);
  ExpectNoTime();
  EXPECT_EQ(silent->Requests().size(), 1u) << "one request, no retry";
  EXPECT_TRUE(fallback->Requests().empty());
}

TEST_F(QueryNetworkTimeTest, UnreachablePortFailsWithTheReceiveError) {
  auto fallback = GoodServer();
  UseServers(kNobody, fallback->address());

  EXPECT_FALSE(QueryNetworkTime());
  EXPECT_EQ(platform::GetLastErrorValue(), platform::kWsaConnectionReset);
  ExpectNoTime();
  EXPECT_TRUE(fallback->Requests().empty()) << "the connect succeeded, so the primary was the server";
}

TEST_F(QueryNetworkTimeTest, UnresolvablePrimaryGivesWayToTheFallback) {
  auto fallback = GoodServer();
  UseServers(kUnresolvable, fallback->address());

  ASSERT_TRUE(QueryNetworkTime());
  EXPECT_EQ(gNetworkTime, kFixedTimeInSeoul);
  EXPECT_EQ(TimeServerOfLastQuery(), fallback->address());
}

TEST_F(QueryNetworkTimeTest, NeitherServerResolvingLeavesTheResolversError) {
  UseServers(kUnresolvable, kUnresolvable);

  EXPECT_FALSE(QueryNetworkTime());
  const std::uint32_t error = platform::GetLastErrorValue();
  EXPECT_GE(error, platform::kWsaHostNotFound);
  EXPECT_LE(error, platform::kWsaNoData);
  ExpectNoTime();
  EXPECT_EQ(TimeServerOfLastQuery(), "");
}

TEST_F(QueryNetworkTimeTest, ResolvesAHostName) {
  SntpResponder server("127.0.0.1", {});  // what /etc/hosts gives for localhost
  UseServers("localhost", kNobody);

  ASSERT_TRUE(QueryNetworkTime());
  EXPECT_EQ(gNetworkTime, kFixedTimeInSeoul);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// Replies that a synchronized server may send, and those a client must not
// take as the time.
struct ReplyCase {
  const char* name;
  std::function<void(Datagram&)> shape;
  std::uint32_t error;  // 0: the reply is taken
  SYSTEMTIME taken = kFixedTimeInSeoul;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

void SetLeap(Datagram& r, int leap) { r[0] = static_cast<std::uint8_t>((r[0] & 0x3F) | leap << 6); }
void SetVersion(Datagram& r, int version) { r[0] = static_cast<std::uint8_t>((r[0] & 0xC7) | version << 3); }
void SetMode(Datagram& r, int mode) { r[0] = static_cast<std::uint8_t>((r[0] & 0xF8) | mode); }
void SetTimestamp(Datagram& r, std::size_t at, std::uint32_t seconds, std::uint32_t fraction) {
  for (int i = 0; i < 4; ++i) {
    r[at + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
    r[at + 4 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
  }
}
void SetReceiveAndTransmit(Datagram& r, std::uint32_t seconds, std::uint32_t fraction) {
  SetTimestamp(r, 32, seconds, fraction);
  SetTimestamp(r, 40, seconds, fraction);
}

const ReplyCase kReplyCases[] = {
    {"version_4", [](Datagram& r) { SetVersion(r, 4); }, 0},
    {"leap_second_announced", [](Datagram& r) { SetLeap(r, 1); }, 0},
    {"stratum_15", [](Datagram& r) { r[1] = 15; }, 0},
    {"key_identifier_and_digest", [](Datagram& r) { r.resize(68, 0xA5); }, 0},
    // The time taken is the receive timestamp, bytes 32-39.
    {"transmit_a_day_after_receive",
     [](Datagram& r) { SetTimestamp(r, 40, fixtures::kFixedReceiveSeconds + 86400, 0); }, 0},
    // Past the 2036 wrap the seconds count from 2036-02-07 06:28:16 UTC.
    {"after_the_2036_wrap", [](Datagram& r) { SetReceiveAndTransmit(r, fixtures::kAfterWrapReceiveSeconds, 0); }, 0,
     Time(2040, 1, 1, 9, 0, 0, 0, kSunday)},
    {"seconds_zero_with_a_fraction", [](Datagram& r) { SetReceiveAndTransmit(r, 0, 0x80000000); }, 0,
     Time(2036, 2, 7, 15, 28, 16, 500, kThursday)},
    {"receive_zero", [](Datagram& r) { SetTimestamp(r, 32, 0, 0); }, platform::kErrorInvalidData},
    {"transmit_zero", [](Datagram& r) { SetTimestamp(r, 40, 0, 0); }, platform::kErrorInvalidData},
    {"shorter_than_a_header", [](Datagram& r) { r.resize(47); }, platform::kErrorInvalidData},
    {"cut_after_the_receive_timestamp", [](Datagram& r) { r.resize(40); }, platform::kErrorInvalidData},
    {"empty", [](Datagram& r) { r.clear(); }, platform::kErrorInvalidData},
    {"client_mode", [](Datagram& r) { SetMode(r, 3); }, platform::kErrorInvalidData},
    {"broadcast_mode", [](Datagram& r) { SetMode(r, 5); }, platform::kErrorInvalidData},
    {"version_2", [](Datagram& r) { SetVersion(r, 2); }, platform::kErrorInvalidData},
    {"version_5", [](Datagram& r) { SetVersion(r, 5); }, platform::kErrorInvalidData},
    {"unsynchronized", [](Datagram& r) { SetLeap(r, 3); }, platform::kErrorInvalidData},
    {"kiss_of_death",
     [](Datagram& r) {
       r[1] = 0;
       std::memcpy(&r[12], "RATE", 4);
     },
     platform::kErrorInvalidData},
    {"stratum_16", [](Datagram& r) { r[1] = 16; }, platform::kErrorInvalidData},
    {"originate_not_our_transmit", [](Datagram& r) { r[31] ^= 1; }, platform::kErrorInvalidData},
    {"originate_zero", [](Datagram& r) { std::fill(r.begin() + 24, r.begin() + 32, 0); },
     platform::kErrorInvalidData},
    {"longer_than_the_buffer", [](Datagram& r) { r.resize(100); }, platform::kWsaMessageTooLong},
};

class ReplyTest : public QueryFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, IsTakenOnlyFromASynchronizedServer) {
  SntpResponder::Options options;
  options.shape = GetParam().shape;
  auto server = SntpResponder::OnFreeAddress(options);
  UseServers(server->address(), kNobody);

  const bool known = QueryNetworkTime();
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
  EXPECT_EQ(server->Requests().size(), 1u);
  if (GetParam().error == 0) {
    ASSERT_TRUE(known) << "last error " << platform::GetLastErrorValue();
    EXPECT_EQ(gNetworkTime, GetParam().taken);
  } else {
    EXPECT_FALSE(known);
    EXPECT_EQ(platform::GetLastErrorValue(), GetParam().error);
    ExpectNoTime();
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vl
