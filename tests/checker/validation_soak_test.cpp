// One process, one loaded plug-in, the whole fixture set validated 1,000
// times, as a host that stays up with the documents open validates them
// again and again: every variant is opened once, and each round has every
// field that names the handler validated, in every document. Every round
// must answer what the first did, the simulator must notice no misuse, and
// the network date is asked once. Under the linux-asan preset LeakSanitizer
// looks at exit for anything the plug-in or the simulator lost on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/sntp/sntp_responder.h"
#include "hostsim/signature_requests.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/validation_run.h"
#include "tests/checker/variant_expectations.h"

namespace vl::testing {
namespace {

constexpr int kRounds = 1000;

class ValidationSoakTest : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    ResetNetworkTimeForTesting();  // the first validation asks the responder
    responder_ = fixtures::SntpResponder::OnFreeAddress({});
    SetTimeServerSettings({responder_->address(), responder_->address()});
  }

  struct OpenDocument {
    hostsim::DocumentModel::Document* document;
    std::vector<hostsim::SignatureField> fields;
  };

  OpenDocument Open(const std::string& variant) {
    hostsim::DocumentModel::Document& document = host_.Documents().Open(FixturePath(variant));
    return OpenDocument{&document, hostsim::FindSignatureFields(document.Pdf())};
  }

  DocumentOutcome ValidateOnce(const OpenDocument& open) {
    DocumentOutcome outcome = ValidateFields(host_, *open.document, open.fields);
    host_.ClearCalls();  // the call log would otherwise grow with every round
    return outcome;
  }

  std::unique_ptr<fixtures::SntpResponder> responder_;
};

bool SameOutcome(const DocumentOutcome& a, const DocumentOutcome& b) {
  if (a.layers != b.layers || a.fields.size() != b.fields.size()) return false;
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    if (a.fields[i].field != b.fields[i].field || a.fields[i].result != b.fields[i].result ||
        a.fields[i].values != b.fields[i].values) {
      return false;
    }
  }
  return true;
}

TEST_F(ValidationSoakTest, TheFixtureSetAThousandTimesOverAnswersAsTheFirstTime) {
  const std::vector<VariantExpectation> variants = VariantExpectations();
  // A variant that gets no verdict is answered with the state the one before
  // it left, which the table (made with a fresh state each) cannot know.
  const ValuesPut noVerdict = StateValues(0, 1, 6);
  std::vector<OpenDocument> documents;
  std::vector<DocumentOutcome> first;
  for (const VariantExpectation& expected : variants) {
    SCOPED_TRACE(expected.variant);
    documents.push_back(Open(expected.variant));
    first.push_back(ValidateOnce(documents.back()));
    const DocumentOutcome& outcome = first.back();
    ASSERT_FALSE(outcome.fields.empty());
    for (const FieldOutcome& field : outcome.fields) {
      EXPECT_EQ(field.result, 1) << field.field;
      if (expected.values != noVerdict) {
        EXPECT_EQ(field.values, expected.values) << field.field;
      }
    }
    EXPECT_EQ(outcome.layers, expected.layers);
  }
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(host_.Problems().empty()) << host_.Problems().front();

  for (int round = 1; round < kRounds; ++round) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
      ASSERT_TRUE(SameOutcome(ValidateOnce(documents[i]), first[i]))
          << variants[i].variant << " answered otherwise in round " << round + 1;
    }
    ASSERT_TRUE(host_.Problems().empty()) << "round " << round + 1 << ": " << host_.Problems().front();
  }
  EXPECT_EQ(responder_->Requests().size(), 1u) << "the network date is asked once per process";
  for (OpenDocument& open : documents) host_.Documents().Close(*open.document);
}

}  // namespace
}  // namespace vl::testing
