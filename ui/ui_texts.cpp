#include "ui/ui_texts.h"

#include <cstring>

#include "host/language.h"

namespace vl {

const UiText kUiTexts[kUiTextCount] = {
#define VL_UI_TEXT(key, english, korean) {key, english, korean},
#include "ui/ui_texts_cp949.inc"
#undef VL_UI_TEXT
};

// Every row of the table is filled: the source holds exactly 46.
constexpr std::size_t kRowsInSource = 0
#define VL_UI_TEXT(key, english, korean) +1
#include "ui/ui_texts_cp949.inc"
#undef VL_UI_TEXT
    ;
static_assert(kRowsInSource == kUiTextCount);

const char* GetLocalizedText(const char* key) {
  if (key == nullptr) return key;
  for (const UiText& row : kUiTexts) {
    if (std::strcmp(row.key, key) == 0) return gKorean != 0 ? row.korean : row.english;
  }
  return key;
}

}  // namespace vl
