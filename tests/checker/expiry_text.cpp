#include "tests/checker/expiry_text.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

#include "host/settings.h"

namespace vl::testing {

std::string MakeExpiryText(const std::string& plain, std::size_t extraBytes) {
  std::vector<unsigned char> input(plain.begin(), plain.end());
  input.resize((input.size() + 15) / 16 * 16, 0);
  const ExpiryRecordKey& key = GetExpiryRecordKey();

  std::vector<unsigned char> cipher(input.size() + 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  int final = 0;
  const bool ok = EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data()) == 1 &&
                  EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
                  EVP_EncryptUpdate(context, cipher.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
                  EVP_EncryptFinal_ex(context, cipher.data() + written, &final) == 1;
  EVP_CIPHER_CTX_free(context);
  if (!ok) throw std::runtime_error("cannot encrypt the expiry record");
  cipher.resize(static_cast<std::size_t>(written + final));
  cipher.insert(cipher.end(), extraBytes, 0xA5);

  std::string text(4 * ((cipher.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), cipher.data(),
                                     static_cast<int>(cipher.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace vl::testing
