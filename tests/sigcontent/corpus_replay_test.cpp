// Replays the fuzz target's checked-in inputs and the fixtures, whole and cut
// short at every length, through the fuzz target's own checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fixtures/cms/cms_fixtures.h"
#include "platform/ansi_code_page.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vl {
namespace {

class CorpusReplayTest : public testing::Test {
 protected:
  void SetUp() override { LLVMFuzzerInitialize(nullptr, nullptr); }
  void TearDown() override { platform::SetAnsiCodePage(1252); }
};

TEST_F(CorpusReplayTest, CheckedInInputs) {
  const char* folder = std::getenv("VL_SIGCONTENT_CORPUS");
  ASSERT_NE(folder, nullptr) << "VL_SIGCONTENT_CORPUS names the corpus folder";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().string());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST_F(CorpusReplayTest, FixturesCutShortAtEveryLength) {
  int fixturesCut = 0;
  for (const auto& fixture : fixtures::StandardFixtures()) {
    if (fixture.name != "detached" && fixture.name != "indefinite-length" &&
        fixture.name.rfind("ber-streamed", 0) != 0) {
      continue;
    }
    const std::vector<std::uint8_t> bytes = fixtures::MakeSignature(fixture.options);
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      // A copy of exactly that length, so that reading past it shows.
      const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      LLVMFuzzerTestOneInput(cut.data(), cut.size());
    }
    ++fixturesCut;
  }
  EXPECT_EQ(fixturesCut, 4) << "detached, indefinite-length, ber-streamed and ber-streamed-token";
}

}  // namespace
}  // namespace vl
