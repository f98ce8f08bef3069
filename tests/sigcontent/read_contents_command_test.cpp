#include "hostsim/read_contents_command.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/cms/cms_fixtures.h"
#include "platform/ansi_code_page.h"
#include "sigcontent/signature_info.h"

namespace vl::hostsim {
namespace {

class ReadContentsCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetAnsiCodePage(949);
    fixtures::SignatureOptions options;
    options.names = fixtures::NameStyle::kKoreanUtf8;
    options.token.accuracyMillis = 500;
    options.token.ordering = true;
    std::vector<std::uint8_t> bytes = fixtures::MakeSignature(options);
    bytes.resize(bytes.size() + 1024, 0);  // as in a PDF's "Contents"
    path_ = testing::TempDir() + "read_contents_command_test.der";
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    std::remove(path_.c_str());
    platform::SetAnsiCodePage(1252);
  }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunReadContentsCommand(args, out_, err_);
  }

  std::string path_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ReadContentsCommandTest, PrintsTheRecordsFieldByField) {
  ASSERT_EQ(Run({path_}), 0) << err_.str();
  const std::string text = out_.str();
  const std::string expected[] = {
      "signer:\n  country: KR\n  organization: 벨트럼 테스트\n  organizational unit: 인증 센터\n"
      "  common name: 벨트럼 시험 인증기관\n  digest algorithm: SHA 256\n  message digest: ",
      "  certificates length: " + std::to_string(gSignerInfo.certificatesLength) + "\ntoken:\n",
      "  certificates length: " + std::to_string(gTokenInfo.certificatesLength) + "\ntimestamp:\n",
      "  version: 1\n  policy identifier: 1.2.3.4.1\n  hash algorithm: SHA 256\n",
      "  serial number: " + std::to_string(gTimestampInfo.serialNumber) + "\n",
      "  generation time: 20250615123456Z\n  accuracy: 0.5\n  ordering: true\n",
      "  tsa name:\n    country: KR\n    organization: 벨트럼 테스트\n",
      "    common name: 벨트럼 시점확인\n",
  };
  for (const std::string& part : expected) {
    EXPECT_NE(text.find(part), std::string::npos) << "missing:\n" << part << "\nin:\n" << text;
  }
  // Digests in hex, 32 bytes for SHA 256.
  const std::size_t digest = text.find("message digest: ") + 16;
  EXPECT_EQ(text.find('\n', digest) - digest, 64u);
  EXPECT_GT(gTokenInfo.certificatesLength, 0u);
}

TEST_F(ReadContentsCommandTest, PrintsJson) {
  ASSERT_EQ(Run({"--json", path_}), 0) << err_.str();
  const std::string json = out_.str();
  for (const char* part :
       {"{\"recognised\":true,\"signer\":{\"subject\":{\"country\":\"KR\",\"organization\":\"벨트럼 테스트\"",
        "\"digestAlgorithm\":\"SHA 256\",\"messageDigest\":\"",
        "\"timestamp\":{\"version\":1,\"policyIdentifier\":\"1.2.3.4.1\"",
        "\"ordering\":true,\"tsaName\":{\"country\":\"KR\""}) {
    EXPECT_NE(json.find(part), std::string::npos) << "missing " << part << " in " << json;
  }
  EXPECT_EQ(json.back(), '\n');
}

// The value after `label` on the first line that carries it.
std::string ValueAfter(const std::string& text, const std::string& label, std::size_t from = 0) {
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) return "<no " + label + ">";
  const std::size_t start = at + label.size();
  return text.substr(start, text.find('\n', start) - start);
}

std::string Hex(const unsigned char* bytes, std::size_t length) {
  std::string hex;
  char pair[3];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += pair;
  }
  return hex;
}

TEST_F(ReadContentsCommandTest, PrintsEachDigestWholeAtItsAlgorithmsLength) {
  const std::string content = "Veltrum fixture document";
  const struct {
    fixtures::Digest digest;
    const EVP_MD* (*md)();
  } cases[] = {
      {fixtures::Digest::kSha1, EVP_sha1},
      {fixtures::Digest::kSha256, EVP_sha256},
      {fixtures::Digest::kSha384, EVP_sha384},
      {fixtures::Digest::kSha512, EVP_sha512},
  };
  for (const auto& c : cases) {
    fixtures::SignatureOptions options;
    options.signerDigest = c.digest;
    options.token.imprint = fixtures::Digest::kSha512;
    const std::vector<std::uint8_t> bytes = fixtures::MakeSignature(options, content);
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(content.data(), content.size(), digest, &length, c.md(), nullptr), 1);
    SCOPED_TRACE(EVP_MD_get0_name(c.md()));

    ASSERT_EQ(Run({path_}), 0) << err_.str();
    const std::string text = out_.str();
    EXPECT_EQ(ValueAfter(text, "message digest: "), Hex(digest, length)) << "the signer's digest of the content";
    const std::size_t token = text.find("token:\n");
    EXPECT_EQ(ValueAfter(text, "message digest: ", token).size(), 64u) << "the token's, SHA-256";
    EXPECT_EQ(ValueAfter(text, "hashed message: ").size(), 128u) << "the SHA-512 imprint";

    ASSERT_EQ(Run({path_, "--json"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("\"messageDigest\":\"" + Hex(digest, length) + "\""), std::string::npos)
        << out_.str();
  }
}

TEST_F(ReadContentsCommandTest, RefusesWhatIsNoCall) {
  const std::string directory = testing::TempDir();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{}, 2, "which file?"},
      {{"--xml", "a.der"}, 2, "unexpected argument '--xml'"},
      {{"a.der", "b.der"}, 2, "unexpected argument 'b.der'"},
      {{directory + "no-such-file.der"}, 1, "cannot read " + directory + "no-such-file.der"},
      {{directory}, 1, directory + " is a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_EQ(err_.str().rfind("vlhost read-contents: " + c.message + "\n", 0), 0u) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
}

// Bytes that are no CMS signed data fill nothing, and the command says so
// rather than print empty records.
TEST_F(ReadContentsCommandTest, SaysWhenItRecognisedNothing) {
  for (const std::string& bytes : {std::string("%PDF-1.7\nnot a signature\n"), std::string(64, '\0'),
                                   std::string("\x30\x03\x02\x01\x01", 5)}) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Run({path_}), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "vlhost read-contents: nothing recognised in " + path_ +
                              ": it does not begin with CMS signed data that the contents reader walks\n");
    EXPECT_EQ(Run({path_, "--json"}), 1);
    EXPECT_EQ(out_.str().rfind("{\"recognised\":false,\"signer\":{", 0), 0u) << out_.str();
  }
}

}  // namespace
}  // namespace vl::hostsim
