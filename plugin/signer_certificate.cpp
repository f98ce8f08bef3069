// PutSignerCertificate: hands the host a copy of the built-in placeholder
// certificate under "0" and the certificate's four-letter "type".
#include <cstring>

#include "host/host_binding.h"
#include "plugin/built_in_signer_certificate.h"
#include "plugin/callback_boundary.h"
#include "plugin/handler_callbacks.h"

namespace vl {

namespace {

constexpr char kCertificateTypeSource[] = "VeltrumAP";
constexpr std::size_t kCertificateTypeLength = 4;  // "Velt": the first four characters only

}  // namespace

std::int32_t VL_HOSTCALL PutSignerCertificate(LoginState* given, host::SignerCertificateRequest* request) {
  return RunGuardedCallback(given, [request](LoginState&) -> std::int32_t {
    if (request == nullptr) return -1;
    void* certificate = CallHost<host::op::SupportAllocate>(static_cast<std::uint32_t>(kBuiltInSignerCertificateSize));
    if (certificate == nullptr) return 1;
    std::memcpy(certificate, kBuiltInSignerCertificate, kBuiltInSignerCertificateSize);
    CallHost<host::op::ContainerPutBytes>(request->certificates, "0", certificate,
                                          static_cast<std::int32_t>(kBuiltInSignerCertificateSize));
    request->word24 = 1;
    request->word28 = 1;

    // Without the record that holds the type container there is nowhere to
    // put the type.
    if (request->typeRecord == nullptr) return 1;
    auto* type = static_cast<char*>(CallHost<host::op::SupportAllocate>(kCertificateTypeLength + 1));
    if (type == nullptr) return 1;
    std::memcpy(type, kCertificateTypeSource, kCertificateTypeLength);
    type[kCertificateTypeLength] = '\0';
    CallHost<host::op::ContainerPutText>(request->typeRecord->typeContainer, "type", type);
    return 1;
  });
}

}  // namespace vl
