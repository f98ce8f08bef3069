// The rules of the verdict that do not need the document: the organization
// test and the expiry test.
#pragma once

#include <cstdint>

#include "platform/system_time.h"

namespace vl {

// Compares the first six characters of `text` and `expected`, ignoring the
// case of ASCII letters; where either is shorter, the comparison includes
// its terminator, so both must then be the same text.
bool OrganizationMatches(const char* text, const char* expected);

// Whether a signature with the expiry values `number` and `end` has expired
// on `today` (eight digits YYYYMMDD): never when `number` is below 1; else
// when `end` is not of today's length or sorts before it byte by byte.
bool HasExpired(std::int8_t number, const char* end, const char* today);

// The date of `time` as eight digits YYYYMMDD (9 bytes with the terminator).
void FormatToday(const SYSTEMTIME& time, char (&today)[9]);

}  // namespace vl
