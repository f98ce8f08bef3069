// The signature framework's side of a validation: which fields it finds and
// in which order, the digest it hands over, the request it makes, and how it
// tells which layer a widget shows.
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstring>
#include <fstream>

#include "hostsim/signature_requests.h"
#include "tests/hostsim/test_documents.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;

QPDFObjectHandle Field(QPDF& pdf, const std::string& dictionary) {
  return pdf.makeIndirectObject(QPDFObjectHandle::parse(dictionary));
}

class SignatureRequestsTest : public PlugInTest {
 protected:
  DocumentModel::Document& Open(const std::function<void(QPDF&, QPDFObjectHandle)>& fill) {
    const std::string path = folder_.File("doc" + std::to_string(++opened_) + ".pdf");
    WritePdf(path, fill);
    return host_.Documents().Open(path);
  }
  TemporaryFolder folder_;
  int opened_ = 0;
};

TEST_F(SignatureRequestsTest, FieldsAreFoundInTheCheckersOrder) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle handler = QPDFObjectHandle::parse("<< /Filter /TVRL:Veltrum >>");
    QPDFObjectHandle first = Field(pdf, "<< /FT /Sig /T (First) >>");
    first.replaceKey("/V", handler);
    QPDFObjectHandle kidOfSig = Field(pdf, "<< /FT /Sig /T (KidOfSig) >>");
    first.replaceKey("/Kids", QPDFObjectHandle::newArray({kidOfSig}));
    QPDFObjectHandle text = Field(pdf, "<< /FT /Tx /T (Text) >>");
    text.replaceKey("/Kids", QPDFObjectHandle::newArray({Field(pdf, "<< /FT /Sig /T (UnderText) >>")}));
    QPDFObjectHandle parent = Field(pdf, "<< /T (Parent) >>");
    QPDFObjectHandle nested = Field(pdf, "<< /FT /Sig /T (Nested) /V << /Filter /Adobe.PPKLite >> >>");
    QPDFObjectHandle loop = Field(pdf, "<< /T (Loop) >>");
    parent.replaceKey("/Kids", QPDFObjectHandle::newArray({nested, loop}));
    loop.replaceKey("/Kids", QPDFObjectHandle::newArray({parent}));  // back to an ancestor
    QPDFObjectHandle last = Field(pdf, "<< /FT /Sig /T (Last) >>");
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", QPDFObjectHandle::newArray({first, text, parent, last}));
    catalog.replaceKey("/AcroForm", form);
  });
  const auto fields = hostsim::FindSignatureFields(document.Pdf());
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "First");
  EXPECT_TRUE(fields[0].namesHandler);
  EXPECT_EQ(fields[1].name, "Parent.Nested");
  EXPECT_FALSE(fields[1].namesHandler);
  EXPECT_EQ(fields[2].name, "Last");
  EXPECT_FALSE(fields[2].namesHandler);
}

TEST_F(SignatureRequestsTest, ADocumentWithoutAFormHasNoSignatureFields) {
  DocumentModel::Document& document = Open([](QPDF&, QPDFObjectHandle) {});
  EXPECT_TRUE(hostsim::FindSignatureFields(document.Pdf()).empty());
}

TEST_F(SignatureRequestsTest, TheHostsDigestTakesTheBytesOfTheRangesThatExist) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    catalog.replaceKey("/Bulk", pdf.newStream(std::string(100000, 'b')));
  });
  std::string bytes;
  {
    std::ifstream in(document.path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const long long size = static_cast<long long>(bytes.size());
  auto sha256 = [&](std::initializer_list<std::pair<long long, long long>> ranges) {
    SHA256_CTX context;
    SHA256_Init(&context);
    for (auto [start, length] : ranges) SHA256_Update(&context, bytes.data() + start, static_cast<std::size_t>(length));
    std::vector<std::uint8_t> digest(32);
    SHA256_Final(digest.data(), &context);
    return digest;
  };
  const struct {
    std::string ranges;
    std::vector<std::uint8_t> expected;
    const char* why;
  } cases[] = {
      {"[0 10 20 30]", sha256({{0, 10}, {20, 30}}), "two ranges in order"},
      {"[20 30 0 10]", sha256({{20, 30}, {0, 10}}), "the order the array states"},
      {"[0 10 20 30 99]", sha256({{0, 10}, {20, 30}}), "an odd last element is ignored"},
      {"[0 10 /X 5 20 30]", sha256({{0, 10}, {20, 30}}), "a pair that is not two integers is passed over"},
      {"[0 10 -5 5 20 -1]", sha256({{0, 10}}), "negative offsets and lengths are passed over"},
      {"[100 " + std::to_string(size) + "]", sha256({{100, size - 100}}), "only the bytes that exist"},
      {"[]", sha256({}), "no ranges: the digest of nothing"},
  };
  for (const auto& c : cases) {
    QPDFObjectHandle signature = QPDFObjectHandle::parse(std::string("<< /ByteRange ") + c.ranges + " >>");
    EXPECT_EQ(hostsim::HostDigest(document.path, signature, host::kDigestSha256), c.expected) << c.why;
  }
  QPDFObjectHandle signature = QPDFObjectHandle::parse("<< /ByteRange [0 10] >>");
  std::vector<std::uint8_t> sha1(20);
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), 10, sha1.data());
  EXPECT_EQ(hostsim::HostDigest(document.path, signature, host::kDigestSha1), sha1);
  EXPECT_EQ(hostsim::HostDigest(document.path, signature, host::kDigestSha256Alternate).size(), 32u);
  EXPECT_TRUE(hostsim::HostDigest(document.path, signature, host::kDigestNone).empty());
}

TEST_F(SignatureRequestsTest, ARequestCarriesTheDigestTheContentsAndAFreshContainer) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle field = Field(pdf, "<< /FT /Sig /T (S) >>");
    field.replaceKey("/V", QPDFObjectHandle::parse("<< /Filter /TVRL:Veltrum /ByteRange [0 10] /Contents <3082000000> >>"));
    QPDFObjectHandle noContents = Field(pdf, "<< /FT /Sig /T (N) /V << /Filter /TVRL:Veltrum /Contents 5 >> >>");
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field, noContents}));
  });
  const auto fields = hostsim::FindSignatureFields(document.Pdf());
  ASSERT_EQ(fields.size(), 2u);
  hostsim::ValidationCall call(host_, document, fields[0], hostsim::RequestOptions{});
  host::ValidationRequest* request = call.Request();
  EXPECT_EQ(request->format, 4);
  EXPECT_EQ(request->digestMethod, 3);
  ASSERT_NE(request->digest, nullptr);
  EXPECT_EQ(request->valueLength, 5);
  EXPECT_EQ(std::memcmp(request->value, "\x30\x82\x00\x00\x00", 5), 0) << "the zero padding is handed over as it stands";
  EXPECT_EQ(request->document, document.AsCosDoc());
  EXPECT_TRUE(host_.Containers().Contains(request->results));
  EXPECT_TRUE(host_.Containers().Puts(request->results).empty());

  hostsim::ValidationCall none(host_, document, fields[1], hostsim::RequestOptions{4, 0});
  EXPECT_EQ(none.Request()->value, nullptr);
  EXPECT_EQ(none.Request()->valueLength, 0);
  EXPECT_EQ(none.Request()->digest, nullptr);
  EXPECT_NE(none.Request()->results, request->results);

  call.CheckUntouched(host_);
  EXPECT_TRUE(host_.Problems().empty());
  const_cast<std::uint8_t*>(request->value)[0] = 0;
  call.CheckUntouched(host_);
  ASSERT_EQ(host_.Problems().size(), 1u);
  EXPECT_EQ(host_.Problems()[0], "the validation callback changed its request");
}

TEST_F(SignatureRequestsTest, TheLayerShownIsTheOneN2RefersTo) {
  QPDFObjectHandle field;
  DocumentModel::Document& document = Open([&](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle layers = QPDFObjectHandle::newDictionary();
    for (const char* name : {"/n0", "/n2", "/n5", "/n6", "/n7"}) layers.replaceKey(name, pdf.newStream(name));
    QPDFObjectHandle frm = pdf.newStream("/n0 Do /n2 Do");
    frm.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
    frm.getDict().getKey("/Resources").replaceKey("/XObject", layers);
    QPDFObjectHandle normal = pdf.newStream("/FRM Do");
    normal.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
    normal.getDict().getKey("/Resources").replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    normal.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/FRM", frm);
    QPDFObjectHandle f = Field(pdf, "<< /FT /Sig >>");
    f.replaceKey("/AP", QPDFObjectHandle::newDictionary());
    f.getKey("/AP").replaceKey("/N", normal);
    catalog.replaceKey("/F", f);
  });
  field = document.Pdf().getRoot().getKey("/F");
  EXPECT_EQ(hostsim::LayerShown(field), "unchanged");
  QPDFObjectHandle layers =
      field.getKey("/AP").getKey("/N").getDict().getKey("/Resources").getKey("/XObject").getKey("/FRM").getDict()
          .getKey("/Resources").getKey("/XObject");
  for (const char* name : {"n5", "n6", "n7"}) {
    layers.replaceKey("/n2", layers.getKey(std::string("/") + name));
    EXPECT_EQ(hostsim::LayerShown(field), name);
  }
  EXPECT_EQ(hostsim::LayerShown(document.Pdf().getRoot()), "unchanged");
}

}  // namespace
}  // namespace vl::testing
