#include "host/language.h"

namespace vl {

std::uint8_t gKorean = 1;
char gHostLanguage[8] = {};

}  // namespace vl
