// vlhost time against the loopback SNTP responder.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "fixtures/sntp/sntp_responder.h"
#include "hostsim/time_command.h"
#include "tests/nettime/query_fixture.h"

namespace vl {
namespace {

using fixtures::SntpResponder;

struct CommandResult {
  int code;
  std::string out, err;
};

CommandResult RunTime(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = hostsim::RunTimeCommand(args, out, err);
  return {code, out.str(), err.str()};
}

using TimeCommandTest = QueryFixture;

TEST_F(TimeCommandTest, PrintsTheLocalTimeAndTheServer) {
  auto server = SntpResponder::OnFreeAddress({});
  const CommandResult run = RunTime({"--server", std::string(kUnresolvable) + "," + server->address()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "local time: 2024-07-15 21:34:56.789 Monday\nserver: " + server->address() + "\n");
}

TEST_F(TimeCommandTest, PrintsJson) {
  auto server = SntpResponder::OnFreeAddress({});
  const CommandResult run = RunTime({"--json", "--server", server->address()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "{\"ok\":true,\"localTime\":\"2024-07-15 21:34:56.789\",\"dayOfWeek\":\"Monday\",\"server\":\"" +
                         server->address() + "\"}\n");
}

TEST_F(TimeCommandTest, UsesTheSettingsWithoutServerOption) {
  auto server = SntpResponder::OnFreeAddress({});
  UseServers(server->address(), kNobody);
  const CommandResult run = RunTime({});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(TimeCommandTest, ReportsAFailureAndItsCode) {
  SntpResponder::Options kiss;
  kiss.shape = [](fixtures::Datagram& reply) {
    reply[1] = 0;
    std::memcpy(&reply[12], "RATE", 4);
  };
  auto server = SntpResponder::OnFreeAddress(kiss);

  const CommandResult text = RunTime({"--server", server->address()});
  EXPECT_EQ(text.code, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("from " + server->address() + ": error 13 ("), std::string::npos) << text.err;

  const CommandResult json = RunTime({"--server", server->address(), "--json"});
  EXPECT_EQ(json.code, 1);
  EXPECT_NE(json.out.find("{\"ok\":false,\"error\":13,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"server\":\"" + server->address() + "\"}"), std::string::npos) << json.out;

  const CommandResult unresolved = RunTime({"--server", kUnresolvable, "--json"});
  EXPECT_EQ(unresolved.code, 1);
  EXPECT_NE(unresolved.out.find("\"server\":null}"), std::string::npos) << unresolved.out;
}

TEST_F(TimeCommandTest, RefusesBadArgumentsWithoutAsking) {
  // The settings name a responder, so that a query made by mistake stays on
  // loopback and shows.
  auto server = SntpResponder::OnFreeAddress({});
  UseServers(server->address(), server->address());
  const std::vector<std::string> cases[] = {
      {"--server"}, {"--server", ""}, {"--server", ",127.0.0.1"}, {"--server", "127.0.0.1,"},
      {"--server", "a,b,c"}, {"--verbose"}, {"127.0.0.1"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandResult run = RunTime(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("usage: vlhost time"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
}  // namespace vl
