// Loads the test configuration's plug-in file (VLHandler-test.api: the test
// issuing CA, the test expiry key, the loopback time server of
// sntp-responder --fixed) the way the host does and validates every fixture
// variant through its validation callback: the values it puts and the layers
// it switches must be the ones the native build gives, and so must the host
// calls of a validation once a digest is held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "tests/checker/validation_calls.h"
#include "tests/checker/validation_run.h"
#include "tests/checker/variant_expectations.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

class ValidationDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
    host_.Policy().raiseMisuse = false;  // never throw into the DLL
    session_ = std::make_unique<hostsim::PlugInSession>(host_, module_->Main(), nullptr, module_->Instance());
    ASSERT_TRUE(session_->Load());
  }
  void TearDown() override {
    if (session_) {
      EXPECT_EQ(session_->Unload(), 1);
    }
    EXPECT_TRUE(host_.Problems().empty()) << "first problem: " << host_.Problems().front();
  }

  std::unique_ptr<hostsim::PlugInModule> module_;
  hostsim::HostSimulator host_;
  std::unique_ptr<hostsim::PlugInSession> session_;
};

// The plug-in's state lives as long as the DLL, which stays in the process
// once loaded: ctest runs each variant in a process of its own
// (--gtest_filter=*/VARIANT).
class EachVariant : public ValidationDllTest, public ::testing::WithParamInterface<VariantExpectation> {};

TEST_P(EachVariant, GetsTheValuesAndLayersOfItsVerdict) {
  const VariantExpectation& expected = GetParam();
  SCOPED_TRACE(expected.why);
  const DocumentOutcome outcome = ValidateDocument(host_, gFixtureFolder + "/" + expected.variant + ".pdf");
  ASSERT_FALSE(outcome.fields.empty());
  for (const FieldOutcome& field : outcome.fields) {
    EXPECT_EQ(field.result, 1) << field.field;
    EXPECT_EQ(field.values, expected.values) << field.field;
  }
  EXPECT_EQ(outcome.layers, expected.layers);
}

std::string VariantName(const ::testing::TestParamInfo<VariantExpectation>& info) {
  std::string name = info.param.variant;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EachVariant, ::testing::ValuesIn(VariantExpectations()), VariantName);

// Once a digest is held no byte range is read, yet the signature
// dictionary's document file is still asked for: the DLL makes the calls of
// the native build's table.
TEST_F(ValidationDllTest, AValidationAfterADigestIsHeldMakesTheCallsOfItsTable) {
  const std::string path = gFixtureFolder + "/valid.pdf";
  ValidateDocument(host_, path);
  host_.ClearCalls();
  const DocumentOutcome outcome = ValidateDocument(host_, path, {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(FirstDifference(host_.Calls(), ExpectedCallsOfValidWithADigestHeld()), "");
  EXPECT_EQ(outcome.layers.at("Signature1"), "n5");
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugInAndFixtures);
}
