// libFuzzer target: DecodeExpiryRecord. The first byte chooses the input's
// form: 'P' takes the rest as a plain text, zero-filled to whole blocks and
// encrypted with the expiry key of the settings before the base64, so that
// the tokens are reached; anything else takes the rest as the "Edt" text.
// At most the 63 characters the dictionary reading can hand over are used.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "checker/checker_state.h"
#include "checker/expiry_record.h"
#include "host/settings.h"

namespace {

std::string EncryptedText(const std::uint8_t* plain, std::size_t size) {
  std::vector<unsigned char> input(plain, plain + size);
  input.resize((input.size() + 15) / 16 * 16, 0);
  if (input.empty()) return std::string();
  const vl::ExpiryRecordKey& key = vl::GetExpiryRecordKey();
  std::vector<unsigned char> cipher(input.size() + 16);
  int written = 0;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data());
  EVP_CIPHER_CTX_set_padding(context, 0);
  EVP_EncryptUpdate(context, cipher.data(), &written, input.data(), static_cast<int>(input.size()));
  EVP_CIPHER_CTX_free(context);
  std::string text(4 * ((static_cast<std::size_t>(written) + 2) / 3) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), cipher.data(), written)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kPlainLimit = 32;
  std::string text = data[0] == 'P' ? EncryptedText(data + 1, size - 1 < kPlainLimit ? size - 1 : kPlainLimit)
                                    : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  char buffer[vl::kExpiryTextWidth] = {};
  std::memcpy(buffer, text.data(), text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1);

  vl::DecodeExpiryRecord(buffer);
  if (std::memchr(vl::gExpiryEnd, 0, sizeof vl::gExpiryEnd) == nullptr) std::abort();
  return 0;
}
