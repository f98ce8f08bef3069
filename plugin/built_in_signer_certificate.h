// kBuiltInSignerCertificate: the placeholder signer certificate the handler
// hands the host when it signs. A self-signed X.509 v3 certificate of 570
// DER bytes, made once when the plug-in is built (resources/signer_certificate)
// with a key that is then discarded; only its bytes are in the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

constexpr std::size_t kBuiltInSignerCertificateSize = 570;
extern const std::uint8_t kBuiltInSignerCertificate[kBuiltInSignerCertificateSize];

}  // namespace vl
