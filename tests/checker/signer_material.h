// Signed data for the signer verification tests, made with OpenSSL: signer
// certificates issued by the test issuing CA of fixtures/keys (or by a CA
// made here), CMS signatures over a small content with signed attributes.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/cms/openssl_owners.h"

namespace vl::testing {

using Bytes = std::vector<std::uint8_t>;
using fixtures::KeyPtr;
using CertificatePtr = fixtures::X509Ptr;

struct Authority {
  CertificatePtr certificate;
  KeyPtr key;
};

struct Signer {
  CertificatePtr certificate;
  KeyPtr key;
};

// The test issuing CA of fixtures/keys.
const Authority& TestIssuingCa();
// A CA made here: with the test CA's own name and an EC key of its own, or
// with another name (shorter than the test CA's).
const Authority& ImpostorCa();
const Authority& OtherCa();
// A CA with the test CA's own name and an RSA key of its own, as the test
// CA's key is, and no key identifiers: X509_check_issued takes its signers
// for the test CA's, and only their signature tells them apart.
const Authority& RsaImpostorCa();
// Another CA whose name is longer than the test CA's.
const Authority& LongNameCa();

// A signer certificate with an EC key, issued and signed by `issuer`. With
// `keyIdentifiers` false it carries no authority key identifier, so that
// only the issuer's name links it to its issuer.
Signer MakeSigner(const Authority& issuer, const std::string& organization, bool keyIdentifiers = true);

struct SignedDataOptions {
  bool withCertificates = true;     // the signer's certificate in the certificates field
  bool signedAttributes = true;
  bool tamperMessageDigest = false; // another messageDigest after signing
  const Signer* secondSigner = nullptr;
};

// The DER ContentInfo of detached signed data over `content`.
Bytes MakeSignedData(const Signer& signer, const SignedDataOptions& options = {},
                     const std::string& content = "Veltrum signed bytes");

// The DER ContentInfo of enveloped data for `recipient`.
Bytes MakeEnvelopedData(const Signer& recipient);

// The PEM or DER bytes of a certificate.
Bytes PemOf(X509* certificate);
Bytes DerOf(X509* certificate);

}  // namespace vl::testing
