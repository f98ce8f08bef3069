#include "checker/expiry_record.h"

#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "checker/checker_state.h"
#include "host/settings.h"

namespace vl {

namespace {

constexpr std::size_t kPlainTextSize = 32;  // two AES blocks
constexpr std::size_t kEndDateLimit = kExpiryEndWidth - 1;
constexpr std::size_t kNumberLimit = 7;

// The next token of `text` from `*position` on, split at "," as strtok
// splits: runs of commas are one separator, so no token is empty.
bool NextToken(const char* text, std::size_t* position, const char** token, std::size_t* length) {
  std::size_t i = *position;
  while (text[i] == ',') ++i;
  if (text[i] == '\0') {
    *position = i;
    return false;
  }
  const std::size_t start = i;
  while (text[i] != '\0' && text[i] != ',') ++i;
  *token = text + start;
  *length = i - start;
  *position = i;
  return true;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atoi's reading of a short token: white space, a sign, the digits up to the
// first other character; 0 without digits.
long DecimalValue(const char* token, std::size_t length) {
  std::size_t i = 0;
  while (i < length && IsCSpace(token[i])) ++i;
  bool negative = false;
  if (i < length && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  long value = 0;
  for (; i < length && token[i] >= '0' && token[i] <= '9'; ++i) value = value * 10 + (token[i] - '0');
  return negative ? -value : value;
}

// The key schedule and vector of one decryption, wiped when it ends.
struct DecryptionKey {
  AES_KEY schedule;
  unsigned char iv[kExpiryIvSize];
  ~DecryptionKey() {
    OPENSSL_cleanse(&schedule, sizeof schedule);
    OPENSSL_cleanse(iv, sizeof iv);
  }
};

}  // namespace

void DecodeExpiryRecord(const char* text) {
  if (text == nullptr) return;
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > static_cast<std::size_t>(INT32_MAX)) return;
  const std::size_t decodedSize = 3 * length / 4;

  std::unique_ptr<unsigned char[]> decoded(new (std::nothrow) unsigned char[decodedSize + 1]());
  if (!decoded) return;
  const int count = EVP_DecodeBlock(decoded.get(), reinterpret_cast<const unsigned char*>(text),
                                    static_cast<int>(length));
  if (count < 0 || static_cast<std::size_t>(count) != decodedSize) return;

  const ExpiryRecordKey& settings = GetExpiryRecordKey();
  DecryptionKey key;
  if (AES_set_decrypt_key(settings.key.data(), 256, &key.schedule) != 0) return;
  std::memcpy(key.iv, settings.iv.data(), sizeof key.iv);

  char plain[kPlainTextSize + 1] = {};
  const std::size_t blocks = (decodedSize < kPlainTextSize ? decodedSize : kPlainTextSize) / AES_BLOCK_SIZE;
  if (blocks > 0) {
    AES_cbc_encrypt(decoded.get(), reinterpret_cast<unsigned char*>(plain), blocks * AES_BLOCK_SIZE,
                    &key.schedule, key.iv, AES_DECRYPT);
  }
  decoded.reset();

  std::size_t position = 0;
  const char* token = nullptr;
  std::size_t tokenLength = 0;
  if (!NextToken(plain, &position, &token, &tokenLength)) return;  // token 1, not used
  if (!NextToken(plain, &position, &token, &tokenLength)) return;
  if (tokenLength <= kEndDateLimit) {
    std::memcpy(gExpiryEnd, token, tokenLength);
    gExpiryEnd[tokenLength] = '\0';
  }
  if (!NextToken(plain, &position, &token, &tokenLength)) return;
  if (tokenLength <= kNumberLimit) {
    gExpiryNumber = static_cast<std::int8_t>(static_cast<std::uint8_t>(DecimalValue(token, tokenLength) & 0xFF));
  }
}

}  // namespace vl
