// The validation entry over the fixture variants and over requests of every
// format and digest method, with the date from a loopback time server.
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "checker/signature_check.h"
#include "fixtures/pdf/pdf_fixtures.h"
#include "fixtures/sntp/sntp_responder.h"
#include "hostsim/signature_requests.h"
#include "plugin/login_state.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/small_documents.h"
#include "tests/checker/validation_calls.h"
#include "tests/checker/validation_run.h"
#include "tests/checker/variant_expectations.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;
using hostsim::RequestOptions;

// A name the resolver refuses without asking anyone.
const std::string kUnresolvable = std::string(64, 'x') + ".invalid";

class ValidationTest : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    ResetNetworkTimeForTesting();  // the entry asks the responder
    responder_ = fixtures::SntpResponder::OnFreeAddress({});
    SetTimeServerSettings({responder_->address(), responder_->address()});
  }

  std::int32_t Validate(host::ValidationRequest* request, LoginState* state = nullptr) {
    return host_.Invoke<host::handler::ValidateSignatureFn>(host_.Handler()->validateSignature, state, request);
  }

  // One request for the first signature field of a variant.
  struct Call {
    std::unique_ptr<hostsim::ValidationCall> call;
    ValuesPut Values(const hostsim::HostSimulator& host) const { return ValuesIn(host, call->Results()); }
  };
  Call Request(const std::string& variant, RequestOptions options = {}) {
    DocumentModel::Document& document = Fixture(variant);
    const auto fields = hostsim::FindSignatureFields(document.Pdf());
    return Call{std::make_unique<hostsim::ValidationCall>(host_, document, fields.at(0), options)};
  }

  std::unique_ptr<fixtures::SntpResponder> responder_;
};

TEST_F(ValidationTest, EachVariantGetsTheValuesOfItsVerdict) {
  for (const VariantExpectation& expected : VariantExpectations()) {
    SCOPED_TRACE(std::string(expected.variant) + ": " + expected.why);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    const DocumentOutcome outcome = ValidateDocument(host_, FixturePath(expected.variant));
    ASSERT_FALSE(outcome.fields.empty());
    for (const FieldOutcome& field : outcome.fields) {
      EXPECT_EQ(field.result, 1) << field.field;
      EXPECT_EQ(field.values, expected.values) << field.field;
    }
    EXPECT_EQ(outcome.layers, expected.layers);
  }
}

TEST_F(ValidationTest, EachVariantLeavesItsTextsAndExpiryValues) {
  struct Case {
    const char* variant;
    std::int32_t state;
    const char* reason;
    const char* location;
    const char* contactInfo;
    const char* date;
    const char* end;
    int number;
  };
  const char* kDate = "20240715093000+09'00'";
  const Case cases[] = {
      {"valid", kSignatureValid, "Document approved", "Seoul, KR", "signing@veltrum.test", kDate, "20991231", 1},
      {"expired", kSignatureExpired, "Document approved", "Seoul, KR", "signing@veltrum.test", kDate, "20240714", 1},
      {"exempt", kSignatureValid, "Document approved", "Seoul, KR", "signing@veltrum.test", kDate, "20221231", 0},
      {"tampered", kSignatureInvalid, "Document approved", "Seoul, KR", "signing@veltrum.test", kDate, "20991231", 1},
      {"two-fields", kSignatureValid, "Second approval", "Seoul, KR", "signing@veltrum.test", kDate, "20221231", 0},
      {"subfilter-refused", kSignatureUnknown, "Refused sub-filter", "Busan, KR", "refused@veltrum.test", kDate,
       "20991231", 1},
      {"odd-byterange", kSignatureUnknown, "", "", "", "", "", 0},
      {"no-contents", kSignatureUnknown, "", "", "", "", "", 0},
      {"korean-texts", kSignatureValid, "?? ??", "Seoul, KR", "??? ???", kDate, "20991231", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    ValidateDocument(host_, FixturePath(c.variant));
    EXPECT_EQ(gSignatureState, c.state);
    EXPECT_STREQ(gSigReason, c.reason);
    EXPECT_STREQ(gSigLocation, c.location);
    EXPECT_STREQ(gSigContactInfo, c.contactInfo);
    EXPECT_STREQ(gSigDate, c.date);
    EXPECT_STREQ(gExpiryEnd, c.end);
    EXPECT_EQ(gExpiryNumber, c.number);
  }
}

TEST_F(ValidationTest, WithoutADateOnlyTheUnknownValuesArePutAndTheNextRequestAsksAgain) {
  SetTimeServerSettings({kUnresolvable, kUnresolvable});
  Call first = Request("valid");
  EXPECT_EQ(Validate(first.call->Request()), 1);
  EXPECT_EQ(first.Values(host_), DateUnknownValues());
  EXPECT_EQ(gTimeKnown, 0);
  EXPECT_EQ(gDigestReady, 0) << "nothing else is done";

  SetTimeServerSettings({responder_->address(), responder_->address()});
  Call second = Request("valid");
  EXPECT_EQ(Validate(second.call->Request()), 1);
  EXPECT_EQ(second.Values(host_), StateValues(7, 4, 6));
  EXPECT_EQ(responder_->Requests().size(), 1u);
  EXPECT_EQ(gNetworkTime.wYear, 2024);
}

TEST_F(ValidationTest, RequestsOfOtherFormsGetTheCurrentStateOrNothing) {
  // A judged expired signature first, so that the current state shows.
  Call expired = Request("expired");
  ASSERT_EQ(Validate(expired.call->Request()), 1);
  ASSERT_EQ(gSignatureState, kSignatureExpired);
  const ValuesPut current = StateValues(7, 4, 7);

  Call cms = Request("valid");
  std::vector<std::uint8_t> record(host::kDigestValueRecordSize, 0);
  record[0] = 0x04;
  record[1] = 0x81;
  record[2] = 0x80;
  const std::uint8_t hostDigest[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  std::memcpy(record.data() + 3, hostDigest, 20);
  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = record;
    bytes[at] = value;
    return bytes;
  };
  auto resized = [&](std::size_t size) {
    std::vector<std::uint8_t> bytes = record;
    bytes.resize(size, 0);
    return bytes;
  };
  struct Case {
    const char* why;
    std::int32_t format;
    std::int32_t method;
    std::vector<std::uint8_t> value;
    bool putsCurrent;
  };
  const Case cases[] = {
      {"the plug-in's own record", 1, 2, record, true},
      {"a record of 138 bytes", 1, 2, resized(138), false},
      {"a record of 140 bytes", 1, 2, resized(140), false},
      {"a record beginning 04 81 7f", 1, 2, changed(2, 0x7f), false},
      {"a record whose 20th digest byte differs", 1, 2, changed(22, 0xff), false},
      {"format 1 with method 3", 1, 3, {}, true},
      {"format 2 with method 2", 2, 2, record, false},
      {"format 2 with method 5", 2, 5, {}, false},
      {"CMS with method 2: no reading, no judging", 4, 2, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host::ValidationRequest request = *cms.call->Request();
    request.format = c.format;
    request.digestMethod = c.method;
    request.digest = hostDigest;
    if (!c.value.empty()) {
      request.value = c.value.data();
      request.valueLength = static_cast<std::int32_t>(c.value.size());
    }
    request.results = host_.Containers().Make();
    const std::uint8_t signerDigestBefore = gSignerInfo.messageDigest[0];
    EXPECT_EQ(Validate(&request), 1);
    EXPECT_EQ(ValuesIn(host_, request.results), c.putsCurrent ? current : ValuesPut{});
    EXPECT_EQ(gSignatureState, kSignatureExpired) << "nothing is judged again";
    EXPECT_EQ(gSignerInfo.messageDigest[0], signerDigestBefore) << "the contents are not read again";
  }
}

TEST_F(ValidationTest, WithoutAHostDigestTheCheckerHashesAndTheHeldDigestServesLaterRequests) {
  // The first request of the process without a host digest: the checker
  // hashes the ranges, but no contents were read, so the message digest it
  // compares with is empty.
  Call withoutDigest = Request("valid", {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(Validate(withoutDigest.call->Request()), 1);
  const Call withDigest = Request("valid");
  EXPECT_EQ(gDigestReady, 1);
  EXPECT_EQ(std::memcmp(gDocumentDigest, withDigest.call->Digest().data(), 32), 0) << "the SHA-256 of the ranges";
  EXPECT_EQ(withoutDigest.Values(host_), StateValues(6, 2, 6));

  EXPECT_EQ(Validate(withDigest.call->Request()), 1);
  EXPECT_EQ(withDigest.Values(host_), StateValues(7, 4, 6));

  // The held digest and the last contents read then judge a document that
  // no request hashed: nothing of this one's own bytes is looked at.
  Call later = Request("tampered", {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(Validate(later.call->Request()), 1);
  EXPECT_EQ(later.Values(host_), StateValues(7, 4, 6));
}

TEST_F(ValidationTest, WithoutAHostDigestTheCheckerRunsWhateverTheFormat) {
  const struct {
    std::int32_t format;
    const char* why;
  } cases[] = {
      {host::kFormatCms, "CMS"},
      {host::kFormatRawValue, "a raw value, as the plug-in's own"},
      {2, "a format the entry knows nothing else of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    const DocumentOutcome outcome = ValidateDocument(host_, FixturePath("valid"), {c.format, host::kDigestNone});
    EXPECT_EQ(gDigestReady, 1) << "the checker hashed the ranges";
    ASSERT_EQ(outcome.fields.size(), 1u);
    EXPECT_EQ(outcome.fields[0].values, StateValues(6, 2, 6)) << "against the empty message digest of no contents";
    EXPECT_EQ(outcome.layers.at("Signature1"), "n6");
  }
}

// Once the date is known no validation asks for it again, in whatever
// document.
TEST_F(ValidationTest, TheDateIsAskedOnceAProcess) {
  ValidateDocument(host_, FixturePath("valid"));
  ASSERT_EQ(responder_->Requests().size(), 1u);
  const DocumentOutcome second = ValidateDocument(host_, FixturePath("expired"));
  const DocumentOutcome third = ValidateDocument(host_, FixturePath("valid"), {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(responder_->Requests().size(), 1u);
  EXPECT_EQ(second.fields.at(0).values, StateValues(7, 4, 7)) << "the second is judged all the same";
  EXPECT_EQ(third.fields.at(0).values, StateValues(7, 4, 6));
}

// Once a digest is held no byte range is read, yet every signature
// dictionary with a usable "ByteRange" has its document's file asked for:
// the whole call sequence of a later validation, with and without the
// host's digest.
TEST_F(ValidationTest, AValidationAfterADigestIsHeldMakesTheCallsOfItsTable) {
  ValidateDocument(host_, FixturePath("valid"));
  ASSERT_EQ(gDigestReady, 1);
  const struct {
    const char* why;
    RequestOptions options;
  } cases[] = {
      {"the host's digest again", {}},
      {"no host digest", {host::kFormatCms, host::kDigestNone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    DocumentModel::Document& document = Fixture("valid");
    const auto fields = hostsim::FindSignatureFields(document.Pdf());
    host_.ClearCalls();
    const DocumentOutcome outcome = ValidateFields(host_, document, fields, c.options);
    EXPECT_EQ(FirstDifference(host_.Calls(), ExpectedCallsOfValidWithADigestHeld()), "");
    EXPECT_EQ(outcome.layers.at("Signature1"), "n5");
  }
}

// The test issuing CA's name, which the signer information carries, holds
// O=Veltrum and OU=Test Issuing CA: either may match the expected
// organization, on its first six characters with the case of letters ignored.
TEST_F(ValidationTest, TheIssuersOrganizationOrElseItsUnitMustMatch) {
  const ValuesPut valid = StateValues(7, 4, 6);
  const ValuesPut invalid = StateValues(6, 2, 6);
  const struct {
    const char* expected;
    const char* why;
    const ValuesPut& values;
    const char* layer;
  } cases[] = {
      {"Veltrum", "the organization matches", valid, "n5"},
      {"TEST ISSUING", "only the unit matches", valid, "n5"},
      {"Testing", "the unit's first six characters differ", invalid, "n6"},
      {"Acme", "neither matches", invalid, "n6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + ": " + c.why);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    SetExpectedOrganization(c.expected);
    const DocumentOutcome outcome = ValidateDocument(host_, FixturePath("valid"));
    ASSERT_EQ(outcome.fields.size(), 1u);
    EXPECT_EQ(outcome.fields[0].values, c.values);
    EXPECT_EQ(outcome.layers.at("Signature1"), c.layer);
  }
}

// Signed fixtures that differ from "valid" only in their "SubFilter".
TEST_F(ValidationTest, EachOfTheFourSubFiltersIsJudgedAndNoOther) {
  const fixtures::pdf::FixtureWriter writer;
  const struct {
    const char* subFilter;
    ValuesPut values;
    const char* layer;
  } cases[] = {
      {"adbe.pkcs7.sha1", StateValues(7, 4, 6), "n5"},
      {"adbe.pkcs7.detached", StateValues(7, 4, 6), "n5"},
      {"adbe.x509.rsa_sha1", StateValues(7, 4, 6), "n5"},
      {"ETSI.CAdES.detached", StateValues(7, 4, 6), "n5"},
      {"ETSI.RFC3161", StateValues(0, 1, 6), "unchanged"},
      {"adbe.pkcs7.Detached", StateValues(0, 1, 6), "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subFilter);
    ResetCheckerStateForTesting();
    ClearSignatureInfo();
    fixtures::pdf::Variant variant = *fixtures::pdf::FindVariant("valid");
    variant.signatures.at(0).subFilter = c.subFilter;
    const std::string path = folder_.File(std::string(c.subFilter) + ".pdf");
    writer.Write(variant, path);
    const DocumentOutcome outcome = ValidateDocument(host_, path);
    ASSERT_EQ(outcome.fields.size(), 1u);
    EXPECT_EQ(outcome.fields[0].values, c.values);
    EXPECT_EQ(outcome.layers.at("Signature1"), c.layer);
  }
}

TEST_F(ValidationTest, ARangePastTheEndOfTheFileLeavesNoDigestHeld) {
  Call pastEnd = Request("range-past-eof", {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(Validate(pastEnd.call->Request()), 1);
  EXPECT_EQ(pastEnd.Values(host_), ValuesPut{}) << "no digest held: nothing is put";
  EXPECT_EQ(gDigestReady, 0);
  EXPECT_EQ(gSignatureState, kSignatureUnknown);

  Call next = Request("valid", {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(Validate(next.call->Request()), 1);
  EXPECT_EQ(gDigestReady, 1) << "the next signature hashes its own ranges";
}

TEST_F(ValidationTest, NoContentsStillLeavesTheDigestHeld) {
  std::strcpy(gSigReason, "earlier");
  Call noContents = Request("no-contents", {host::kFormatCms, host::kDigestNone});
  EXPECT_EQ(Validate(noContents.call->Request()), 1);
  EXPECT_EQ(gDigestReady, 1);
  EXPECT_EQ(noContents.Values(host_), StateValues(0, 1, 6));
  EXPECT_STREQ(gSigReason, "earlier") << "no texts are read";
}

TEST_F(ValidationTest, ASubFilterThatIsAStringReadsNoTexts) {
  DocumentModel::Document& document = Changed("subfilter-refused", [](QPDF& pdf) {
    pdf.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0).getKey("/V").replaceKey(
        "/SubFilter", QPDFObjectHandle::newString("adbe.pkcs7.detached"));
  });
  std::strcpy(gSigReason, "earlier");
  EXPECT_EQ(CheckDocumentSignatures(document.AsCosDoc()), 0);
  EXPECT_STREQ(gSigReason, "earlier");
  EXPECT_EQ(gSignatureState, kSignatureUnknown);
}

TEST_F(ValidationTest, TheCalleeNeedsALoginStateAndARequest) {
  Call call = Request("valid");
  LoginState* registered = gLoginState;
  gLoginState = nullptr;
  EXPECT_EQ(Validate(call.call->Request()), -1);
  gLoginState = registered;
  EXPECT_EQ(Validate(nullptr), -1);
  EXPECT_EQ(call.Values(host_), ValuesPut{});
  EXPECT_EQ(responder_->Requests().size(), 0u) << "nothing ran";
}

TEST_F(ValidationTest, AHostFailureInsideIsKeptAsTheLastError) {
  Call call = Request("valid");
  DocumentModel::Document& document = Fixture("valid");
  host::ValidationRequest request = *call.call->Request();
  request.document = document.AsCosDoc();
  host_.Documents().Close(document);  // its Cos document is stale now
  LoginState state;
  EXPECT_EQ(Validate(&request, &state), -1);
  EXPECT_NE(state.lastError, 0);
  EXPECT_EQ(host_.ErrorMessage(state.lastError), "Error at File: VLHandler , Line: __LINE__");
  // The simulator recorded the stale value the plug-in handed it.
  ASSERT_FALSE(host_.Problems().empty());
  const_cast<std::vector<std::string>&>(host_.Problems()).clear();
}

}  // namespace
}  // namespace vl::testing
