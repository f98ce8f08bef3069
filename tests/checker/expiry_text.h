// Makes "Edt" texts as the signing service writes them: the plain text,
// zero-filled to whole AES blocks, encrypted with AES-256-CBC under the
// expiry key of the settings in force, then base64.
#pragma once

#include <cstddef>
#include <string>

namespace vl::testing {

// `extraBytes` bytes of 0xA5 follow the ciphertext before the base64.
std::string MakeExpiryText(const std::string& plain, std::size_t extraBytes = 0);

}  // namespace vl::testing
