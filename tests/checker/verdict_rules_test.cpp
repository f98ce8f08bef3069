// The organization and expiry rules of the verdict.
#include <gtest/gtest.h>

#include "checker/verdict_rules.h"

namespace vl {
namespace {

TEST(OrganizationMatches, ComparesTheFirstSixCharactersIgnoringAsciiCase) {
  struct Case {
    const char* text;
    const char* expected;
    bool matches;
  };
  const Case cases[] = {
      {"abcdefgh", "ABCDEF", true},
      {"ABCDEF Lab", "ABCDEF", true},
      {"Abcde", "ABCDEF", false},       // shorter: its terminator differs
      {"ABCDEF", "ABCDEFGHIJ", true},
      {"ABCDEX", "ABCDEF", false},
      {"XYZ", "ABCDEF", false},
      {"", "ABCDEF", false},
      {"Veltrum Korea", "Veltrum", true},
      {"VELTRU", "Veltrum", true},
      {"Veltr", "Veltr", true},         // both shorter than six: the same text
      {"veltr", "Veltr", true},
      {"Veltra", "Veltr", false},
      {"", "", true},
      {"\xc0\xc1", "\xe0\xe1", false},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " against " + c.expected);
    EXPECT_EQ(OrganizationMatches(c.text, c.expected), c.matches);
  }
}

TEST(HasExpired, ComparesTheEndDateWithTodayUnlessExempt) {
  struct Case {
    std::int8_t number;
    const char* end;
    bool expired;
  };
  const char today[] = "20240715";
  const Case cases[] = {
      {0, "19990101", false},  // exempt: the end date is not looked at
      {0, "", false},
      {-56, "19990101", false},
      {1, "20240715", false},  // the last valid day
      {1, "20240714", true},
      {1, "20240716", false},
      {1, "2024071", true},    // seven characters
      {1, "", true},
      {1, "99999999", false},
      {127, "2024-07-", true},  // no form is tested: '-' sorts before digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end) + " number " + std::to_string(c.number));
    EXPECT_EQ(HasExpired(c.number, c.end, today), c.expired);
  }
}

TEST(FormatToday, WritesEightDigits) {
  char today[9];
  SYSTEMTIME time{2024, 7, 1, 15, 21, 34, 56, 789};
  FormatToday(time, today);
  EXPECT_STREQ(today, "20240715");
  time = SYSTEMTIME{987, 1, 0, 2, 0, 0, 0, 0};
  FormatToday(time, today);
  EXPECT_STREQ(today, "09870102");
}

}  // namespace
}  // namespace vl
