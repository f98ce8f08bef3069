// libFuzzer target: OidToDottedText over any content, into a buffer of
// exactly its 40 bytes on the heap (so that a write past it shows), checked
// after each input against a second decoding written out here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sigcontent/text_conversion.h"

namespace {

// The dotted text that X.690 gives the content, or empty when the content is
// no identifier within the reader's limits: empty, cut inside a
// subidentifier, an arc of 2^64 or more, or a text beyond 39 characters.
std::string ExpectedText(const std::uint8_t* content, std::size_t length) {
  std::vector<std::uint64_t> subidentifiers;
  std::size_t position = 0;
  while (position < length) {
    // Leading groups of zero add nothing to the value.
    while (position < length && content[position] == 0x80) ++position;
    std::size_t end = position;
    while (end < length && (content[end] & 0x80) != 0) ++end;
    if (end >= length) return {};
    const std::size_t groups = end - position + 1;
    int topBits = 0;
    for (std::uint8_t first = content[position] & 0x7F; first != 0; first >>= 1) ++topBits;
    if ((groups - 1) * 7 + static_cast<std::size_t>(topBits) > 64) return {};
    std::uint64_t value = 0;
    for (std::size_t i = position; i <= end; ++i) value = value << 7 | (content[i] & 0x7F);
    subidentifiers.push_back(value);
    position = end + 1;
  }
  if (subidentifiers.empty()) return {};
  const std::uint64_t first = subidentifiers[0];
  const std::uint64_t top = first < 40 ? 0 : first < 80 ? 1 : 2;
  std::string text = std::to_string(top) + "." + std::to_string(first - 40 * top);
  for (std::size_t i = 1; i < subidentifiers.size(); ++i) text += "." + std::to_string(subidentifiers[i]);
  return text.size() <= vl::kTextBufferSize - 1 ? text : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so that reading past it shows too.
  const std::unique_ptr<std::uint8_t[]> content(new std::uint8_t[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(content.get(), data, size);
  const std::unique_ptr<char[]> buffer(new char[vl::kTextBufferSize]);
  std::memset(buffer.get(), 0x55, vl::kTextBufferSize);
  auto& text = *reinterpret_cast<char(*)[vl::kTextBufferSize]>(buffer.get());

  const bool converted = vl::OidToDottedText(size == 0 ? nullptr : content.get(), size, text);
  const std::string expected = ExpectedText(content.get(), size);
  if (converted != !expected.empty()) std::abort();
  if (!converted) return 0;
  if (std::memchr(text, 0, vl::kTextBufferSize) == nullptr) std::abort();
  if (expected != text) std::abort();
  // What follows the terminator is zero, as the buffer was cleared first.
  for (std::size_t i = expected.size(); i < vl::kTextBufferSize; ++i) {
    if (text[i] != 0) std::abort();
  }
  return 0;
}
