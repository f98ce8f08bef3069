// The main() of the Windows test programs that load a plug-in file: its path
// (and, for some, the folder of the fixture PDFs) comes from the command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vl::testing {

inline std::string gPlugInPath;
inline std::string gFixtureFolder;

enum class PlugInFileArguments { kPlugIn, kPlugInAndFixtures };

// Takes gtest's arguments, then fills gPlugInPath (and gFixtureFolder) and
// runs the tests. 2 when an argument is missing; 1 when a --gtest_filter
// matches no test, so that a case named differently by ctest cannot pass
// unseen.
inline int RunPlugInFileTests(int argc, char** argv, PlugInFileArguments arguments) {
  ::testing::InitGoogleTest(&argc, argv);
  const bool fixtures = arguments == PlugInFileArguments::kPlugInAndFixtures;
  if (argc < (fixtures ? 3 : 2)) {
    std::fprintf(stderr, "usage: %s Z:/path/to/%s\n", argv[0],
                 fixtures ? "VLHandler-test.api Z:/path/to/fixtures" : "VLHandler.api");
    return 2;
  }
  gPlugInPath = argv[1];
  if (fixtures) gFixtureFolder = argv[2];
  const int result = RUN_ALL_TESTS();
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "%s: no test matches the filter\n", argv[0]);
    return 1;
  }
  return result;
}

}  // namespace vl::testing
