#include "checker/verdict_rules.h"

#include <cstdio>
#include <cstring>

namespace vl {

namespace {

constexpr int kOrganizationPrefix = 6;

unsigned char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool OrganizationMatches(const char* text, const char* expected) {
  for (int i = 0; i < kOrganizationPrefix; ++i) {
    if (FoldAscii(text[i]) != FoldAscii(expected[i])) return false;
    if (text[i] == '\0') return true;
  }
  return true;
}

bool HasExpired(std::int8_t number, const char* end, const char* today) {
  if (number < 1) return false;
  if (std::strlen(end) != std::strlen(today)) return true;
  return std::strcmp(end, today) < 0;
}

void FormatToday(const SYSTEMTIME& time, char (&today)[9]) {
  std::snprintf(today, sizeof today, "%04d%02d%02d", time.wYear % 10000, time.wMonth % 100, time.wDay % 100);
}

}  // namespace vl
