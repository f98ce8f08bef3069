// A bounded cursor over DER (and BER) bytes. The content walks read every
// element header through it, with OpenSSL's ASN1_get_object limited to the
// bytes the cursor holds, so a walk can neither read past its input nor let an
// element's content run past its parent.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

enum class DerClass : int {
  kUniversal = 0x00,
  kApplication = 0x40,
  kContextSpecific = 0x80,
  kPrivate = 0xC0,
};

// Universal tag numbers that the walks look at.
namespace der_tag {
constexpr int kEndOfContents = 0;
constexpr int kBoolean = 1;
constexpr int kInteger = 2;
constexpr int kBitString = 3;
constexpr int kOctetString = 4;
constexpr int kObjectIdentifier = 6;
constexpr int kUtf8String = 12;
constexpr int kSequence = 16;
constexpr int kPrintableString = 19;
constexpr int kIa5String = 22;
constexpr int kGeneralizedTime = 24;
}  // namespace der_tag

struct DerHeader {
  int tag = 0;
  DerClass tagClass = DerClass::kUniversal;
  bool constructed = false;
  // The indefinite length form: the content length counts as 0.
  bool indefinite = false;
  const std::uint8_t* content = nullptr;
  std::size_t contentLength = 0;

  bool IsUniversal(int universalTag) const {
    return tagClass == DerClass::kUniversal && tag == universalTag;
  }
  // The two zero bytes that close an element of indefinite length.
  bool IsEndOfContents() const {
    return IsUniversal(der_tag::kEndOfContents) && !constructed && contentLength == 0;
  }
};

class DerCursor {
 public:
  DerCursor() = default;
  DerCursor(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(data == nullptr ? 0 : size) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Reads the element header at the cursor. On success the cursor stands at
  // the element's first content byte and the whole content lies within the
  // cursor. A malformed header, or content longer than what the cursor holds,
  // fails and leaves the cursor where it was. Errors that OpenSSL queues on
  // the way are taken off its error queue again.
  [[nodiscard]] bool ReadHeader(DerHeader* header);

  // Moves past `count` bytes; fails without moving when fewer remain.
  bool Skip(std::size_t count);

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// The content length of an element of indefinite length whose content begins
// at `content`: the bytes up to its matching end-of-contents; `span`, when
// given, also counts the end-of-contents. Fails when the end-of-contents is
// not found within `content` or a header on the way is malformed.
[[nodiscard]] bool MeasureIndefiniteContent(DerCursor content, std::size_t* length,
                                            std::size_t* span = nullptr);

// The content of an element whose header `cursor` has just read (it stands
// at the first content byte), definite or indefinite alike, and its span:
// the bytes to step over to reach the next element.
struct ElementContent {
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  std::size_t span = 0;
};
[[nodiscard]] bool ContentOf(const DerHeader& header, const DerCursor& cursor,
                             ElementContent* content);

}  // namespace vl
