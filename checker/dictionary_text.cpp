#include "checker/dictionary_text.h"

#include <cstdint>
#include <cstring>

#include "checker/cos_access.h"
#include "platform/ansi_code_page.h"

namespace vl {

namespace {

constexpr std::size_t kUnitLimit = kDictionaryTextLimit / 2;
// The most bytes a UTF-16 unit takes in an ANSI code page (UTF-8 included).
constexpr std::size_t kAnsiBytesPerUnit = 3;

// The UTF-16 units after the byte order mark, up to the first zero unit; an
// odd last byte is completed by a zero byte. Answers the number of units.
std::size_t ReadUnits(const std::uint8_t* bytes, std::size_t count, bool bigEndian, char16_t* units) {
  std::size_t n = 0;
  for (std::size_t i = 2; i < count; i += 2) {
    const std::uint8_t first = bytes[i];
    const std::uint8_t second = i + 1 < count ? bytes[i + 1] : 0;
    const auto unit = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    if (unit == 0) break;
    units[n++] = unit;
  }
  return n;
}

void StoreUtf16(const std::uint8_t* bytes, std::size_t count, bool bigEndian, char* target, std::size_t width) {
  char16_t units[kUnitLimit];
  const std::size_t unitCount = ReadUnits(bytes, count, bigEndian, units);
  char converted[kUnitLimit * kAnsiBytesPerUnit];
  int length = 0;
  if (unitCount > 0) {
    length = platform::WideToMultiByte(platform::CodePage::kAnsi, units, static_cast<int>(unitCount), converted,
                                       static_cast<int>(sizeof converted));
    if (length <= 0) return;
  }
  if (static_cast<std::size_t>(length) + 1 > width) return;
  std::memcpy(target, converted, static_cast<std::size_t>(length));
  target[length] = '\0';
}

void StoreBytes(const std::uint8_t* bytes, std::size_t count, char* target, std::size_t width) {
  if (count >= width) {
    std::memset(target, 0, width);
    return;
  }
  std::memcpy(target, bytes, count);
  target[count] = '\0';
}

}  // namespace

void ReadDictionaryText(const char* key, char* target, std::size_t width, host::CosObj dictionary) {
  if (width == 0) return;
  const host::CosObj entry = DictGet(dictionary, key);
  if (CosTypeOf(entry) != host::kCosString) return;

  std::uint8_t work[kDictionaryTextLimit] = {};
  std::int32_t reported = 0;
  CallHost<host::op::CosStringCopyInto>(entry, reinterpret_cast<char*>(work),
                                        static_cast<std::int32_t>(sizeof work), &reported);
  const std::size_t count =
      reported <= 0 ? 0 : static_cast<std::size_t>(reported) > sizeof work ? sizeof work
                                                                            : static_cast<std::size_t>(reported);

  const bool bigEndianMark = count > 2 && work[0] == 0xFE && work[1] == 0xFF;
  const bool littleEndianMark = count > 2 && work[0] == 0xFF && work[1] == 0xFE;
  if (bigEndianMark || littleEndianMark) {
    StoreUtf16(work, count, bigEndianMark, target, width);
  } else {
    StoreBytes(work, count, target, width);
  }
}

}  // namespace vl
