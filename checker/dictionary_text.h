// Reads one text entry of a signature dictionary into a fixed buffer of the
// checker.
#pragma once

#include <cstddef>

#include "host/host_api.h"

namespace vl {

// The most bytes of a string entry that are read.
constexpr std::size_t kDictionaryTextLimit = 260;

// Puts the string under `key` of `dictionary` into `target`, `width` bytes,
// as a zero-terminated text:
// - a string that begins FE FF or FF FE and has more bytes is UTF-16 (big-
//   or little-endian), read up to its first zero unit and converted to the
//   ANSI code page; when that text and its terminator need more than `width`
//   bytes, the target is left as it was;
// - any other string is taken as its bytes: up to width - 1 of them are
//   copied and terminated, a longer one clears the whole target.
// Only the first 260 bytes of a string count. A missing entry, or one that
// is not a string, leaves the target as it was.
void ReadDictionaryText(const char* key, char* target, std::size_t width, host::CosObj dictionary);

}  // namespace vl
