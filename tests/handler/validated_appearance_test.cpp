// The appearance names against the values the validation entry really puts
// for signed fixture documents, and the signing round trip: the handler's
// own signature value handed back to its validation entry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "host/language.h"
#include "hostsim/appearance_report.h"
#include "hostsim/signature_requests.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/validation_run.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

class ValidatedAppearanceTest : public CheckerTest {
 protected:
  const host::SignatureHandlerRecord& Record() const { return *host_.Handler(); }

  std::int32_t Validate(host::ValidationRequest* request) {
    return host_.Invoke<hf::ValidateSignatureFn>(Record().validateSignature, nullptr, request);
  }
};

TEST_F(ValidatedAppearanceTest, NamesAndTemplatesFollowTheVerdictOfEachVariant) {
  const struct {
    const char* variant;
    const char* layer1;  // null: the null atom
    const char* layer3;
    const char* firstLine;
    std::size_t englishBytes;
  } cases[] = {
      {"valid", "Veltrum Signature Valid", nullptr, "% VLValid", 336},
      {"expired", "Veltrum Signature Expired", nullptr, "% VLExpired", 664},
      {"tampered", nullptr, "Veltrum Signature Invalid", "% VLInvalid", 507},
      {"other-issuer", nullptr, "Veltrum Signature Invalid", "% VLInvalid", 507},
      {"no-contents", "Veltrum Signature Unknown", nullptr, "% VLUnknown", 635},
  };
  gKorean = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    hostsim::DocumentModel::Document& document = Fixture(c.variant);
    const auto fields = hostsim::FindSignatureFields(document.Pdf());
    ASSERT_FALSE(fields.empty());
    hostsim::ValidationCall call(host_, document, fields.at(0), {});
    ASSERT_EQ(Validate(call.Request()), 1);

    const hostsim::AppearanceReport report = hostsim::ReportAppearance(host_, Record(), call.Results());
    EXPECT_EQ(report.layer1, c.layer1 ? std::optional<std::string>(c.layer1) : std::nullopt);
    EXPECT_EQ(report.layer3, c.layer3 ? std::optional<std::string>(c.layer3) : std::nullopt);
    ASSERT_EQ(report.templates.size(), 1u);
    EXPECT_EQ(report.templates[0].firstLine, c.firstLine);
    EXPECT_EQ(report.templates[0].length, c.englishBytes);
    EXPECT_TRUE(report.templates[0].endsInQ);
  }
}

TEST_F(ValidatedAppearanceTest, WithoutADateTheUnknownNameIsShown) {
  ResetNetworkTimeForTesting();
  const std::string unresolvable = std::string(64, 'x') + ".invalid";  // refused without asking anyone
  SetTimeServerSettings({unresolvable, unresolvable});
  host::Container results = host_.Containers().Make();
  host::ValidationRequest request{};
  request.format = host::kFormatCms;
  request.digestMethod = host::kDigestNone;
  request.results = results;
  ASSERT_EQ(Validate(&request), 1);
  EXPECT_EQ(ValuesIn(host_, results), DateUnknownValues());
  const hostsim::AppearanceReport report = hostsim::ReportAppearance(host_, Record(), results);
  EXPECT_EQ(report.layer1, "Veltrum Signature Unknown");
  EXPECT_EQ(report.layer3, std::nullopt);
}

TEST_F(ValidatedAppearanceTest, TheOwnSignatureValueIsAcceptedWithItsDigestOnly) {
  // A judged state first, so that the values put show it.
  {
    hostsim::DocumentModel::Document& document = Fixture("expired");
    hostsim::ValidationCall call(host_, document, hostsim::FindSignatureFields(document.Pdf()).at(0), {});
    ASSERT_EQ(Validate(call.Request()), 1);
  }
  std::uint8_t digest[20];
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(0x30 + 7 * i);
  host::SignatureValueRequest made{};
  made.format = host::kFormatRawValue;
  made.digestMethod = host::kDigestSha1;
  made.digest = digest;
  made.make = 1;
  ASSERT_EQ(host_.Invoke<hf::MakeSignatureValueFn>(Record().makeSignatureValue, nullptr, &made), 1);
  ASSERT_EQ(made.recordSize, 139);

  auto validate = [&](const std::uint8_t* hostDigest) {
    host::Container results = host_.Containers().Make();
    host::ValidationRequest request{};
    request.format = host::kFormatRawValue;
    request.digestMethod = host::kDigestSha1;
    request.digest = hostDigest;
    request.value = made.record;
    request.valueLength = made.recordSize;
    request.results = results;
    EXPECT_EQ(Validate(&request), 1);
    return ValuesIn(host_, results);
  };
  EXPECT_EQ(validate(digest), StateValues(7, 4, 7));
  for (int changed : {0, 19}) {
    std::uint8_t other[20];
    std::memcpy(other, digest, sizeof other);
    other[changed] ^= 0x01;
    EXPECT_TRUE(validate(other).empty()) << "digest byte " << changed << " changed";
  }
  host_.Free(made.record);
}

}  // namespace
}  // namespace vl::testing
