// One signature dictionary: the document digest, the texts and expiry
// record, and the verdict.
#include <cstring>

#include "checker/byte_range_digest.h"
#include "checker/checker_state.h"
#include "checker/cos_access.h"
#include "checker/dictionary_reading.h"
#include "checker/signature_check.h"
#include "checker/signer_verification.h"
#include "checker/verdict_rules.h"
#include "host/settings.h"
#include "nettime/network_time.h"
#include "sigcontent/signature_info.h"

namespace vl {

namespace {

constexpr const char* kAcceptedSubFilters[] = {"adbe.pkcs7.sha1", "adbe.pkcs7.detached", "adbe.x509.rsa_sha1",
                                               "ETSI.CAdES.detached"};

// The host's copy of a string's bytes, given back to the host's allocator.
class HostStringCopy {
 public:
  explicit HostStringCopy(host::CosObj string) {
    bytes_ = CallHost<host::op::CosStringCopy>(string, &length_);
    if (length_ < 0) length_ = 0;
  }
  ~HostStringCopy() {
    if (bytes_ != nullptr) {
      try {
        CallHost<host::op::SupportFree>(static_cast<void*>(bytes_));
      } catch (...) {
        // The table was there for the copy; nothing else can be done here.
      }
    }
  }
  HostStringCopy(const HostStringCopy&) = delete;
  HostStringCopy& operator=(const HostStringCopy&) = delete;

  const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(bytes_); }
  std::int32_t length() const { return bytes_ != nullptr ? length_ : 0; }

 private:
  char* bytes_ = nullptr;
  std::int32_t length_ = 0;
};

bool HasAcceptedSubFilter(host::CosObj subFilter) {
  const host::Atom atom = CallHost<host::op::CosNameAtom>(subFilter);
  for (const char* name : kAcceptedSubFilters) {
    if (atom == AtomOf(name)) return true;
  }
  return false;
}

// The file of the document that holds `signature`.
host::File DocumentFileOf(host::CosObj signature) {
  const host::CosDoc cosDocument = CallHost<host::op::CosObjDoc>(signature);
  const host::Doc document = CallHost<host::op::ModelDocOf>(cosDocument);
  return CallHost<host::op::ModelFileOf>(document);
}

// Holds a digest of the byte ranges unless one is held already.
void HoldDocumentDigest(host::File file, host::CosObj byteRange, std::int32_t elements) {
  if (gDigestReady != 0) return;
  CallHost<host::op::FilePrepareRead>(file);
  std::memset(gDocumentDigest, 0, sizeof gDocumentDigest);
  if (HashByteRanges(byteRange, elements, file, gDocumentDigest)) gDigestReady = 1;
}

SignatureState Judge(const HostStringCopy& contents) {
  if (std::memcmp(gSignerInfo.messageDigest, gDocumentDigest, kDocumentDigestSize) != 0) return kSignatureInvalid;
  if (!VerifySigner(contents.bytes(), contents.length())) return kSignatureInvalid;
  const std::string& expected = GetExpectedOrganization();
  const CertSubject& subject = gSignerInfo.subject;
  if (!OrganizationMatches(subject.organization, expected.c_str()) &&
      !OrganizationMatches(subject.organizationalUnit, expected.c_str())) {
    return kSignatureInvalid;
  }
  char today[9];
  FormatToday(gNetworkTime, today);
  return HasExpired(gExpiryNumber, gExpiryEnd, today) ? kSignatureExpired : kSignatureValid;
}

}  // namespace

bool CheckSignatureValue(host::CosObj signature) {
  if (CosTypeOf(signature) != host::kCosDict) return false;
  const host::CosObj byteRange = DictGet(signature, "ByteRange");
  if (CosTypeOf(byteRange) != host::kCosArray) return false;
  const std::int32_t elements = CallHost<host::op::CosArrayLength>(byteRange);
  if (elements < 0 || elements % 2 != 0) return false;

  // The file is asked for whether or not a digest is held. The digest is
  // held before the dictionary is examined further: a later field, or the
  // next validation, uses it even when this one gets no verdict.
  const host::File file = DocumentFileOf(signature);
  HoldDocumentDigest(file, byteRange, elements);
  if (gDigestReady == 0) return false;

  const host::CosObj contentsEntry = DictGet(signature, "Contents");
  if (CosTypeOf(contentsEntry) != host::kCosString) return false;
  const HostStringCopy contents(contentsEntry);

  const host::CosObj subFilter = DictGet(signature, "SubFilter");
  if (CosTypeOf(subFilter) != host::kCosName) return false;
  ReadSignatureDictionary(signature);
  if (!HasAcceptedSubFilter(subFilter)) return false;

  gSignatureState = Judge(contents);
  return true;
}

}  // namespace vl
