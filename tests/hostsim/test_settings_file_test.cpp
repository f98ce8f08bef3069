// The test settings file in fixtures/keys, which the demo and the benchmark
// hand to vlhost: it gives every setting, each as the test configuration (the
// test programs and VLHandler-test.api) has it built in, so that a vlhost
// built with other settings runs as the test plug-in file does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/settings.h"
#include "hostsim/settings_file.h"

namespace vl::testing {
namespace {

const std::string kTestSettings = std::string(VL_SOURCE_DIR) + "/fixtures/keys/test-settings.json";

TEST(TestSettingsFileTest, GivesEverySettingAsTheTestConfigurationHasItBuiltIn) {
  RestoreBuiltInSettings();
  std::string error;
  const auto settings = hostsim::ReadSettingsFile(kTestSettings, error);
  ASSERT_TRUE(settings) << error;

  ASSERT_TRUE(settings->organization) << "no organization";
  EXPECT_EQ(*settings->organization, GetExpectedOrganization());
  ASSERT_TRUE(settings->issuingCertificate) << "no issuing_certificate";
  EXPECT_TRUE(*settings->issuingCertificate == GetIssuingCertificate())
      << settings->certificatePath.value_or("") << " is not the test configuration's issuing certificate";
  ASSERT_TRUE(settings->timeServers) << "no time_servers";
  EXPECT_EQ(settings->timeServers->primary, GetTimeServerSettings().primary);
  EXPECT_EQ(settings->timeServers->fallback, GetTimeServerSettings().fallback);

  // Compared, never shown.
  const ExpiryRecordKey& builtIn = GetExpiryRecordKey();
  ASSERT_TRUE(settings->expiryKey && settings->expiryIv) << "no expiry_key or no expiry_iv";
  EXPECT_TRUE(std::equal(settings->expiryKey->begin(), settings->expiryKey->end(), builtIn.key.begin(),
                         builtIn.key.end()))
      << "expiry_key is not the key of fixtures/keys/expiry-record-test.key";
  EXPECT_TRUE(std::equal(settings->expiryIv->begin(), settings->expiryIv->end(), builtIn.iv.begin(),
                         builtIn.iv.end()))
      << "expiry_iv is not the vector of fixtures/keys/expiry-record-test.key";
}

}  // namespace
}  // namespace vl::testing
