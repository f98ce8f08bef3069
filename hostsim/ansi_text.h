// The plug-in's fixed-width ANSI text fields, shown as UTF-8.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/ansi_code_page.h"

namespace vl::hostsim {

// A zero-terminated ANSI field as UTF-8; the field's width bounds the text
// when its terminator is missing.
template <std::size_t N>
std::string Utf8Of(const char (&field)[N]) {
  const std::size_t length = strnlen(field, N);
  if (length == 0) return {};
  char16_t wide[N];
  const int units =
      platform::MultiByteToWide(platform::CodePage::kAnsi, field, static_cast<int>(length), wide, static_cast<int>(N));
  char utf8[3 * N];
  const int bytes =
      units > 0 ? platform::WideToMultiByte(platform::CodePage::kUtf8, wide, units, utf8, static_cast<int>(sizeof utf8))
                : 0;
  return std::string(utf8, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
}

}  // namespace vl::hostsim
