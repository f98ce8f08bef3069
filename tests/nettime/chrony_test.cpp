// The network time query against a real NTP server: chronyd on a loopback
// address, with a configuration of our own that names no upstream server
// and never touches the clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fixtures/sntp/sntp_responder.h"
#include "nettime/network_time.h"
#include "nettime/ntp_timestamp.h"
#include "platform/system_time.h"
#include "tests/nettime/query_fixture.h"
#include "tests/temporary_folder.h"

extern char** environ;

namespace vl {
namespace {

constexpr char kChronyd[] = "/usr/sbin/chronyd";

// Whether a server on `address`:123 answers a client request as a
// synchronized server does (leap indicator not 3, stratum 1-15).
bool AnswersSynchronized(const std::string& address) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(123);
  inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
  std::uint8_t request[48] = {0x1B};
  request[47] = 1;
  bool synchronized = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 && send(fd, request, sizeof request, 0) == 48) {
    pollfd watched{fd, POLLIN, 0};
    std::uint8_t reply[68];
    if (poll(&watched, 1, 200) > 0 && recv(fd, reply, sizeof reply, 0) >= 48) {
      synchronized = (reply[0] >> 6) != 3 && reply[1] >= 1 && reply[1] <= 15;
    }
  }
  close(fd);
  return synchronized;
}

// chronyd serving its local clock at stratum 1 on port 123 of `address`:
// started in the foreground with -x (no clock control) and -4, stopped and
// its directory removed when this goes.
class ChronyServer {
 public:
  explicit ChronyServer(const std::string& address) : address_(address) {
    const std::string config = dir_ / "chrony.conf";
    std::ofstream(config) << "local stratum 1\n"
                          << "allow 127.0.0.0/8\n"  // clients come from 127.0.0.1
                          << "bindaddress " << address << "\n"
                          << "port 123\n"
                          << "cmdport 0\n"
                          << "bindcmdaddress /\n"  // no Unix command socket either
                          << "user root\n"
                          << "pidfile " << (dir_ / "chronyd.pid").string() << "\n"
                          << "driftfile " << (dir_ / "chronyd.drift").string() << "\n";
    const std::string log = dir_ / "chronyd.log";

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    const char* argv[] = {kChronyd, "-4", "-x", "-d", "-f", config.c_str(), nullptr};
    const int spawned = posix_spawn(&pid_, kChronyd, &files, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
      throw std::runtime_error("cannot start chronyd");
    }
  }

  ~ChronyServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }

  ChronyServer(const ChronyServer&) = delete;
  ChronyServer& operator=(const ChronyServer&) = delete;

  // Up to 10 seconds for chronyd to start and serve its local reference.
  bool WaitUntilSynchronized() const {
    for (int i = 0; i < 50; ++i) {
      if (AnswersSynchronized(address_)) return true;
      if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  std::string Log() const {
    std::ifstream in(dir_ / "chronyd.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string address_;
  testing::TemporaryFolder folder_{"vl-chrony"};
  std::filesystem::path dir_ = folder_.Path();
  pid_t pid_ = -1;
};

// Seconds from 1900 of a SYSTEMTIME, for comparing two of them.
std::int64_t SecondsOf(const SYSTEMTIME& t) {
  return ((std::int64_t{DaysSince1900(t.wYear, t.wMonth, t.wDay)} * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
}

using ChronyQueryTest = QueryFixture;

TEST_F(ChronyQueryTest, TakesTheTimeOfARealServer) {
  if (access(kChronyd, X_OK) != 0) GTEST_SKIP() << kChronyd << " is not installed";
  // Above the responders' range, so that no responder takes the address.
  const std::string address = fixtures::FindFreeLoopbackAddress(200, 249);
  ChronyServer chrony(address);
  ASSERT_TRUE(chrony.WaitUntilSynchronized()) << chrony.Log();
  UseServers(address, kNobody);

  ASSERT_TRUE(QueryNetworkTime()) << "last error " << platform::GetLastErrorValue() << "\n" << chrony.Log();
  EXPECT_EQ(TimeServerOfLastQuery(), address);

  SYSTEMTIME utcNow{}, localNow{};
  platform::GetSystemTimeUtc(&utcNow);
  ASSERT_TRUE(platform::SystemTimeToLocalTime(utcNow, &localNow));
  EXPECT_LE(std::abs(SecondsOf(gNetworkTime) - SecondsOf(localNow)), 5)
      << "chronyd serves this machine's clock, in Seoul time here";
}

}  // namespace
}  // namespace vl
