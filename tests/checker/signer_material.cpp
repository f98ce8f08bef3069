#include "tests/checker/signer_material.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <utility>

#include "fixtures/cms/certificates.h"
#include "fixtures/cms/cms_parts.h"
#include "fixtures/cms/openssl_check.h"

namespace vl::testing {

namespace {

using fixtures::BioPtr;
using fixtures::CmsPtr;
using NamePtr = fixtures::Owned<X509_NAME, X509_NAME_free>;

void Require(bool ok, const char* what) {
  if (!ok) fixtures::Fail(what);
}

std::string SourcePath(const char* relative) { return std::string(VL_SOURCE_DIR) + "/" + relative; }

NamePtr MakeName(const std::string& organization, const std::string& unit, const std::string& commonName) {
  NamePtr name(X509_NAME_new());
  auto add = [&](const char* field, const std::string& value) {
    if (value.empty()) return;
    Require(X509_NAME_add_entry_by_txt(name.get(), field, MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0) == 1,
            "X509_NAME_add_entry_by_txt");
  };
  add("C", "KR");
  add("O", organization);
  add("OU", unit);
  add("CN", commonName);
  return name;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Require(extension != nullptr, "X509V3_EXT_conf_nid");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

CertificatePtr MakeCertificate(X509_NAME* subject, EVP_PKEY* key, X509* issuer, X509_NAME* issuerName,
                               EVP_PKEY* issuerKey, bool authority, bool keyIdentifiers) {
  static long serial = 1000;
  CertificatePtr certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), ++serial);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600L * 24 * 365 * 10);
  X509_set_subject_name(certificate.get(), subject);
  X509_set_issuer_name(certificate.get(), issuerName);
  X509_set_pubkey(certificate.get(), key);
  X509* extensionIssuer = issuer != nullptr ? issuer : certificate.get();
  if (authority) AddExtension(certificate.get(), extensionIssuer, NID_basic_constraints, "critical,CA:TRUE");
  if (keyIdentifiers) {
    AddExtension(certificate.get(), extensionIssuer, NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), extensionIssuer, NID_authority_key_identifier, "keyid:always");
  }
  Require(X509_sign(certificate.get(), issuerKey, EVP_sha256()) > 0, "X509_sign");
  return certificate;
}

Authority MakeAuthority(X509_NAME* name, KeyPtr key = fixtures::MakeEcKey(), bool keyIdentifiers = true) {
  Authority authority;
  authority.key = std::move(key);
  authority.certificate =
      MakeCertificate(name, authority.key.get(), nullptr, name, authority.key.get(), true, keyIdentifiers);
  return authority;
}

Authority LoadTestIssuingCa() {
  Authority authority;
  authority.certificate = fixtures::ReadCertificateFile(SourcePath("fixtures/keys/test-issuing-ca.pem"));
  authority.key = fixtures::ReadPrivateKeyFile(SourcePath("fixtures/keys/test-issuing-ca.key"));
  return authority;
}

Bytes Der(CMS_ContentInfo* cms) { return fixtures::DerOf(cms, i2d_CMS_ContentInfo, "i2d_CMS_ContentInfo"); }

void TamperMessageDigest(CMS_SignerInfo* signer) {
  const int index = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_messageDigest, -1);
  Require(index >= 0, "messageDigest attribute");
  X509_ATTRIBUTE_free(CMS_signed_delete_attr(signer, index));
  const unsigned char other[32] = {0x42};
  Require(CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, other,
                                      sizeof other) == 1,
          "CMS_signed_add1_attr_by_NID");
}

}  // namespace

const Authority& LongNameCa() {
  static const Authority authority = [] {
    NamePtr name = MakeName("Other Authority with a name longer than any other in these tests",
                            "Other Unit with a long name as well", "Other Issuing CA, named at length");
    return MakeAuthority(name.get());
  }();
  return authority;
}

const Authority& TestIssuingCa() {
  static const Authority authority = LoadTestIssuingCa();
  return authority;
}

const Authority& ImpostorCa() {
  static const Authority authority = [] {
    NamePtr name(X509_NAME_dup(X509_get_subject_name(TestIssuingCa().certificate.get())));
    return MakeAuthority(name.get());
  }();
  return authority;
}

const Authority& RsaImpostorCa() {
  static const Authority authority = [] {
    NamePtr name(X509_NAME_dup(X509_get_subject_name(TestIssuingCa().certificate.get())));
    return MakeAuthority(name.get(), fixtures::MakeRsaKey(), false);
  }();
  return authority;
}

const Authority& OtherCa() {
  static const Authority authority = [] {
    NamePtr name = MakeName("Other Authority", "Other Unit", "Other Issuing CA");
    return MakeAuthority(name.get());
  }();
  return authority;
}

Signer MakeSigner(const Authority& issuer, const std::string& organization, bool keyIdentifiers) {
  Signer signer;
  signer.key = fixtures::MakeEcKey();
  NamePtr subject = MakeName(organization, "Signing", "Veltrum test signer");
  signer.certificate = MakeCertificate(subject.get(), signer.key.get(), issuer.certificate.get(),
                                       X509_get_subject_name(issuer.certificate.get()), issuer.key.get(), false,
                                       keyIdentifiers);
  return signer;
}

Bytes MakeSignedData(const Signer& signer, const SignedDataOptions& options, const std::string& content) {
  BioPtr data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
  unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
  if (!options.withCertificates) flags |= CMS_NOCERTS;
  if (!options.signedAttributes) flags |= CMS_NOATTR;
  CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
  Require(cms != nullptr, "CMS_sign");
  CMS_SignerInfo* first = CMS_add1_signer(cms.get(), signer.certificate.get(), signer.key.get(), EVP_sha256(),
                                          flags);
  Require(first != nullptr, "CMS_add1_signer");
  if (options.secondSigner != nullptr) {
    Require(CMS_add1_signer(cms.get(), options.secondSigner->certificate.get(), options.secondSigner->key.get(),
                            EVP_sha256(), flags) != nullptr,
            "CMS_add1_signer");
  }
  Require(CMS_final(cms.get(), data.get(), nullptr, flags) == 1, "CMS_final");
  if (options.tamperMessageDigest) TamperMessageDigest(first);
  return Der(cms.get());
}

Bytes MakeEnvelopedData(const Signer& recipient) {
  const std::string content = "enveloped";
  BioPtr data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
  fixtures::CertificatesPtr recipients = fixtures::CertificateStack({recipient.certificate.get()});
  CmsPtr cms(CMS_encrypt(recipients.get(), data.get(), EVP_aes_128_cbc(), CMS_BINARY));
  Require(cms != nullptr, "CMS_encrypt");
  return Der(cms.get());
}

Bytes PemOf(X509* certificate) {
  BioPtr out(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(out.get(), certificate);
  char* data = nullptr;
  const long length = BIO_get_mem_data(out.get(), &data);
  return Bytes(data, data + length);
}

Bytes DerOf(X509* certificate) { return fixtures::DerOf(certificate, i2d_X509, "i2d_X509"); }

}  // namespace vl::testing
