// A fresh host simulator and a fresh plug-in core for each test, with the
// plug-in driven through its real entry points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_session.h"
#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"

namespace vl::testing {

inline void* const kHostWindow = reinterpret_cast<void*>(0x0001f00d);
inline void* const kModuleInstance = reinterpret_cast<void*>(0x10000000);

class PlugInTest : public ::testing::Test {
 protected:
  explicit PlugInTest(hostsim::HostPolicy policy = hostsim::HostPolicy::Current())
      : host_(std::move(policy)), session_(host_, &::PlugInMain, kHostWindow, kModuleInstance) {
    ResetPlugInCoreForTesting();
  }
  ~PlugInTest() override { ResetPlugInCoreForTesting(); }

  // Entry point and handshake.
  std::int32_t Handshake() {
    session_.CallMain();
    return session_.Handshake();
  }

  // Everything up to initialisation; every step must succeed.
  void LoadFully() {
    ASSERT_TRUE(session_.Load()) << "a start-up step failed";
  }

  std::size_t CountCalls(const std::string& call) const {
    const auto& calls = host_.Calls();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }

  bool WasRequested(const std::string& table) const {
    const auto& requests = host_.TableRequests();
    return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.name == table; });
  }

  hostsim::HostSimulator host_;
  hostsim::PlugInSession session_;
};

}  // namespace vl::testing
