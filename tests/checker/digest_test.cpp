// The digest of the byte ranges as the checker reads them from the file:
// ranges in the array's order, pairs of length 0, and ranges it refuses.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "checker/signature_check.h"
#include "hostsim/signature_requests.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/small_documents.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;

class DigestTest : public CheckerTest {
 protected:
  // A document whose one signature has `byteRange`; the checker is run on it.
  DocumentModel::Document& Check(const std::string& byteRange) {
    DocumentModel::Document& document = Write([&](QPDF& pdf, QPDFObjectHandle catalog) {
      QPDFObjectHandle field = SignatureField(pdf, "Signature1");
      field.getKey("/V").replaceKey("/ByteRange", QPDFObjectHandle::parse(byteRange));
      catalog.replaceKey("/Padding", pdf.newStream(std::string(20000, 'p')));  // ranges over several reads
      SetFields(catalog, QPDFObjectHandle::newArray({field}));
    });
    EXPECT_EQ(CheckDocumentSignatures(document.AsCosDoc()), 0);
    return document;
  }

  static std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  static std::vector<std::uint8_t> Sha256(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> digest(32);
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
  }

  static std::vector<std::uint8_t> Held() { return {gDocumentDigest, gDocumentDigest + 32}; }
};

TEST_F(DigestTest, HashesTheRangesInTheirOrder) {
  DocumentModel::Document& document = Check("[300 50 0 0 10 4097 10 1]");
  const std::vector<std::uint8_t> file = FileBytes(document.path);
  std::vector<std::uint8_t> expected(file.begin() + 300, file.begin() + 350);
  expected.insert(expected.end(), file.begin() + 10, file.begin() + 4107);
  expected.push_back(file[10]);
  EXPECT_EQ(gDigestReady, 1);
  EXPECT_EQ(Held(), Sha256(expected)) << "unsorted, overlapping, a pair of length 0 contributing nothing";
  EXPECT_EQ(gSignatureState, kSignatureInvalid);
}

TEST_F(DigestTest, AnEmptyRangeArrayIsTheDigestOfNoBytes) {
  Check("[]");
  EXPECT_EQ(gDigestReady, 1);
  EXPECT_EQ(Held(), Sha256({}));
  EXPECT_EQ(gSignatureState, kSignatureInvalid);
}

TEST_F(DigestTest, RangesThatCannotBeReadLeaveNoDigestAndNoVerdict) {
  const char* cases[] = {
      "[0 10 20]",             // odd count
      "[0 10 (20) 5]",         // not an integer
      "[0 10 20 5.0]",         // a real is no integer either
      "[-1 10]",               // before the file
      "[0 -1]",                // more bytes than any file holds
      "[0 100000000]",         // past the end
      "[100000000 1]",         // starts past the end
  };
  for (const char* byteRange : cases) {
    SCOPED_TRACE(byteRange);
    ResetValidationState();
    KnowDate();
    DocumentModel::Document& document = Check(byteRange);
    EXPECT_EQ(gDigestReady, 0);
    EXPECT_EQ(Held(), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(gSignatureState, kSignatureUnknown);
    EXPECT_EQ(hostsim::LayerShown(document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0)),
              "unchanged");
  }
}

// With a digest held no range is read, yet every dictionary whose
// "ByteRange" is an array of an even count has its document's file asked for.
TEST_F(DigestTest, AHeldDigestIsNotComputedAgain) {
  Check("[0 10]");
  const std::vector<std::uint8_t> first = Held();
  const struct {
    const char* byteRange;
    std::size_t fileRequests;
    std::int32_t state;
  } cases[] = {
      {"[0 20]", 1, kSignatureInvalid},
      {"[0 10 (20) 5]", 1, kSignatureInvalid},  // its elements are read only for a hashing
      {"[0 10 20]", 0, kSignatureUnknown},      // an odd count ends it before its file is asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byteRange);
    gSignatureState = kSignatureUnknown;
    host_.ClearCalls();
    Check(c.byteRange);
    EXPECT_EQ(Held(), first);
    const auto& calls = host_.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("AcroSupport.33", 0) == 0 || c.rfind("AcroSupport.114", 0) == 0; }),
              0);
    for (const char* call : {"Cos.5", "PDModel.310", "PDModel.79"}) {
      EXPECT_EQ(CountCalls(call), c.fileRequests) << call;
    }
    EXPECT_EQ(gSignatureState, c.state);
  }
}

}  // namespace
}  // namespace vl::testing
