#include "sigcontent/der_cursor.h"

#include <openssl/asn1.h>
#include <openssl/err.h>

#include <climits>

namespace vl {

namespace {

// ASN1_get_object's result bits.
constexpr int kHeaderError = 0x80;
constexpr int kHeaderConstructed = 0x20;
constexpr int kHeaderIndefinite = 0x01;

}  // namespace

bool DerCursor::ReadHeader(DerHeader* header) {
  if (empty()) return false;
  const unsigned char* position = data_;
  long contentLength = 0;
  int tag = 0;
  int tagClass = 0;
  const long available = size_ > static_cast<std::size_t>(LONG_MAX) ? LONG_MAX
                                                                      : static_cast<long>(size_);
  ERR_set_mark();
  const int result = ASN1_get_object(&position, &contentLength, &tag, &tagClass, available);
  ERR_pop_to_mark();
  if ((result & kHeaderError) != 0 || contentLength < 0) return false;

  const auto headerLength = static_cast<std::size_t>(position - data_);
  if (headerLength > size_ || static_cast<unsigned long>(contentLength) > size_ - headerLength) {
    return false;
  }
  header->tag = tag;
  header->tagClass = static_cast<DerClass>(tagClass & 0xC0);
  header->constructed = (result & kHeaderConstructed) != 0;
  header->indefinite = (result & kHeaderIndefinite) != 0;
  header->content = position;
  header->contentLength = static_cast<std::size_t>(contentLength);
  data_ = position;
  size_ -= headerLength;
  return true;
}

bool DerCursor::Skip(std::size_t count) {
  if (count > size_) return false;
  data_ += count;
  size_ -= count;
  return true;
}

bool MeasureIndefiniteContent(DerCursor content, std::size_t* length, std::size_t* span) {
  const std::uint8_t* start = content.data();
  std::size_t depth = 1;
  while (!content.empty()) {
    const std::uint8_t* at = content.data();
    DerHeader header;
    if (!content.ReadHeader(&header)) return false;
    if (header.IsEndOfContents()) {
      if (--depth == 0) {
        *length = static_cast<std::size_t>(at - start);
        if (span != nullptr) *span = static_cast<std::size_t>(content.data() - start);
        return true;
      }
    } else if (header.indefinite) {
      ++depth;
    } else {
      content.Skip(header.contentLength);
    }
  }
  return false;
}

bool ContentOf(const DerHeader& header, const DerCursor& cursor, ElementContent* content) {
  content->data = header.content;
  if (!header.indefinite) {
    content->length = header.contentLength;
    content->span = header.contentLength;
    return true;
  }
  return MeasureIndefiniteContent(cursor, &content->length, &content->span);
}

}  // namespace vl
