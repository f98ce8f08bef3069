// What every test of the query starts from: no time known, the zone
// Asia/Seoul, and time servers on loopback only. Under Wine the zone is the
// one TZ names when the test starts, which its ctest entry sets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/settings.h"
#include "nettime/network_time.h"
#include "platform/last_error.h"
#include "tests/nettime/system_time_support.h"
#ifndef _WIN32
#include "tests/nettime/time_zone.h"
#endif

namespace vl {

// A loopback address that nothing listens on.
inline const char kNobody[] = "127.1.2.3";
// A name the resolver refuses without asking anyone: a DNS label holds at
// most 63 bytes.
inline const std::string kUnresolvable = std::string(64, 'x') + ".invalid";

// The responder's fixed answer, 2024-07-15 12:34:56.789 UTC, in Seoul (UTC+9).
inline const SYSTEMTIME kFixedTimeInSeoul = Time(2024, 7, 15, 21, 34, 56, 789, kMonday);

class QueryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNetworkTimeForTesting();
    UseServers(kNobody, kNobody);  // until the test names its own
    platform::SetLastErrorValue(0);
  }
  void TearDown() override {
    RestoreBuiltInSettings();
    ResetNetworkTimeForTesting();
  }
  static void UseServers(const std::string& primary, const std::string& fallback) {
    SetTimeServerSettings({primary, fallback});
  }

#ifndef _WIN32
 private:
  ScopedTimeZone zone_{"Asia/Seoul"};
#endif
};

}  // namespace vl
