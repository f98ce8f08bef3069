// Owners of the OpenSSL objects the checker makes: each is freed with
// OpenSSL's own function on every path.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/x509.h>

#include <memory>

namespace vl {

template <auto Free>
struct OpenSslFree {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

using BioOwner = std::unique_ptr<BIO, OpenSslFree<BIO_free>>;
using CmsOwner = std::unique_ptr<CMS_ContentInfo, OpenSslFree<CMS_ContentInfo_free>>;
using X509Owner = std::unique_ptr<X509, OpenSslFree<X509_free>>;

// A certificate list whose certificates are freed with it.
struct CertificateListFree {
  void operator()(STACK_OF(X509) * list) const { sk_X509_pop_free(list, X509_free); }
};
using CertificateListOwner = std::unique_ptr<STACK_OF(X509), CertificateListFree>;

}  // namespace vl
