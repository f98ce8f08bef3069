#include "sigcontent/signature_contents.h"

#include "sigcontent/der_cursor.h"
#include "sigcontent/text_conversion.h"
#include "sigcontent/timestamp_info.h"
#include "sigcontent/walk_common.h"

namespace vl {

namespace {

using Effect = IdentifierEffect;

constexpr IdentifierRow kContentsIdentifiers[] = {
    {"1.2.840.113549.1.7.2", ContextCode::kOther, Effect::kSignedData},
    {"1.2.840.113549.1.7.1", ContextCode::kOther, Effect::kNone},        // data
    {"1.2.840.113549.1.9.16.2.14", ContextCode::kOther, Effect::kNone},  // timeStampToken
    {"2.5.4.6", ContextCode::kCountry, Effect::kNone},
    {"2.5.4.8", ContextCode::kState, Effect::kNone},
    {"2.5.4.7", ContextCode::kLocality, Effect::kNone},
    {"2.5.4.10", ContextCode::kOrganization, Effect::kNone},
    {"2.5.4.11", ContextCode::kUnit, Effect::kNone},
    {"2.5.4.3", ContextCode::kCommonName, Effect::kNone},
    {"1.2.840.113549.1.9.1", ContextCode::kEmail, Effect::kNone},
    {"2.5.29.14", ContextCode::kSubjectKeyIdentifier, Effect::kNone},
    {"2.5.29.15", ContextCode::kKeyUsage, Effect::kNone},
    {"2.5.29.17", ContextCode::kSubjectAltName, Effect::kNone},
    {"2.5.29.31", ContextCode::kCrlDistributionPoints, Effect::kNone},
    {"2.5.29.32", ContextCode::kCertificatePolicies, Effect::kNone},
    {"2.5.29.35", ContextCode::kAuthorityKeyIdentifier, Effect::kNone},
    {"2.5.29.37", ContextCode::kExtendedKeyUsage, Effect::kNone},
    {"1.2.840.113549.1.9.16.2.12", ContextCode::kSigningCertificate, Effect::kNone},
    {"1.2.840.113549.1.1.1", ContextCode::kRsaKey, Effect::kNone},
    {"1.2.840.113549.1.1.11", ContextCode::kRsaWithSha256, Effect::kNone},
    {"1.2.840.113549.1.9.3", ContextCode::kContentType, Effect::kNone},
    {"1.2.840.113549.1.9.16.1.4", ContextCode::kTstInfoContent, Effect::kNone},
    {"2.16.840.1.101.3.4.2.1", ContextCode::kDigestAlgorithm, Effect::kSha256},
    {"2.16.840.1.101.3.4.2.3", ContextCode::kDigestAlgorithm, Effect::kSha512},
    {"1.2.840.113549.1.9.4", ContextCode::kMessageDigest, Effect::kNone},
};

constexpr IdentifierRow kSignedAttributeIdentifiers[] = {
    {"1.2.840.113549.1.9.3", ContextCode::kContentType, Effect::kNone},
    {"1.2.840.113549.1.7.1", ContextCode::kOther, Effect::kNone},
    {"1.2.840.113549.1.9.16.1.4", ContextCode::kTstInfoContent, Effect::kNone},
    {"2.16.840.1.101.3.4.2.1", ContextCode::kDigestAlgorithm, Effect::kNone},
    {"2.16.840.1.101.3.4.2.3", ContextCode::kDigestAlgorithm, Effect::kNone},
    {"1.2.840.113549.1.9.16.2.47", ContextCode::kOther, Effect::kNone},  // signingCertificateV2
    {"1.2.840.113549.1.9.4", ContextCode::kMessageDigest, Effect::kNone},
};

// The state of one walk of ReadSignatureContents.
struct ContentsWalk {
  ReaderMode mode = ReaderMode::kNone;
  ContextCode code = ContextCode::kOther;
  // Opens the next constructed element after a signedData identifier.
  bool enter = false;
  // The signer's certificates element was too large to keep; it still counts
  // as held, so that the walk reads on into what follows it.
  bool signerCertificatesTooLarge = false;
};

bool SignerCertificatesHeld(const ContentsWalk& walk) {
  return gSignerInfo.certificates[0] != 0 || walk.signerCertificatesTooLarge;
}

std::int32_t LengthOf(const DerHeader& header) {
  return static_cast<std::int32_t>(header.contentLength);
}

std::int32_t LengthOf(const ElementContent& content) {
  return static_cast<std::int32_t>(content.length);
}

void ApplyIdentifier(ContentsWalk& walk, const DerHeader& header) {
  char text[kTextBufferSize];
  if (!OidToDottedText(header.content, header.contentLength, text)) return;
  const IdentifierRow* row = FindIdentifier(kContentsIdentifiers, text);
  if (row == nullptr) {
    walk.code = ContextCode::kOther;
    return;
  }
  walk.code = row->code;
  if (row->effect == Effect::kSignedData) {
    walk.mode = walk.mode == ReaderMode::kNone ? ReaderMode::kSigner : ReaderMode::kToken;
    walk.enter = true;
  } else if (SignedDataInfo* record = SignedDataOf(walk.mode)) {
    CopyDigestName(row->effect, record->digestAlgorithmName);
  }
}

void ReadPrimitive(ContentsWalk& walk, const DerHeader& header) {
  if (header.tagClass != DerClass::kUniversal) return;
  switch (header.tag) {
    case der_tag::kBitString:
    case der_tag::kOctetString:
      StoreBinaryField(walk.mode, walk.code, header.content, LengthOf(header));
      break;
    case der_tag::kObjectIdentifier:
      ApplyIdentifier(walk, header);
      break;
    default:
      StoreNameValue(walk.mode, walk.code, header);
      break;
  }
}

// A constructed element is entered (the cursor stays at its content), except
// for the context-specific ones of a signed data that are handed to a
// sub-walk or kept whole; those are stepped over, and one of indefinite
// length is measured to its end-of-contents first. False when such an
// element has no end: the walk stops there.
bool ReadConstructed(ContentsWalk& walk, DerCursor& cursor, const DerHeader& header) {
  if (header.tagClass != DerClass::kContextSpecific || walk.enter ||
      walk.mode == ReaderMode::kNone) {
    walk.enter = false;
    return true;
  }
  if (walk.mode == ReaderMode::kSigner && SignerCertificatesHeld(walk) &&
      walk.code != ContextCode::kDigestAlgorithm && walk.code != ContextCode::kTstInfoContent) {
    return true;  // entered
  }
  ElementContent content;
  if (!ContentOf(header, cursor, &content)) return false;
  if (walk.code == ContextCode::kDigestAlgorithm) {
    ReadSignedAttributes(content.data, LengthOf(content), walk.mode);
  } else if (walk.code == ContextCode::kTstInfoContent) {
    ReadTimestampInfo(content.data, LengthOf(content));
    walk.code = ContextCode::kCertificates;
  } else {
    if (walk.mode == ReaderMode::kSigner && content.length > kCertificatesWidth &&
        content.data[0] != 0) {
      walk.signerCertificatesTooLarge = true;
    }
    StoreBinaryField(walk.mode, ContextCode::kCertificates, content.data, LengthOf(content));
    walk.code = ContextCode::kCertificates;
  }
  cursor.Skip(content.span);
  return true;
}

}  // namespace

void ReadSignatureContents(const std::uint8_t* bytes, std::int32_t length) {
  ClearSignatureInfo();
  if (bytes == nullptr || length <= 0) return;

  DerCursor input(bytes, static_cast<std::size_t>(length));
  DerHeader outer;
  if (!input.ReadHeader(&outer) || !outer.constructed || !outer.IsUniversal(der_tag::kSequence)) {
    return;
  }
  std::size_t contentLength = outer.contentLength;
  if (outer.indefinite && !MeasureIndefiniteContent(input, &contentLength)) return;

  DerCursor cursor(outer.content, contentLength);
  ContentsWalk walk;
  while (!cursor.empty()) {
    DerHeader header;
    if (!cursor.ReadHeader(&header)) return;
    if (header.constructed) {
      if (!ReadConstructed(walk, cursor, header)) return;
    } else {
      ReadPrimitive(walk, header);
      cursor.Skip(header.contentLength);
    }
  }
}

void ReadSignedAttributes(const std::uint8_t* content, std::int32_t length, ReaderMode mode) {
  if (content == nullptr || length <= 0 ||
      (mode != ReaderMode::kSigner && mode != ReaderMode::kToken)) {
    return;
  }
  DerCursor cursor(content, static_cast<std::size_t>(length));
  ContextCode code = ContextCode::kOther;
  while (!cursor.empty()) {
    DerHeader header;
    if (!cursor.ReadHeader(&header)) return;
    if (header.constructed) continue;
    if (header.tagClass == DerClass::kUniversal) {
      if (header.tag == der_tag::kBitString || header.tag == der_tag::kOctetString) {
        StoreBinaryField(mode, code, header.content, LengthOf(header));
      } else if (header.tag == der_tag::kObjectIdentifier) {
        char text[kTextBufferSize];
        if (OidToDottedText(header.content, header.contentLength, text)) {
          const IdentifierRow* row = FindIdentifier(kSignedAttributeIdentifiers, text);
          code = row != nullptr ? row->code : ContextCode::kOther;
        }
      }
    }
    cursor.Skip(header.contentLength);
  }
}

}  // namespace vl
