// vlhost's settings file: what it refuses, in one line that names the file
// and never holds the expiry key or vector; where a relative certificate
// path points; and that the settings it gives reach the plug-in while those
// it leaves out keep their built-in values.
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/settings.h"
#include "hostsim/settings_file.h"
#include "platform/ansi_code_page.h"
#include "tests/hostsim/test_documents.h"

namespace vl::testing {
namespace {

// Recognisable stand-ins for a real key and vector, so that any echo shows.
const std::string kKey = "SECRETKEY-0123456789-abcdefghijk";  // 32
const std::string kIv = "SECRETIV-0123456";                   // 16
const std::string kTestCa = std::string(VL_SOURCE_DIR) + "/fixtures/keys/test-issuing-ca.pem";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string DerOf(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  unsigned char* der = nullptr;
  const int length = certificate != nullptr ? i2d_X509(certificate, &der) : 0;
  std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length > 0 ? length : 0));
  OPENSSL_free(der);
  X509_free(certificate);
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RestoreBuiltInSettings();
    platform::SetAnsiCodePage(1252);
  }
  std::string Write(const std::string& text, const std::string& name = "settings.json") {
    const std::string path = folder_.File(name);
    WriteFile(path, text);
    return path;
  }
  TemporaryFolder folder_;
};

TEST_F(SettingsFileTest, RefusesAMalformedFileInOneLineWithoutTheSecrets) {
  const std::string key = "\"expiry_key\": \"" + kKey + "\"";
  const std::string iv = "\"expiry_iv\": \"" + kIv + "\"";
  WriteFile(folder_.File("not-a-certificate.pem"), "-----BEGIN CERTIFICATE-----\nnonsense\n");
  const struct {
    std::string text;
    std::string fault;
  } cases[] = {
      {"", "not JSON: the text ends where a value should be at line 1, column 1"},
      {"{" + key + ", " + iv, "not JSON: ',' or '}' was expected at line 1, column 83"},
      {"{" + key + " " + iv + "}", "not JSON: ',' or '}' was expected at line 1, column 51"},
      {"{\"expiry_key\": \"" + kKey + "\\q\"}", "not JSON: an unknown escape inside a string"},
      {"[\"" + kKey + "\"]", "the settings must be a JSON object, not an array"},
      {"{" + key + ", \"expiry_kye\": \"" + kIv + "\"}", "unknown key \"expiry_kye\" (known: organization,"},
      {"{\"organization\": 7}", "\"organization\" must be a string, not a number"},
      {"{\"organization\": \"\"}", "\"organization\" must not be empty"},
      {"{\"organization\": \"\xec\x84\x9c\xeb\xaa\x85\"}", "\"organization\" has characters the ANSI code page lacks"},
      {"{\"issuing_certificate\": [\"ca.pem\"]}", "\"issuing_certificate\" must be a string (a file path), not an array"},
      {"{\"issuing_certificate\": \"missing.pem\"}", "\"issuing_certificate\": cannot read " + folder_.File("missing.pem")},
      {"{\"issuing_certificate\": \"not-a-certificate.pem\"}",
       "\"issuing_certificate\": " + folder_.File("not-a-certificate.pem") + " is not an X.509 certificate"},
      {"{\"expiry_key\": \"" + kKey.substr(1) + "\"}", "\"expiry_key\" must be 32 printable ASCII characters"},
      {"{\"expiry_key\": \"" + kKey + "x\"}", "\"expiry_key\" must be 32 printable ASCII characters"},
      {"{\"expiry_key\": \"" + kKey.substr(1) + "\xc3\xa9\"}", "\"expiry_key\" must be 32 printable ASCII characters"},
      {"{\"expiry_key\": \"" + kKey.substr(1) + "\x7f\"}", "\"expiry_key\" must be 32 printable ASCII characters"},
      {"{\"expiry_key\": 12345}", "\"expiry_key\" must be a string of 32 printable ASCII characters, not a number"},
      {"{\"expiry_iv\": \"" + kIv.substr(1) + "\"}", "\"expiry_iv\" must be 16 printable ASCII characters"},
      {"{" + key + ", " + key + "}", "not JSON: a member is named twice"},
      {"{\"time_servers\": \"127.0.0.1\"}", "\"time_servers\" must be an array of two host names"},
      {"{\"time_servers\": [\"127.0.0.1\"]}", "\"time_servers\" must be an array of two host names"},
      {"{\"time_servers\": [\"127.0.0.1\", \"a b\"]}", "\"time_servers\" must be an array of two host names"},
      {"{\"time_servers\": [\"127.0.0.1\", 5]}", "\"time_servers\" must be an array of two host names"},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.text);
    std::string error;
    EXPECT_FALSE(hostsim::ReadSettingsFile(path, error)) << c.text;
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& secret : {kKey.substr(0, 10), kKey.substr(10, 10), kKey.substr(22), kIv.substr(0, 8),
                                      kIv.substr(8)}) {
      EXPECT_EQ(error.find(secret), std::string::npos) << "a secret in: " << error;
    }
  }
  EXPECT_EQ(GetExpectedOrganization(), "Veltrum") << "nothing was applied";

  std::string error;
  EXPECT_FALSE(hostsim::ReadSettingsFile(folder_.File("none.json"), error));
  EXPECT_EQ(error, folder_.File("none.json") + ": cannot read " + folder_.File("none.json") + ": no such file");
}

TEST_F(SettingsFileTest, TakesARelativeCertificatePathFromTheFilesFolder) {
  std::filesystem::create_directories(folder_.File("conf/keys"));
  std::filesystem::copy_file(kTestCa, folder_.File("conf/keys/ca.pem"));
  WriteFile(folder_.File("conf/settings.json"), "{\"issuing_certificate\": \"keys/ca.pem\"}");
  // Whatever the working folder is.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.File(""));
  std::string error;
  auto settings = hostsim::ReadSettingsFile("conf/settings.json", error);
  std::filesystem::current_path(previous);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(*settings->certificatePath, (std::filesystem::path("conf") / "keys/ca.pem").u8string());
  const std::string pem = ReadFile(kTestCa);
  EXPECT_EQ(*settings->issuingCertificate, std::vector<std::uint8_t>(pem.begin(), pem.end()));

  // An absolute path stands as it is; a DER certificate is one too.
  const std::string der = folder_.File("ca.der");
  WriteFile(der, DerOf(ReadFile(kTestCa)));
  settings = hostsim::ReadSettingsFile(Write("{\"issuing_certificate\": \"" + der + "\"}"), error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(*settings->certificatePath, der);
}

TEST_F(SettingsFileTest, AppliesWhatItGivesAndKeepsTheRest) {
  const TimeServerSettings builtInServers = GetTimeServerSettings();
  const std::vector<std::uint8_t> builtInCertificate = GetIssuingCertificate();
  const ExpiryRecordKey builtInKey = GetExpiryRecordKey();

  std::string error;
  auto settings = hostsim::ReadSettingsFile(Write("{\"organization\": \"Acme Corp\", \"expiry_key\": \"" + kKey + "\"}"), error);
  ASSERT_TRUE(settings) << error;
  hostsim::ApplySettingsFile(*settings);
  EXPECT_EQ(GetExpectedOrganization(), "Acme Corp");
  EXPECT_EQ(std::string(GetExpiryRecordKey().key.begin(), GetExpiryRecordKey().key.end()), kKey);
  EXPECT_EQ(GetExpiryRecordKey().iv, builtInKey.iv) << "the vector left out keeps its value";
  EXPECT_EQ(GetTimeServerSettings().primary, builtInServers.primary);
  EXPECT_EQ(GetTimeServerSettings().fallback, builtInServers.fallback);
  EXPECT_EQ(GetIssuingCertificate(), builtInCertificate);

  // The built-in certificate is the test CA in PEM: its DER form tells the two apart.
  const std::string der = DerOf(ReadFile(kTestCa));
  ASSERT_FALSE(der.empty());
  ASSERT_NE(std::vector<std::uint8_t>(der.begin(), der.end()), builtInCertificate);
  WriteFile(folder_.File("ca.der"), der);
  settings = hostsim::ReadSettingsFile(
      Write("{\"time_servers\": [\"127.0.0.9\", \"time.example\"], \"expiry_iv\": \"" + kIv + "\", \"issuing_certificate\": \"" +
            folder_.File("ca.der") + "\"}"),
      error);
  ASSERT_TRUE(settings) << error;
  hostsim::ApplySettingsFile(*settings);
  EXPECT_EQ(GetTimeServerSettings().primary, "127.0.0.9");
  EXPECT_EQ(GetTimeServerSettings().fallback, "time.example");
  EXPECT_EQ(std::string(GetExpiryRecordKey().iv.begin(), GetExpiryRecordKey().iv.end()), kIv);
  EXPECT_EQ(std::string(GetExpiryRecordKey().key.begin(), GetExpiryRecordKey().key.end()), kKey);
  EXPECT_EQ(GetExpectedOrganization(), "Acme Corp");
  EXPECT_EQ(GetIssuingCertificate(), std::vector<std::uint8_t>(der.begin(), der.end()));
}

TEST_F(SettingsFileTest, GivesTheOrganizationInTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(949));
  std::string error;
  // "서명" in UTF-8; in code page 949 it is BC AD B8 ED.
  auto settings = hostsim::ReadSettingsFile(Write("{\"organization\": \"\xec\x84\x9c\xeb\xaa\x85\"}"), error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(*settings->organization, "\xbc\xad\xb8\xed");
}

}  // namespace
}  // namespace vl::testing
