// The query from the Windows build (Winsock, the Windows time services)
// against the native loopback responder: run by with-sntp-responder, which
// puts the address of each behaviour into VL_SNTP_GOOD, VL_SNTP_SILENT,
// VL_SNTP_KISS and VL_SNTP_WRAPPED, with TZ=Asia/Seoul.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "nettime/network_time.h"
#include "platform/error_codes.h"
#include "platform/last_error.h"
#include "tests/nettime/query_fixture.h"

namespace vl {
namespace {

std::string ResponderAddress(const char* variable) {
  const char* address = std::getenv(variable);
  return address != nullptr ? address : "";
}

class WinsockQueryTest : public QueryFixture {
 protected:
  void SetUp() override {
    QueryFixture::SetUp();
    good_ = ResponderAddress("VL_SNTP_GOOD");
    silent_ = ResponderAddress("VL_SNTP_SILENT");
    kiss_ = ResponderAddress("VL_SNTP_KISS");
    wrapped_ = ResponderAddress("VL_SNTP_WRAPPED");
    ASSERT_FALSE(good_.empty() || silent_.empty() || kiss_.empty() || wrapped_.empty())
        << "run under tests/nettime/with-sntp-responder (ctest: nettime_wine_query)";
  }
  std::string good_, silent_, kiss_, wrapped_;
};

TEST_F(WinsockQueryTest, KeepsTheReceiveTimestampAsLocalTime) {
  UseServers(good_, kNobody);
  ASSERT_TRUE(QueryNetworkTime()) << "last error " << platform::GetLastErrorValue();
  EXPECT_EQ(gTimeKnown, 1);
  EXPECT_EQ(gNetworkTime, kFixedTimeInSeoul);
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
  EXPECT_EQ(TimeServerOfLastQuery(), good_);
}

TEST_F(WinsockQueryTest, ReadsSecondsThatWrappedIn2036) {
  UseServers(wrapped_, kNobody);
  ASSERT_TRUE(QueryNetworkTime()) << "last error " << platform::GetLastErrorValue();
  EXPECT_EQ(gNetworkTime, Time(2040, 1, 1, 9, 0, 0, 0, kSunday));
}

TEST_F(WinsockQueryTest, UnresolvablePrimaryGivesWayToTheFallback) {
  UseServers(kUnresolvable, good_);
  ASSERT_TRUE(QueryNetworkTime()) << "last error " << platform::GetLastErrorValue();
  EXPECT_EQ(TimeServerOfLastQuery(), good_);
}

TEST_F(WinsockQueryTest, NeitherServerResolvingLeavesTheResolversError) {
  UseServers(kUnresolvable, kUnresolvable);
  EXPECT_FALSE(QueryNetworkTime());
  EXPECT_GE(platform::GetLastErrorValue(), platform::kWsaHostNotFound);
  EXPECT_LE(platform::GetLastErrorValue(), platform::kWsaNoData);
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
}

TEST_F(WinsockQueryTest, SilentServerTimesOut) {
  UseServers(silent_, good_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(QueryNetworkTime());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900))
      << "the reply is waited for 5 seconds";
  EXPECT_EQ(platform::GetLastErrorValue(), platform::kWsaTimedOut);
  EXPECT_EQ(gTimeKnown, 0);
  EXPECT_EQ(gTimeSocket, platform::kInvalidSocket);
}

TEST_F(WinsockQueryTest, KissOfDeathIsNoTime) {
  UseServers(kiss_, good_);
  EXPECT_FALSE(QueryNetworkTime());
  EXPECT_EQ(platform::GetLastErrorValue(), platform::kErrorInvalidData);
  EXPECT_EQ(gTimeKnown, 0);
  EXPECT_EQ(gNetworkTime, SYSTEMTIME{});
}

}  // namespace
}  // namespace vl
