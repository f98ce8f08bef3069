// Signing in its minimal form: the built-in placeholder certificate, read
// back with OpenSSL, and the DigestValueRecord signature value.
#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin/built_in_signer_certificate.h"
#include "plugin/login_state.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

const std::uint8_t kDigest[20] = {0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9,
                                  0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf, 0xb0, 0xb1, 0xb2, 0xb3};
constexpr char kFailureMessage[] = "Error at File: VLHandler , Line: __LINE__";

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

std::string Text(const ASN1_STRING* string) {
  return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(string)),
                     static_cast<std::size_t>(ASN1_STRING_length(string)));
}

std::string Oid(const ASN1_OBJECT* object) {
  char buffer[64];
  OBJ_obj2txt(buffer, sizeof buffer, object, 1);
  return buffer;
}

class SigningTest : public HandlerTest {
 protected:
  struct CertificateRequest {
    host::CertificateTypeRecord typeRecord{};
    host::SignerCertificateRequest request{};
  };
  std::unique_ptr<CertificateRequest> NewCertificateRequest() {
    auto made = std::make_unique<CertificateRequest>();
    made->request.certificates = host_.Containers().Make();
    made->typeRecord.typeContainer = host_.Containers().Make();
    made->request.typeRecord = &made->typeRecord;
    return made;
  }
  std::int32_t PutCertificate(host::SignerCertificateRequest* request, LoginState* state = nullptr) {
    return host_.Invoke<hf::PutSignerCertificateFn>(Record().putSignerCertificate, state, request);
  }
  std::int32_t MakeValue(host::SignatureValueRequest* request, LoginState* state = nullptr) {
    return host_.Invoke<hf::MakeSignatureValueFn>(Record().makeSignatureValue, state, request);
  }
  static host::SignatureValueRequest ValueRequest(std::int32_t format, std::int32_t method, host::Bool16 make) {
    host::SignatureValueRequest request{};
    request.format = format;
    request.digestMethod = method;
    request.digest = kDigest;
    request.make = make;
    request.record = reinterpret_cast<std::uint8_t*>(0x5eed);  // the host's own value
    request.recordSize = -7;
    return request;
  }
};

TEST_F(SigningTest, TheCertificateGoesUnderZeroWithItsFourLetterType) {
  auto made = NewCertificateRequest();
  ASSERT_EQ(PutCertificate(&made->request), 1);
  EXPECT_EQ(made->request.word24, 1u);
  EXPECT_EQ(made->request.word28, 1u);
  const hostsim::ContainerPut* certificate = host_.Containers().Find(made->request.certificates, "0");
  ASSERT_NE(certificate, nullptr);
  EXPECT_EQ(certificate->kind, hostsim::ContainerPut::Kind::kBytes);
  ASSERT_EQ(certificate->bytes.size(), 570u);
  EXPECT_EQ(std::memcmp(certificate->bytes.data(), kBuiltInSignerCertificate, 570), 0);
  const hostsim::ContainerPut* type = host_.Containers().Find(made->typeRecord.typeContainer, "type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->kind, hostsim::ContainerPut::Kind::kText);
  EXPECT_EQ(std::string(type->bytes.begin(), type->bytes.end()), "Velt");
  EXPECT_NE(std::find(host_.Calls().begin(), host_.Calls().end(), "AcroSupport.1 5"), host_.Calls().end());
  // Both blocks were handed over to the containers.
  EXPECT_EQ(host_.LiveAllocationsFrom("AcroSupport.1"), 0u);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(SigningTest, TheCertificateIsTheSelfSignedPlaceholder) {
  const unsigned char* cursor = kBuiltInSignerCertificate;
  std::unique_ptr<X509, X509Free> certificate(d2i_X509(nullptr, &cursor, kBuiltInSignerCertificateSize));
  ASSERT_TRUE(certificate);
  EXPECT_EQ(cursor, kBuiltInSignerCertificate + 570);
  X509* cert = certificate.get();

  EXPECT_EQ(X509_get_version(cert), 2);  // version 3
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
  EXPECT_EQ(ASN1_STRING_type(serial), V_ASN1_NEG_INTEGER);
  EXPECT_EQ(kBuiltInSignerCertificate[13], 0x02);  // the serial's INTEGER: 16 content bytes, high bit set
  EXPECT_EQ(kBuiltInSignerCertificate[14], 16);
  EXPECT_GE(kBuiltInSignerCertificate[15], 0x80);

  const X509_ALGOR* outer = nullptr;
  X509_get0_signature(nullptr, &outer, cert);
  const ASN1_OBJECT* oid = nullptr;
  X509_ALGOR_get0(&oid, nullptr, nullptr, outer);
  EXPECT_EQ(Oid(oid), "1.3.14.3.2.29");
  X509_ALGOR_get0(&oid, nullptr, nullptr, X509_get0_tbs_sigalg(cert));
  EXPECT_EQ(Oid(oid), "1.3.14.3.2.29");

  const X509_NAME* issuer = X509_get_issuer_name(cert);
  EXPECT_EQ(X509_NAME_cmp(issuer, X509_get_subject_name(cert)), 0);
  ASSERT_EQ(X509_NAME_entry_count(issuer), 3);
  const struct {
    int nid;
    int type;
    std::size_t length;
  } rdns[] = {{NID_commonName, V_ASN1_PRINTABLESTRING, 8},
              {NID_pkcs9_emailAddress, V_ASN1_IA5STRING, 20},
              {NID_countryName, V_ASN1_PRINTABLESTRING, 18}};
  for (int i = 0; i < 3; ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(issuer, i);
    EXPECT_EQ(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)), rdns[i].nid) << i;
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(entry);
    EXPECT_EQ(ASN1_STRING_type(value), rdns[i].type) << i;
    EXPECT_EQ(Text(value).size(), rdns[i].length) << i;
  }
  const std::string email = Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(issuer, 1)));
  EXPECT_EQ(email.substr(email.size() - 8), ".invalid");
  EXPECT_EQ(Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(issuer, 2))), "US - UNITED STATES");

  EXPECT_EQ(Text(X509_get0_notBefore(cert)), "030306183600Z");
  EXPECT_EQ(Text(X509_get0_notAfter(cert)), "070305183600Z");

  EVP_PKEY* key = X509_get0_pubkey(cert);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(EVP_PKEY_get_base_id(key), EVP_PKEY_RSA);
  EXPECT_EQ(EVP_PKEY_get_bits(key), 1024);
  BIGNUM* exponent = nullptr;
  ASSERT_EQ(EVP_PKEY_get_bn_param(key, "e", &exponent), 1);
  EXPECT_EQ(BN_get_word(exponent), 65537u);
  BN_free(exponent);

  EXPECT_EQ(X509_get_ext_count(cert), 1);
  X509_EXTENSION* extension = X509_get_ext(cert, 0);
  EXPECT_EQ(OBJ_obj2nid(X509_EXTENSION_get_object(extension)), NID_key_usage);
  EXPECT_EQ(X509_EXTENSION_get_critical(extension), 0);
  EXPECT_EQ(X509_get_key_usage(cert),
            static_cast<std::uint32_t>(KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION | KU_KEY_ENCIPHERMENT |
                                       KU_DATA_ENCIPHERMENT));

  EXPECT_EQ(X509_verify(cert, key), 1);
  // One byte of the signed part changed and the signature no longer holds.
  std::vector<std::uint8_t> tampered(kBuiltInSignerCertificate, kBuiltInSignerCertificate + 570);
  tampered[60] ^= 0x01;  // inside the issuer's common name
  cursor = tampered.data();
  std::unique_ptr<X509, X509Free> changed(d2i_X509(nullptr, &cursor, 570));
  ASSERT_TRUE(changed);
  EXPECT_NE(X509_verify(changed.get(), key), 1);
}

TEST_F(SigningTest, CertificateFailureTable) {
  // The host gives no memory for the copy: nothing written.
  {
    auto made = NewCertificateRequest();
    host_.Policy().allocationsGranted = 0;
    EXPECT_EQ(PutCertificate(&made->request), 1);
    EXPECT_TRUE(host_.Containers().Puts(made->request.certificates).empty());
    EXPECT_EQ(made->request.word24, 0u);
  }
  // No memory for the type: the certificate and the two words only.
  {
    auto made = NewCertificateRequest();
    host_.Policy().allocationsGranted = 1;
    EXPECT_EQ(PutCertificate(&made->request), 1);
    EXPECT_NE(host_.Containers().Find(made->request.certificates, "0"), nullptr);
    EXPECT_EQ(made->request.word28, 1u);
    EXPECT_TRUE(host_.Containers().Puts(made->typeRecord.typeContainer).empty());
  }
  host_.Policy().allocationsGranted = -1;
  // No record for the type container: nothing is read through it.
  {
    auto made = NewCertificateRequest();
    made->request.typeRecord = nullptr;
    EXPECT_EQ(PutCertificate(&made->request), 1);
    EXPECT_NE(host_.Containers().Find(made->request.certificates, "0"), nullptr);
  }
  EXPECT_EQ(PutCertificate(nullptr), -1);
  // A container the host never made: the host's failure is kept as the last error.
  {
    auto made = NewCertificateRequest();
    made->request.certificates = reinterpret_cast<host::Container>(0x4321);
    EXPECT_EQ(PutCertificate(&made->request), -1);
    EXPECT_EQ(host_.ErrorMessage(gLoginState->lastError), kFailureMessage);
  }
  EXPECT_EQ(host_.LiveAllocationsFrom("AcroSupport.1"), 1u);  // the copy the container refused
}

TEST_F(SigningTest, SignatureValueIsTheDigestRecordOrItsSize) {
  host::SignatureValueRequest make = ValueRequest(1, 2, 1);
  ASSERT_EQ(MakeValue(&make), 1);
  EXPECT_EQ(make.recordSize, 139);
  ASSERT_NE(make.record, nullptr);
  EXPECT_EQ(make.record[0], 0x04);
  EXPECT_EQ(make.record[1], 0x81);
  EXPECT_EQ(make.record[2], 0x80);
  EXPECT_EQ(std::memcmp(make.record + 3, kDigest, 20), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(make.record + 23, make.record + 139), std::vector<std::uint8_t>(116, 0));
  EXPECT_NE(std::find(host_.Calls().begin(), host_.Calls().end(), "AcroSupport.1 139"), host_.Calls().end());

  host::SignatureValueRequest sizeOnly = ValueRequest(1, 2, 0);
  ASSERT_EQ(MakeValue(&sizeOnly), 1);
  EXPECT_EQ(sizeOnly.recordSize, 139);
  EXPECT_EQ(sizeOnly.record, reinterpret_cast<std::uint8_t*>(0x5eed));

  // Only the low 16 bits of the make flag count: the host's field is 16 bits.
  for (const auto& untouched : {ValueRequest(4, 2, 1), ValueRequest(1, 3, 1), ValueRequest(1, 0, 1),
                                ValueRequest(0, 2, 1)}) {
    host::SignatureValueRequest request = untouched;
    EXPECT_EQ(MakeValue(&request), 1);
    EXPECT_EQ(std::memcmp(&request, &untouched, sizeof request), 0)
        << "format " << untouched.format << ", method " << untouched.digestMethod;
  }
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(SigningTest, SignatureValueFailuresKeepTheLastErrorAndLeaveTheRequest) {
  EXPECT_EQ(MakeValue(nullptr), -1);
  EXPECT_EQ(gLoginState->lastError, 0);  // a null request is no caught failure

  host_.Policy().allocationsGranted = 0;
  host::SignatureValueRequest noMemory = ValueRequest(1, 2, 1);
  const host::SignatureValueRequest before = noMemory;
  EXPECT_EQ(MakeValue(&noMemory), -1);
  EXPECT_EQ(std::memcmp(&noMemory, &before, sizeof noMemory), 0);
  EXPECT_EQ(host_.ErrorMessage(gLoginState->lastError), kFailureMessage);
  host_.Policy().allocationsGranted = -1;

  LoginState own;
  host::SignatureValueRequest noDigest = ValueRequest(1, 2, 1);
  noDigest.digest = nullptr;
  EXPECT_EQ(MakeValue(&noDigest, &own), -1);
  EXPECT_EQ(host_.ErrorMessage(own.lastError), kFailureMessage);
  EXPECT_EQ(noDigest.recordSize, -7);
}

TEST_F(SigningTest, WithoutAnyLoginStateBothAnswerFailure) {
  auto putCertificate = reinterpret_cast<hf::PutSignerCertificateFn>(host_.FunctionOf(Record().putSignerCertificate));
  auto makeValue = reinterpret_cast<hf::MakeSignatureValueFn>(host_.FunctionOf(Record().makeSignatureValue));
  session_.Unload();
  auto made = NewCertificateRequest();
  host::SignatureValueRequest value = ValueRequest(1, 2, 1);
  host_.ClearCalls();
  EXPECT_EQ(putCertificate(nullptr, &made->request), -1);
  EXPECT_EQ(makeValue(nullptr, &value), -1);
  EXPECT_TRUE(host_.Calls().empty());
  EXPECT_EQ(value.recordSize, -7);
}

}  // namespace
}  // namespace vl::testing
