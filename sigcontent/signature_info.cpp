#include "sigcontent/signature_info.h"

#include <algorithm>
#include <cstring>

#include "platform/ansi_code_page.h"

namespace vl {

SignedDataInfo gSignerInfo{};
SignedDataInfo gTokenInfo{};
TimestampInfo gTimestampInfo{};

namespace {

CertSubject* SubjectOf(ReaderMode mode) {
  switch (mode) {
    case ReaderMode::kSigner:
      return &gSignerInfo.subject;
    case ReaderMode::kToken:
      return &gTokenInfo.subject;
    case ReaderMode::kTimestamp:
      return &gTimestampInfo.tsaName;
    default:
      return nullptr;
  }
}

// The longest prefix of `text` within `limit` bytes that does not split a
// two-byte character of the ANSI code page.
std::size_t FittingLength(const char* text, std::size_t length, std::size_t limit) {
  if (length <= limit) return length;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t next =
        end + (platform::IsAnsiLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return end;
}

// Fills an empty digest target: the value replaces what the target held, so
// no byte of an earlier value that began with zero is left behind.
void FillIfEmpty(std::uint8_t* target, std::size_t width, const std::uint8_t* bytes,
                 std::size_t length) {
  if (target[0] != 0 || length > width) return;
  std::memset(target, 0, width);
  if (length > 0) std::memcpy(target, bytes, length);
}

void FillCertificatesIfEmpty(SignedDataInfo& record, const std::uint8_t* bytes,
                             std::size_t length) {
  if (record.certificates[0] != 0 || length > kCertificatesWidth) return;
  std::memset(record.certificates, 0,
              std::min<std::size_t>(record.certificatesLength, kCertificatesWidth));
  if (length > 0) std::memcpy(record.certificates, bytes, length);
  record.certificatesLength = static_cast<std::uint32_t>(length);
}

}  // namespace

SignedDataInfo* SignedDataOf(ReaderMode mode) {
  switch (mode) {
    case ReaderMode::kSigner:
      return &gSignerInfo;
    case ReaderMode::kToken:
      return &gTokenInfo;
    default:
      return nullptr;
  }
}

void ClearSignatureInfo() {
  std::memset(&gSignerInfo, 0, sizeof gSignerInfo);
  std::memset(&gTokenInfo, 0, sizeof gTokenInfo);
  std::memset(&gTimestampInfo, 0, sizeof gTimestampInfo);
}

void StoreNameField(ReaderMode mode, ContextCode code, const char* text, std::int32_t length) {
  CertSubject* subject = SubjectOf(mode);
  if (subject == nullptr || length < 0 || (text == nullptr && length > 0)) return;
  char* field = nullptr;
  std::size_t width = kNameWidth;
  switch (code) {
    case ContextCode::kCountry:
      field = subject->country;
      width = kCountryWidth;
      break;
    case ContextCode::kOrganization:
      field = subject->organization;
      break;
    case ContextCode::kUnit:
      field = subject->organizationalUnit;
      break;
    case ContextCode::kCommonName:
      field = subject->commonName;
      break;
    default:
      return;
  }
  const std::size_t kept = FittingLength(text, static_cast<std::size_t>(length), width - 1);
  if (kept > 0) std::memcpy(field, text, kept);
  field[kept] = '\0';
}

void StoreBinaryField(ReaderMode mode, ContextCode code, const std::uint8_t* bytes,
                      std::int32_t length) {
  if (length < 0 || (bytes == nullptr && length > 0)) return;
  const auto size = static_cast<std::size_t>(length);
  if (mode == ReaderMode::kTimestamp) {
    if (code == ContextCode::kDigestAlgorithm || code == ContextCode::kMessageDigest) {
      FillIfEmpty(gTimestampInfo.hashedMessage, kHashedMessageWidth, bytes, size);
    }
    return;
  }
  SignedDataInfo* record = SignedDataOf(mode);
  if (record == nullptr) return;
  if (code == ContextCode::kMessageDigest) {
    FillIfEmpty(record->messageDigest, kMessageDigestWidth, bytes, size);
  } else if (code == ContextCode::kCertificates) {
    FillCertificatesIfEmpty(*record, bytes, size);
  }
}

}  // namespace vl
