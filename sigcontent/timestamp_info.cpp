#include "sigcontent/timestamp_info.h"

#include <algorithm>
#include <cstring>

#include "sigcontent/der_cursor.h"
#include "sigcontent/signature_info.h"
#include "sigcontent/text_conversion.h"
#include "sigcontent/walk_common.h"

namespace vl {

namespace {

using Effect = IdentifierEffect;

constexpr IdentifierRow kTimestampIdentifiers[] = {
    {"1.2.840.113549.1.9.3", ContextCode::kContentType, Effect::kNone},
    {"1.2.840.113549.1.7.1", ContextCode::kOther, Effect::kNone},
    {"2.5.4.6", ContextCode::kCountry, Effect::kNone},
    {"2.5.4.8", ContextCode::kState, Effect::kNone},
    {"2.5.4.7", ContextCode::kLocality, Effect::kNone},
    {"2.5.4.10", ContextCode::kOrganization, Effect::kNone},
    {"2.5.4.11", ContextCode::kUnit, Effect::kNone},
    {"2.5.4.3", ContextCode::kCommonName, Effect::kNone},
    {"1.2.840.113549.1.9.1", ContextCode::kEmail, Effect::kNone},
    {"2.16.840.1.101.3.4.2.1", ContextCode::kDigestAlgorithm, Effect::kSha256},
    {"2.16.840.1.101.3.4.2.3", ContextCode::kDigestAlgorithm, Effect::kSha512},
    {"1.2.840.113549.1.9.16.2.47", ContextCode::kOther, Effect::kNone},  // signingCertificateV2
    {"1.2.840.113549.1.9.4", ContextCode::kMessageDigest, Effect::kNone},
};

// Context-specific tags of the Accuracy's millis and micros.
constexpr int kMillisTag = 0;
constexpr int kMicrosTag = 1;
constexpr std::size_t kAccuracyPartMaxLength = 4;

struct TimestampWalk {
  ContextCode code = ContextCode::kOther;
  int identifiers = 0;  // converted so far
  int integers = 0;
  // TSTInfo ::= SEQUENCE { ..., genTime, accuracy Accuracy OPTIONAL,
  //   ordering BOOLEAN DEFAULT FALSE, nonce INTEGER OPTIONAL,
  //   tsa [0] GeneralName OPTIONAL, extensions [1] IMPLICIT Extensions OPTIONAL }
  // Accuracy ::= SEQUENCE { seconds INTEGER OPTIONAL, millis [0], micros [1] }
  // So the Accuracy is a SEQUENCE right after the GeneralizedTime, its
  // seconds the INTEGER right after that SEQUENCE's header, and the ordering
  // a BOOLEAN after the GeneralizedTime and before the tsa or extensions.
  bool lastWasGenerationTime = false;
  bool lastWasAccuracy = false;
  bool orderingMayFollow = false;
};

// The content as an unsigned big-endian number; of a longer content only the
// last eight bytes count.
std::uint64_t LowBits(const std::uint8_t* content, std::size_t length) {
  std::uint64_t value = 0;
  for (std::size_t i = length > 8 ? length - 8 : 0; i < length; ++i) {
    value = (value << 8) | content[i];
  }
  return value;
}

void ReadInteger(TimestampWalk& walk, const DerHeader& header, bool isAccuracySeconds) {
  const std::uint64_t value = LowBits(header.content, header.contentLength);
  if (walk.integers == 0) {
    gTimestampInfo.version = static_cast<std::uint8_t>(value & 0xFF);
  } else if (walk.integers == 1) {
    gTimestampInfo.serialNumber = static_cast<std::int64_t>(value);
  } else if (isAccuracySeconds) {
    gTimestampInfo.accuracy += static_cast<double>(value);
  }
  ++walk.integers;
}

void ReadIdentifier(TimestampWalk& walk, const DerHeader& header) {
  char text[kTextBufferSize];
  if (!OidToDottedText(header.content, header.contentLength, text)) return;
  const IdentifierRow* row = FindIdentifier(kTimestampIdentifiers, text);
  if (row != nullptr) {
    walk.code = row->code;
    CopyDigestName(row->effect, gTimestampInfo.hashAlgorithmName);
  } else {
    walk.code = ContextCode::kOther;
    if (walk.identifiers == 0) {
      static_assert(sizeof gTimestampInfo.policyIdentifier == kTextBufferSize);
      std::memcpy(gTimestampInfo.policyIdentifier, text, kTextBufferSize);
    }
  }
  ++walk.identifiers;
}

void ReadGenerationTime(const DerHeader& header) {
  char* text = gTimestampInfo.generationTime;
  const std::size_t kept = std::min(header.contentLength, kGenerationTimeWidth - 1);
  std::memset(text, 0, kGenerationTimeWidth);
  if (kept > 0) std::memcpy(text, header.content, kept);
}

void ReadAccuracyPart(const DerHeader& header) {
  if (header.contentLength > kAccuracyPartMaxLength) return;
  const auto value = static_cast<double>(LowBits(header.content, header.contentLength));
  if (header.tag == kMillisTag) {
    gTimestampInfo.accuracy += value * 0.001;
  } else if (header.tag == kMicrosTag) {
    gTimestampInfo.accuracy += value * 0.000001;
  }
}

}  // namespace

void ReadTimestampInfo(const std::uint8_t* content, std::int32_t length) {
  if (content == nullptr || length <= 0) return;
  DerCursor cursor(content, static_cast<std::size_t>(length));
  TimestampWalk walk;
  while (!cursor.empty()) {
    DerHeader header;
    if (!cursor.ReadHeader(&header)) return;

    const bool isAccuracySeconds = walk.lastWasAccuracy && !header.constructed &&
                                   header.IsUniversal(der_tag::kInteger);
    walk.lastWasAccuracy = walk.lastWasGenerationTime && header.constructed &&
                           header.IsUniversal(der_tag::kSequence);
    walk.lastWasGenerationTime = false;

    if (header.constructed) {
      if (header.tagClass == DerClass::kContextSpecific) walk.orderingMayFollow = false;
      continue;
    }
    if (header.tagClass == DerClass::kContextSpecific) {
      ReadAccuracyPart(header);
    } else if (header.tagClass == DerClass::kUniversal) {
      switch (header.tag) {
        case der_tag::kInteger:
          ReadInteger(walk, header, isAccuracySeconds);
          break;
        case der_tag::kOctetString:
          if (walk.code != ContextCode::kDigestAlgorithm) continue;  // descend into it
          StoreBinaryField(ReaderMode::kTimestamp, ContextCode::kDigestAlgorithm, header.content,
                           static_cast<std::int32_t>(header.contentLength));
          break;
        case der_tag::kObjectIdentifier:
          ReadIdentifier(walk, header);
          break;
        case der_tag::kGeneralizedTime:
          ReadGenerationTime(header);
          walk.lastWasGenerationTime = true;
          walk.orderingMayFollow = true;
          break;
        case der_tag::kBoolean:
          if (walk.orderingMayFollow && header.contentLength == 1) {
            gTimestampInfo.ordering = header.content[0] != 0 ? 1 : 0;
            walk.orderingMayFollow = false;
          }
          break;
        default:
          StoreNameValue(ReaderMode::kTimestamp, walk.code, header);
          break;
      }
    }
    cursor.Skip(header.contentLength);
  }
}

}  // namespace vl
