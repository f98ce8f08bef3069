// The dialogs' texts in English and Korean, looked up by their English
// wording. Keys and English texts are ASCII; the Korean texts are code page
// 949 bytes, which the dialogs hand unchanged to the ANSI window functions.
#pragma once

#include <cstddef>

namespace vl {

struct UiText {
  const char* key;
  const char* english;
  const char* korean;  // code page 949
};

constexpr std::size_t kUiTextCount = 46;
extern const UiText kUiTexts[kUiTextCount];

// The English text (gKorean 0) or the Korean text (any other value) of the
// row whose key equals `key` byte for byte; `key` itself when no row does.
// The result is never to be freed or changed.
const char* GetLocalizedText(const char* key);

}  // namespace vl
