// make_signer_certificate OUT.cpp PERSON-NAME E-MAIL
//
// Makes the plug-in's built-in placeholder signer certificate and writes it
// as a C++ source file defining kBuiltInSignerCertificate. A fresh 1024-bit
// RSA key is generated, signs the certificate once and is discarded with
// the process: only the certificate's bytes leave this tool.
//
// The certificate is written field by field in DER, in a fixed order that
// OpenSSL's certificate builder would not keep: a negative 16-byte serial,
// the OIW identifier of SHA-1 with RSA (1.3.14.3.2.29), an issuer and
// subject of three names (common name, e-mail address, and a country of 18
// characters), fixed validity dates and one keyUsage extension.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kCertificateSize = 570;
constexpr std::size_t kPersonNameLength = 8;
constexpr std::size_t kEmailLength = 20;
constexpr int kKeyBits = 1024;
constexpr char kCountry[] = "US - UNITED STATES";
constexpr char kNotBefore[] = "030306183600Z";
constexpr char kNotAfter[] = "070305183600Z";

// Object identifiers, content bytes only.
const Bytes kOiwSha1WithRsa = {0x2b, 0x0e, 0x03, 0x02, 0x1d};                               // 1.3.14.3.2.29
const Bytes kRsaEncryption = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x01};        // 1.2.840.113549.1.1.1
const Bytes kCommonName = {0x55, 0x04, 0x03};                                               // 2.5.4.3
const Bytes kEmailAddress = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x01};         // 1.2.840.113549.1.9.1
const Bytes kCountryName = {0x55, 0x04, 0x06};                                              // 2.5.4.6
const Bytes kKeyUsage = {0x55, 0x1d, 0x0f};                                                 // 2.5.29.15

enum Tag : std::uint8_t {
  kInteger = 0x02,
  kBitString = 0x03,
  kOctetString = 0x04,
  kNull = 0x05,
  kOid = 0x06,
  kPrintableString = 0x13,
  kIa5String = 0x16,
  kUtcTime = 0x17,
  kSequence = 0x30,
  kSet = 0x31,
  kExplicit0 = 0xa0,
  kExplicit3 = 0xa3,
};

Bytes Tlv(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const std::size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else if (n <= 0xff) {
    out.insert(out.end(), {0x81, static_cast<std::uint8_t>(n)});
  } else if (n <= 0xffff) {
    out.insert(out.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  } else {
    throw std::length_error("element too long");
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes AlgorithmIdentifier(const Bytes& oid) { return Tlv(kSequence, Join({Tlv(kOid, oid), Tlv(kNull, {})})); }

Bytes Attribute(const Bytes& oid, std::uint8_t stringTag, const std::string& value) {
  return Tlv(kSet, Tlv(kSequence, Join({Tlv(kOid, oid), Tlv(stringTag, Text(value))})));
}

// An unsigned big number as a DER INTEGER's content.
Bytes UnsignedInteger(const BIGNUM* number) {
  Bytes out(static_cast<std::size_t>(BN_num_bytes(number)));
  BN_bn2bin(number, out.data());
  if (out.empty() || (out[0] & 0x80) != 0) out.insert(out.begin(), 0x00);
  return out;
}

void Fail(const std::string& what) {
  std::string detail;
  if (unsigned long code = ERR_get_error(); code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    detail = std::string(": ") + buffer;
  }
  throw std::runtime_error(what + detail);
}

bool IsPrintable(const std::string& text) {
  for (unsigned char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string(" '()+,-./:=?").find(static_cast<char>(c)) != std::string::npos;
    if (!ok) return false;
  }
  return true;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct NumberFree {
  void operator()(BIGNUM* number) const { BN_free(number); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

Bytes RsaPublicKey(EVP_PKEY* key) {
  BIGNUM* modulus = nullptr;
  BIGNUM* exponent = nullptr;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &modulus) != 1 ||
      EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &exponent) != 1) {
    BN_free(modulus);
    Fail("cannot read the RSA public key");
  }
  std::unique_ptr<BIGNUM, NumberFree> n(modulus), e(exponent);
  return Tlv(kSequence, Join({Tlv(kInteger, UnsignedInteger(n.get())), Tlv(kInteger, UnsignedInteger(e.get()))}));
}

// 16 random bytes whose first has its high bit set (a negative number) and
// is not 0xff, so that the encoding stays minimal.
Bytes NegativeSerial() {
  Bytes serial(16);
  if (RAND_bytes(serial.data(), static_cast<int>(serial.size())) != 1) Fail("no random bytes");
  serial[0] = static_cast<std::uint8_t>(0x80 | (serial[0] & 0x7f));
  if (serial[0] == 0xff) serial[0] = 0xfe;
  return serial;
}

Bytes MakeCertificate(const std::string& personName, const std::string& email) {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_RSA_gen(kKeyBits));
  if (!key) Fail("cannot generate the RSA key");

  const Bytes name = Tlv(kSequence, Join({Attribute(kCommonName, kPrintableString, personName),
                                          Attribute(kEmailAddress, kIa5String, email),
                                          Attribute(kCountryName, kPrintableString, kCountry)}));
  // digitalSignature, nonRepudiation, keyEncipherment, dataEncipherment:
  // the first four bits, four unused.
  const Bytes keyUsageBits = Tlv(kBitString, {0x04, 0xf0});
  const Bytes extensions =
      Tlv(kExplicit3, Tlv(kSequence, Tlv(kSequence, Join({Tlv(kOid, kKeyUsage), Tlv(kOctetString, keyUsageBits)}))));
  Bytes publicKeyBits{0x00};
  const Bytes rsaKey = RsaPublicKey(key.get());
  publicKeyBits.insert(publicKeyBits.end(), rsaKey.begin(), rsaKey.end());

  const Bytes tbs = Tlv(kSequence, Join({
      Tlv(kExplicit0, Tlv(kInteger, {0x02})),
      Tlv(kInteger, NegativeSerial()),
      AlgorithmIdentifier(kOiwSha1WithRsa),
      name,
      Tlv(kSequence, Join({Tlv(kUtcTime, Text(kNotBefore)), Tlv(kUtcTime, Text(kNotAfter))})),
      name,
      Tlv(kSequence, Join({AlgorithmIdentifier(kRsaEncryption), Tlv(kBitString, publicKeyBits)})),
      extensions,
  }));

  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  std::size_t signatureSize = 0;
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &signatureSize, tbs.data(), tbs.size()) != 1) {
    Fail("cannot sign the certificate");
  }
  Bytes signature(signatureSize);
  if (EVP_DigestSign(context.get(), signature.data(), &signatureSize, tbs.data(), tbs.size()) != 1) {
    Fail("cannot sign the certificate");
  }
  signature.resize(signatureSize);
  Bytes signatureBits{0x00};
  signatureBits.insert(signatureBits.end(), signature.begin(), signature.end());

  return Tlv(kSequence, Join({tbs, AlgorithmIdentifier(kOiwSha1WithRsa), Tlv(kBitString, signatureBits)}));
}

// The certificate must read back and verify its own signature.
void CheckCertificate(const Bytes& der) {
  if (der.size() != kCertificateSize) {
    throw std::runtime_error("the certificate is " + std::to_string(der.size()) + " bytes, not " +
                             std::to_string(kCertificateSize));
  }
  const unsigned char* cursor = der.data();
  std::unique_ptr<X509, CertificateFree> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  if (!certificate || cursor != der.data() + der.size()) Fail("the certificate does not parse");
  if (X509_verify(certificate.get(), X509_get0_pubkey(certificate.get())) != 1) {
    Fail("the certificate does not verify with its own key");
  }
}

std::string AsSource(const Bytes& der) {
  std::string out =
      "// Generated when the plug-in was built, by resources/signer_certificate/\n"
      "// make_signer_certificate; not to be edited. A placeholder certificate,\n"
      "// self-signed with a key that no longer exists.\n"
      "#include \"plugin/built_in_signer_certificate.h\"\n\n"
      "namespace vl {\n\n"
      "const std::uint8_t kBuiltInSignerCertificate[kBuiltInSignerCertificateSize] = {";
  char buffer[8];
  for (std::size_t i = 0; i < der.size(); ++i) {
    out += i % 12 == 0 ? "\n   " : "";
    std::snprintf(buffer, sizeof buffer, " 0x%02x,", der[i]);
    out += buffer;
  }
  out += "\n};\n\n}  // namespace vl\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_signer_certificate OUT.cpp PERSON-NAME E-MAIL\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string personName = argv[2];
  const std::string email = argv[3];
  if (personName.size() != kPersonNameLength || !IsPrintable(personName)) {
    std::fprintf(stderr, "make_signer_certificate: the person name must be %zu printable characters\n",
                 kPersonNameLength);
    return 2;
  }
  if (email.size() != kEmailLength || !IsAscii(email) || email.find('@') == std::string::npos) {
    std::fprintf(stderr, "make_signer_certificate: the e-mail address must be %zu ASCII characters\n", kEmailLength);
    return 2;
  }
  try {
    const Bytes der = MakeCertificate(personName, email);
    CheckCertificate(der);
    const std::string temporary = out + ".part";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file << AsSource(der);
      if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) throw std::runtime_error("cannot write " + out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_signer_certificate: %s\n", e.what());
    return 1;
  }
  return 0;
}
