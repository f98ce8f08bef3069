// The expiry record: its encryption against an independent decryption with
// the key file's bytes, and the key file's refusals, which never show the
// values.
#include <gtest/gtest.h>

// The checker decrypts with the low-level AES calls, which OpenSSL 3
// deprecates; the test decrypts the same way.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>

#include "fixtures/pdf/expiry_record.h"
#include "tests/pdf_fixtures/fixture_files.h"

namespace vl::fixtures::pdf::test {
namespace {

// The checker's way: base64 with EVP_DecodeBlock, AES_cbc_encrypt over the
// whole blocks of the first 32 bytes, the text up to its first zero byte.
std::string DecodeAsTheCheckerDoes(const std::string& edt, const ExpiryRecordKey& key) {
  std::vector<unsigned char> decoded(3 * edt.size() / 4);
  const int length = EVP_DecodeBlock(decoded.data(),
                                     reinterpret_cast<const unsigned char*>(edt.data()),
                                     static_cast<int>(edt.size()));
  if (length != static_cast<int>(decoded.size())) return "<not base64>";
  AES_KEY schedule;
  AES_set_decrypt_key(key.key().data(), 256, &schedule);
  unsigned char iv[16];
  std::copy(key.iv().begin(), key.iv().end(), iv);
  unsigned char plain[33] = {};
  const std::size_t blocks = std::min<std::size_t>(decoded.size(), 32) / 16 * 16;
  AES_cbc_encrypt(decoded.data(), plain, blocks, &schedule, iv, AES_DECRYPT);
  return reinterpret_cast<const char*>(plain);
}

TEST(ExpiryRecord, DecodesAsTheCheckerDecodesIt) {
  for (const std::string text : {"20240715,20991231,1", "1,2,3", "20220101,20221231,0",
                                 "20240101,20240714,1234567890123"}) {
    SCOPED_TRACE(text);
    const std::string edt = EncryptExpiryRecord(text, TestExpiryKey());
    EXPECT_LE(edt.size(), 63u) << "fits the checker's 64-byte buffer";
    EXPECT_EQ(edt.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(DecodeAsTheCheckerDoes(edt, TestExpiryKey()), text);
  }
  EXPECT_EQ(EncryptExpiryRecord("1,2,3", TestExpiryKey()).size(), 24u) << "one block";
  EXPECT_EQ(EncryptExpiryRecord("20240715,20991231,1", TestExpiryKey()).size(), 44u);
  EXPECT_THROW(EncryptExpiryRecord(std::string(33, '1'), TestExpiryKey()), std::invalid_argument);
  EXPECT_THROW(EncryptExpiryRecord("", TestExpiryKey()), std::invalid_argument);
}

TEST(ExpiryRecord, KeyFileRefusalsNameThePathNotTheValues) {
  const TemporaryFolder temporary("expiry_key");
  const std::string folder = temporary.String();
  const std::string key32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  const std::string iv16 = "abcdefghijklmnop";
  const struct {
    std::string text;
    bool accepted;
    const char* why;
  } kCases[] = {
      {"# comment\nkey=" + key32 + "\niv=" + iv16 + "\n", true, "as documented"},
      {"key=" + key32 + "\r\niv=" + iv16 + "\r\n", true, "CRLF lines"},
      {"key=" + key32.substr(1) + "\niv=" + iv16 + "\n", false, "key of 31 characters"},
      {"key=" + key32 + "X\niv=" + iv16 + "\n", false, "key of 33 characters"},
      {"key=" + key32 + "\niv=" + iv16.substr(2) + "\n", false, "short IV"},
      {"key=" + key32 + "\n", false, "no IV"},
      {"iv=" + iv16 + "\n", false, "no key"},
      {"", false, "empty file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::string path = folder + "/test.key";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    try {
      const ExpiryRecordKey key = ExpiryRecordKey::ReadFile(path);
      EXPECT_TRUE(c.accepted);
      EXPECT_EQ(std::string(key.key().begin(), key.key().end()), key32);
      EXPECT_EQ(std::string(key.iv().begin(), key.iv().end()), iv16);
    } catch (const std::runtime_error& error) {
      EXPECT_FALSE(c.accepted) << error.what();
      const std::string message = error.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_EQ(message.find("ABCDEFGHIJ"), std::string::npos) << "shows the key";
      EXPECT_EQ(message.find("abcdefghij"), std::string::npos) << "shows the IV";
    }
  }
  EXPECT_THROW(ExpiryRecordKey::ReadFile(folder + "/missing.key"), std::runtime_error);
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
