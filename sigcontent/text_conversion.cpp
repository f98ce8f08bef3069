#include "sigcontent/text_conversion.h"

#include <charconv>
#include <cstring>

#include "platform/ansi_code_page.h"

namespace vl {

namespace {

// Appends text to a zero-filled buffer, keeping room for its terminator.
class TextBuilder {
 public:
  explicit TextBuilder(char (&buffer)[kTextBufferSize]) : buffer_(buffer) {}

  [[nodiscard]] bool Append(char c) {
    if (used_ + 1 >= kTextBufferSize) return false;
    buffer_[used_++] = c;
    return true;
  }

  [[nodiscard]] bool AppendNumber(std::uint64_t value) {
    char digits[20];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* d = digits; d != result.ptr; ++d) {
      if (!Append(*d)) return false;
    }
    return true;
  }

 private:
  char (&buffer_)[kTextBufferSize];
  std::size_t used_ = 0;
};

}  // namespace

bool OidToDottedText(const std::uint8_t* content, std::size_t length,
                     char (&text)[kTextBufferSize]) {
  std::memset(text, 0, kTextBufferSize);
  if (content == nullptr || length == 0) return false;
  TextBuilder builder(text);
  bool first = true;
  std::size_t position = 0;
  while (position < length) {
    // One subidentifier: base 128, most significant group first, bit 7 set
    // on every byte but the last (X.690 8.19.2).
    std::uint64_t value = 0;
    for (;;) {
      if (position >= length) return false;
      const std::uint8_t byte = content[position++];
      if (value > (UINT64_MAX >> 7)) return false;
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) break;
    }
    if (first) {
      // The first subidentifier carries the first two arcs (X.690 8.19.4).
      const std::uint64_t top = value < 40 ? 0 : value < 80 ? 1 : 2;
      if (!builder.AppendNumber(top) || !builder.Append('.') ||
          !builder.AppendNumber(value - 40 * top)) {
        return false;
      }
      first = false;
    } else if (!builder.Append('.') || !builder.AppendNumber(value)) {
      return false;
    }
  }
  return true;
}

std::optional<std::size_t> Utf8ToAnsiText(const std::uint8_t* content, std::size_t length,
                                          char (&text)[kTextBufferSize]) {
  std::memset(text, 0, kTextBufferSize);
  if (length >= kTextBufferSize || (content == nullptr && length > 0)) return std::nullopt;
  char utf8[kTextBufferSize] = {};
  if (length > 0) std::memcpy(utf8, content, length);

  // At most 39 bytes: every byte gives at most one UTF-16 unit.
  char16_t wide[kTextBufferSize];
  if (platform::MultiByteToWide(platform::CodePage::kUtf8, utf8, -1, wide,
                                static_cast<int>(kTextBufferSize)) == 0) {
    return std::nullopt;
  }
  const int written = platform::WideToMultiByte(platform::CodePage::kAnsi, wide, -1, text,
                                                static_cast<int>(kTextBufferSize));
  if (written <= 0) {
    std::memset(text, 0, kTextBufferSize);
    return std::nullopt;
  }
  return static_cast<std::size_t>(written - 1);
}

}  // namespace vl
