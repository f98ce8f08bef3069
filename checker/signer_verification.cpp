#include "checker/signer_verification.h"

#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <climits>
#include <vector>

#include "checker/openssl_owners.h"
#include "host/settings.h"

namespace vl {

namespace {

// The issuing certificate of the settings, read from PEM or DER; null when
// none is set or it cannot be read.
X509Owner ReadIssuingCertificate() {
  const std::vector<std::uint8_t>& bytes = GetIssuingCertificate();
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  BioOwner pem(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (pem) {
    X509Owner certificate(PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr));
    if (certificate) return certificate;
  }
  const unsigned char* der = bytes.data();
  return X509Owner(d2i_X509(nullptr, &der, static_cast<long>(bytes.size())));
}

bool IssuedBy(X509* issuer, X509* signer) {
  if (X509_check_issued(issuer, signer) != X509_V_OK) return false;
  EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
  return issuerKey != nullptr && X509_verify(signer, issuerKey) == 1;
}

bool Verify(const std::uint8_t* bytes, std::int32_t count) {
  if (bytes == nullptr || count <= 0) return false;
  const unsigned char* cursor = bytes;
  CmsOwner cms(d2i_CMS_ContentInfo(nullptr, &cursor, count));
  if (!cms) return false;
  if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) return false;

  STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
  if (signers == nullptr || sk_CMS_SignerInfo_num(signers) < 1) return false;
  CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);

  CertificateListOwner certificates(CMS_get1_certs(cms.get()));
  if (!certificates) return false;
  X509* signerCertificate = nullptr;
  for (int i = 0; i < sk_X509_num(certificates.get()); ++i) {
    X509* candidate = sk_X509_value(certificates.get(), i);
    if (CMS_SignerInfo_cert_cmp(signer, candidate) == 0) {
      signerCertificate = candidate;
      break;
    }
  }
  if (signerCertificate == nullptr) return false;
  CMS_SignerInfo_set1_signer_cert(signer, signerCertificate);
  if (CMS_SignerInfo_verify(signer) != 1) return false;

  X509Owner issuer = ReadIssuingCertificate();
  return issuer && IssuedBy(issuer.get(), signerCertificate);
}

}  // namespace

bool VerifySigner(const std::uint8_t* bytes, std::int32_t count) {
  const bool verified = Verify(bytes, count);
  ERR_clear_error();
  return verified;
}

}  // namespace vl
