// poppler's pdfsig as an independent judge of integrity: it must find the
// intact signatures valid and the tampered one's digest wrong.
#include <gtest/gtest.h>

#include "tests/pdf_fixtures/fixture_files.h"

namespace vl::fixtures::pdf::test {
namespace {

// pdfsig's report of one file, certificate trust left out.
std::string PdfSig(const std::string& path) {
  const CommandResult result = RunProgram({Tool("VL_PDFSIG"), "-nocert", path});
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(PdfSigOracle, FindsTheValidSignatureIntact) {
  const std::string report = PdfSig(Fixture("valid").path);
  EXPECT_NE(report.find("- Signature Field Name: Signature1"), std::string::npos) << report;
  EXPECT_NE(report.find("- Signer Certificate Common Name: Veltrum TEST Signer"),
            std::string::npos) << report;
  EXPECT_NE(report.find("- Signature Type: adbe.pkcs7.detached"), std::string::npos) << report;
  EXPECT_NE(report.find("- Total document signed"), std::string::npos) << report;
  EXPECT_NE(report.find("- Signature Validation: Signature is Valid."), std::string::npos)
      << report;
}

TEST(PdfSigOracle, FindsTheTamperedDigestWrong) {
  const std::string report = PdfSig(Fixture("tampered").path);
  EXPECT_NE(report.find("- Signature Validation: Digest Mismatch."), std::string::npos) << report;
  EXPECT_EQ(report.find("Signature is Valid"), std::string::npos) << report;
}

TEST(PdfSigOracle, FindsBothRevisionsOfTwoFieldsIntact) {
  const std::string report = PdfSig(Fixture("two-fields").path);
  EXPECT_EQ(Count(report, "- Signature Validation: Signature is Valid."), 2u) << report;
  EXPECT_NE(report.find("- Not total document signed"), std::string::npos) << report;
  EXPECT_NE(report.find("- Signature Field Name: Signature2"), std::string::npos) << report;
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
