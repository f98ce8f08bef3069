#include "sigcontent/walk_common.h"

#include <algorithm>

#include "sigcontent/text_conversion.h"

namespace vl {

namespace {

constexpr char kSha256Name[] = "SHA 256";
constexpr char kSha512Name[] = "SHA 512";
static_assert(sizeof kSha256Name <= kDigestNameWidth && sizeof kSha512Name <= kDigestNameWidth);

}  // namespace

void CopyDigestName(IdentifierEffect effect, char (&name)[kDigestNameWidth]) {
  if (effect == IdentifierEffect::kSha256) {
    std::memcpy(name, kSha256Name, sizeof kSha256Name);
  } else if (effect == IdentifierEffect::kSha512) {
    std::memcpy(name, kSha512Name, sizeof kSha512Name);
  }
}

void StoreNameValue(ReaderMode mode, ContextCode code, const DerHeader& header) {
  if (header.tagClass != DerClass::kUniversal || header.constructed) return;
  const auto* text = reinterpret_cast<const char*>(header.content);
  const auto length = static_cast<std::int32_t>(header.contentLength);
  switch (header.tag) {
    case der_tag::kUtf8String: {
      char ansi[kTextBufferSize];
      if (const auto ansiLength = Utf8ToAnsiText(header.content, header.contentLength, ansi)) {
        StoreNameField(mode, code, ansi, static_cast<std::int32_t>(*ansiLength));
      }
      break;
    }
    case der_tag::kPrintableString:
      StoreNameField(mode, code, text, length);
      break;
    case der_tag::kIa5String:
      if (std::none_of(header.content, header.content + header.contentLength,
                       [](std::uint8_t byte) { return byte >= 0x80; })) {
        StoreNameField(mode, code, text, length);
      }
      break;
    default:
      break;
  }
}

}  // namespace vl
