// Stand-in for MultiByteToWideChar / WideCharToMultiByte: UTF-8 is decoded and
// encoded here, the ANSI code page goes through iconv one character at a time
// so that an unmapped character becomes the default character, as on Windows.
#include "platform/ansi_code_page.h"

#include <iconv.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vl::platform {

namespace {

constexpr std::uint32_t kWesternEuropean = 1252;
constexpr std::uint32_t kKorean = 949;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char kAnsiDefault = '?';
constexpr char16_t kWideDefault = u'?';

// Wine takes the ANSI code page from the locale (LC_ALL, LC_CTYPE, LANG).
std::uint32_t CodePageOfLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return std::strncmp(value, "ko", 2) == 0 ? kKorean : kWesternEuropean;
    }
  }
  return kWesternEuropean;
}

std::uint32_t& CurrentCodePage() {
  static std::uint32_t codePage = CodePageOfLocale();
  return codePage;
}

const char* IconvName(std::uint32_t codePage) {
  return codePage == kKorean ? "CP949" : "CP1252";
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts exactly one character; returns the number of bytes written to
  // `out`, or 0 when the character has no mapping.
  std::size_t ConvertOne(const char* in, std::size_t inLength, char* out, std::size_t outCapacity) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    std::size_t inLeft = inLength;
    std::size_t outLeft = outCapacity;
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
      return 0;
    }
    // Flush a shift state, if the code page has one.
    iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
    return outCapacity - outLeft;
  }

 private:
  iconv_t handle_;
};

// The destination of a conversion: capacity 0 only counts, as Windows does.
template <typename Unit>
class Output {
 public:
  Output(Unit* destination, int capacity) : destination_(destination), capacity_(capacity) {}

  [[nodiscard]] bool Put(Unit unit) {
    if (count_ == INT_MAX) return false;
    if (capacity_ > 0) {
      if (count_ >= capacity_) return false;
      destination_[count_] = unit;
    }
    ++count_;
    return true;
  }

  int count() const { return count_; }

 private:
  Unit* destination_;
  int capacity_;
  int count_ = 0;
};

// The number of units to convert, or -1 when the arguments are not valid.
template <typename Unit>
int SourceUnits(const Unit* source, int length) {
  if (source == nullptr || length == 0 || length < -1) return -1;
  if (length > 0) return length;
  int units = 0;
  while (source[units] != 0) {
    if (units == INT_MAX - 1) return -1;
    ++units;
  }
  return units + 1;
}

// Decodes one UTF-8 sequence at `s` (at least one byte). An ill-formed
// sequence yields U+FFFD for its maximal well-formed prefix.
int DecodeUtf8(const unsigned char* s, int available, char32_t* codePoint) {
  const unsigned char lead = s[0];
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t value = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    *codePoint = kReplacement;
    return 1;
  }
  for (int i = 1; i < length; ++i) {
    if (i >= available) {
      *codePoint = kReplacement;
      return i;
    }
    const unsigned char next = s[i];
    const unsigned char min = i == 1 ? low : 0x80;
    const unsigned char max = i == 1 ? high : 0xBF;
    if (next < min || next > max) {
      *codePoint = kReplacement;
      return i;
    }
    value = (value << 6) | (next & 0x3F);
  }
  *codePoint = value;
  return length;
}

bool PutUtf16(Output<char16_t>& out, char32_t codePoint) {
  if (codePoint < 0x10000) return out.Put(static_cast<char16_t>(codePoint));
  codePoint -= 0x10000;
  return out.Put(static_cast<char16_t>(0xD800 + (codePoint >> 10))) &&
         out.Put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

int Utf8ToWide(const unsigned char* source, int units, Output<char16_t>& out) {
  for (int i = 0; i < units;) {
    char32_t codePoint = 0;
    i += DecodeUtf8(source + i, units - i, &codePoint);
    if (!PutUtf16(out, codePoint)) return 0;
  }
  return out.count();
}

int AnsiToWide(const unsigned char* source, int units, Output<char16_t>& out) {
  Iconv converter("UTF-16LE", IconvName(CurrentCodePage()));
  if (!converter.ok()) return 0;
  for (int i = 0; i < units;) {
    // A lead byte takes the next byte as its trail, never the terminator.
    const bool pair = IsAnsiLeadByte(source[i]) && i + 1 < units && source[i + 1] != 0;
    const int length = pair ? 2 : 1;
    char wide[8];
    const std::size_t written = converter.ConvertOne(reinterpret_cast<const char*>(source + i),
                                                     length, wide, sizeof wide);
    if (written == 2 || written == 4) {
      for (std::size_t k = 0; k < written; k += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(wide[k]) |
                                                static_cast<unsigned char>(wide[k + 1]) << 8);
        if (!out.Put(unit)) return 0;
      }
      i += length;
    } else {
      // Unmapped: the default character, and the next byte is read afresh.
      if (!out.Put(kWideDefault)) return 0;
      i += 1;
    }
  }
  return out.count();
}

// Reads one code point from UTF-16; an unpaired surrogate is returned as is.
int DecodeUtf16(const char16_t* s, int available, char32_t* codePoint) {
  const char16_t unit = s[0];
  if (unit >= 0xD800 && unit <= 0xDBFF && available > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
    *codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (s[1] - 0xDC00);
    return 2;
  }
  *codePoint = unit;
  return 1;
}

bool IsSurrogate(char32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDFFF; }

int WideToUtf8(const char16_t* source, int units, Output<char>& out) {
  for (int i = 0; i < units;) {
    char32_t c = 0;
    i += DecodeUtf16(source + i, units - i, &c);
    if (IsSurrogate(c)) c = kReplacement;
    char bytes[4];
    int length = 0;
    if (c < 0x80) {
      bytes[length++] = static_cast<char>(c);
    } else if (c < 0x800) {
      bytes[length++] = static_cast<char>(0xC0 | (c >> 6));
      bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes[length++] = static_cast<char>(0xE0 | (c >> 12));
      bytes[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes[length++] = static_cast<char>(0xF0 | (c >> 18));
      bytes[length++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    for (int k = 0; k < length; ++k) {
      if (!out.Put(bytes[k])) return 0;
    }
  }
  return out.count();
}

int WideToAnsi(const char16_t* source, int units, Output<char>& out) {
  Iconv converter(IconvName(CurrentCodePage()), "UTF-16LE");
  if (!converter.ok()) return 0;
  for (int i = 0; i < units;) {
    char32_t c = 0;
    const int consumed = DecodeUtf16(source + i, units - i, &c);
    char wide[4];
    for (int k = 0; k < consumed; ++k) {
      wide[2 * k] = static_cast<char>(source[i + k] & 0xFF);
      wide[2 * k + 1] = static_cast<char>(source[i + k] >> 8);
    }
    char bytes[8];
    std::size_t written =
        IsSurrogate(c) ? 0 : converter.ConvertOne(wide, 2 * consumed, bytes, sizeof bytes);
    if (written == 0) {
      bytes[0] = kAnsiDefault;
      written = 1;
    }
    for (std::size_t k = 0; k < written; ++k) {
      if (!out.Put(bytes[k])) return 0;
    }
    i += consumed;
  }
  return out.count();
}

}  // namespace

int MultiByteToWide(CodePage codePage, const char* source, int sourceLength,
                    char16_t* destination, int destinationCapacity) {
  const int units = SourceUnits(source, sourceLength);
  if (units < 0 || destinationCapacity < 0 || (destinationCapacity > 0 && destination == nullptr)) {
    return 0;
  }
  Output<char16_t> out(destination, destinationCapacity);
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  return codePage == CodePage::kUtf8 ? Utf8ToWide(bytes, units, out)
                                     : AnsiToWide(bytes, units, out);
}

int WideToMultiByte(CodePage codePage, const char16_t* source, int sourceLength,
                    char* destination, int destinationCapacity) {
  const int units = SourceUnits(source, sourceLength);
  if (units < 0 || destinationCapacity < 0 || (destinationCapacity > 0 && destination == nullptr)) {
    return 0;
  }
  Output<char> out(destination, destinationCapacity);
  return codePage == CodePage::kUtf8 ? WideToUtf8(source, units, out)
                                     : WideToAnsi(source, units, out);
}

bool IsAnsiLeadByte(unsigned char byte) {
  return CurrentCodePage() == kKorean && byte >= 0x81 && byte <= 0xFE;
}

std::uint32_t AnsiCodePage() { return CurrentCodePage(); }

bool SetAnsiCodePage(std::uint32_t codePage) {
  if (codePage != kWesternEuropean && codePage != kKorean) return false;
  CurrentCodePage() = codePage;
  return true;
}

}  // namespace vl::platform
