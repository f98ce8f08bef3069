// What the properties dialog shows, by state, timestamp and language, and
// the formats of its value boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "host/language.h"
#include "plugin/plugin_state.h"
#include "resources/resource_ids.h"
#include "tests/nettime/time_zone.h"
#include "tests/ui/signature_records.h"
#include "ui/properties_model.h"
#include "ui/ui_texts.h"

namespace vl {
namespace {

using testing::FillValidatedRecords;
using testing::Put;

class PropertiesModelTest : public ::testing::Test {
 protected:
  void SetUp() override { FillValidatedRecords(); }
  void TearDown() override {
    ResetPlugInCoreForTesting();
    ClearSignatureInfo();
    ResetCheckerStateForTesting();
    gHasTimestamp = 0;
  }
};

std::string TextOf(const PageModel& page, int id) {
  const std::string* text = page.TextOf(id);
  return text != nullptr ? *text : "<not set>";
}

const int kSignatureValueBoxes[] = {IDC_SIG_SIGNER, IDC_SIG_REASON, IDC_SIG_LOCATION,
                                    IDC_SIG_CONTACT, IDC_SIG_DATE,   IDC_SIG_ALGORITHM};
const int kTimestampValueBoxes[] = {IDC_TS_TSA,    IDC_TS_VERSION,  IDC_TS_POLICY,         IDC_TS_SERIAL,
                                    IDC_TS_CREATED, IDC_TS_ORDER,   IDC_TS_ACCURACY,       IDC_TS_HASH_ALGORITHM,
                                    IDC_TS_HASH_LENGTH, IDC_TS_HASH_VALUE};

TEST_F(PropertiesModelTest, SignatureTabByStateTimestampAndLanguage) {
  struct Case {
    std::int32_t state;
    int bitmap;
    const char* headline;
    const char* line1;
    const char* line2;                // null: the empty text
    const char* line3WithTimestamp;   // null: the empty text
    const char* line3WithoutTimestamp;
  };
  const char* kClock = "- Signing time is from the clock on the signer's computer.";
  const Case cases[] = {
      {kSignatureUnknown, IDB_SIGNATURE_OTHER, "The signature is unknown.", "- The signature is unknown.", nullptr,
       nullptr, nullptr},
      {kSignatureValid, IDB_SIGNATURE_VALID, "The signature is valid.",
       "- The document has not been modified since this signature was applied.",
       "- The signer's identity signed to this document is valid.", "- The signature includes an embedded timestamp.",
       kClock},
      {kSignatureInvalid, IDB_SIGNATURE_OTHER, "The signature is invalid.",
       "- The document has been altered or corrupted sinse the Signature was applied.",
       "- The signer's certificate is invalid.", nullptr, nullptr},
      {kSignatureExpired, IDB_SIGNATURE_OTHER, "The signature is expired.", "- The signature is expired.",
       "- The signer's identity signed to this document is valid.", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    for (std::uint8_t timestamp : {0, 1}) {
      for (std::uint8_t korean : {0, 1}) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", timestamp " + std::to_string(timestamp) +
                     ", korean " + std::to_string(korean));
        gSignatureState = c.state;
        gHasTimestamp = timestamp;
        gKorean = korean;
        const PageModel page = BuildSignatureTabModel();
        EXPECT_EQ(page.bitmapId, c.bitmap);
        EXPECT_EQ(TextOf(page, IDC_SIG_HEADLINE), GetLocalizedText(c.headline));
        EXPECT_EQ(TextOf(page, IDC_SIG_SIGNER_LABEL), GetLocalizedText("Signer:"));
        EXPECT_EQ(TextOf(page, IDC_SIG_SUMMARY_GROUP), GetLocalizedText("Validity Summary"));
        EXPECT_EQ(TextOf(page, IDC_SIG_SUMMARY_LINE1), GetLocalizedText(c.line1));
        EXPECT_EQ(TextOf(page, IDC_SIG_SUMMARY_LINE2), c.line2 ? GetLocalizedText(c.line2) : "");
        const char* line3 = timestamp ? c.line3WithTimestamp : c.line3WithoutTimestamp;
        EXPECT_EQ(TextOf(page, IDC_SIG_SUMMARY_LINE3), line3 ? GetLocalizedText(line3) : "");
        for (int id : kSignatureValueBoxes) {
          EXPECT_EQ(page.TextOf(id) != nullptr, c.state == kSignatureValid) << "value box " << id;
        }
        if (korean) EXPECT_NE(TextOf(page, IDC_SIG_HEADLINE), c.headline) << "Korean headline";
      }
    }
  }
}

TEST_F(PropertiesModelTest, SignatureTabSetsLabelsAndValuesInItsOrder) {
  gKorean = 0;
  gHasTimestamp = 1;
  const PageModel page = BuildSignatureTabModel();
  std::vector<int> order;
  for (const ControlText& control : page.texts) order.push_back(control.id);
  const std::vector<int> expected = {2003, 2004, 2008, 2009, 2011, 2015, 2019, 2012, 2006,
                                     2020, 2021, 2023, 2022, 2024, 2013, 2016, 2017};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(TextOf(page, IDC_SIG_SIGNER), "cn=Test Issuing CA ou=Signing o=Veltrum Test c=KR");
  EXPECT_EQ(TextOf(page, IDC_SIG_REASON), "Approval");
  EXPECT_EQ(TextOf(page, IDC_SIG_LOCATION), "Seoul");
  EXPECT_EQ(TextOf(page, IDC_SIG_CONTACT), "signer@example.invalid");
  EXPECT_EQ(TextOf(page, IDC_SIG_DATE), "2024-07-14 15:30:00 KST");
  EXPECT_EQ(TextOf(page, IDC_SIG_ALGORITHM), "SHA 256");
}

TEST_F(PropertiesModelTest, TimestampTabByStateTimestampAndLanguage) {
  struct Case {
    std::int32_t state;
    std::uint8_t timestamp;
    int bitmap;
    const char* headline;
    bool values;
  };
  const char* kUnable = "Unable to determine timestamp.";
  const Case cases[] = {
      {kSignatureUnknown, 0, IDB_SIGNATURE_OTHER, kUnable, false},
      {kSignatureValid, 0, IDB_SIGNATURE_OTHER, kUnable, false},
      {kSignatureInvalid, 0, IDB_SIGNATURE_OTHER, kUnable, false},
      {kSignatureExpired, 0, IDB_SIGNATURE_OTHER, kUnable, false},
      {kSignatureUnknown, 1, IDB_SIGNATURE_OTHER, kUnable, false},
      {kSignatureValid, 1, IDB_SIGNATURE_VALID, "The signature includes an embedded timestamp.", true},
      {kSignatureInvalid, 1, IDB_SIGNATURE_OTHER,
       "The digital signature has a timestamp applied, but the document is not valid.", false},
      {kSignatureExpired, 1, IDB_SIGNATURE_OTHER,
       "The digital signature has a timestamp applied, but the document isexpired.", false},
  };
  for (const Case& c : cases) {
    for (std::uint8_t korean : {0, 1}) {
      SCOPED_TRACE("state " + std::to_string(c.state) + ", timestamp " + std::to_string(c.timestamp) +
                   ", korean " + std::to_string(korean));
      gSignatureState = c.state;
      gHasTimestamp = c.timestamp;
      gKorean = korean;
      const PageModel page = BuildTimestampTabModel();
      EXPECT_EQ(page.bitmapId, c.bitmap);
      EXPECT_EQ(TextOf(page, IDC_TS_HEADLINE), GetLocalizedText(c.headline));
      EXPECT_EQ(TextOf(page, IDC_TS_VERSION_LABEL), korean ? GetLocalizedText("Version:") : "Versio:n");
      EXPECT_EQ(TextOf(page, IDC_TS_CERTIFICATE), GetLocalizedText("Certificate"));
      EXPECT_EQ(TextOf(page, IDC_TS_SECONDS_LABEL), GetLocalizedText("seconds"));
      EXPECT_EQ(page.TextOf(IDC_TS_BITS_LABEL), nullptr) << "\"bits\" keeps its template text";
      for (int id : kTimestampValueBoxes) EXPECT_EQ(page.TextOf(id) != nullptr, c.values) << "value box " << id;
    }
  }
}

TEST_F(PropertiesModelTest, TimestampValueBoxes) {
  ScopedTimeZone zone("UTC0");
  gHasTimestamp = 1;
  gKorean = 1;
  const PageModel page = BuildTimestampTabModel();
  std::vector<int> order;
  for (const ControlText& control : page.texts) order.push_back(control.id);
  const std::vector<int> expected = {2021, 2035, 2038, 2022, 2024, 2026, 2028, 2030, 2033, 2036, 2037, 2040,
                                     2044, 2042, 2045, 2046, 2047, 2050, 2048, 2051, 2049, 2052, 2053, 2054};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(TextOf(page, IDC_TS_TSA), "cn=Test TSA ou=Time o=Veltrum Test c=KR");
  EXPECT_EQ(TextOf(page, IDC_TS_VERSION), "1");
  EXPECT_EQ(TextOf(page, IDC_TS_POLICY), "1.3.6.1.4.1.99999.1");
  EXPECT_EQ(TextOf(page, IDC_TS_SERIAL), "4660");
  EXPECT_EQ(TextOf(page, IDC_TS_CREATED), "2024-07-14 06:30:00 KST");
  EXPECT_EQ(TextOf(page, IDC_TS_ORDER), "FALSE");
  EXPECT_EQ(TextOf(page, IDC_TS_ACCURACY), "1.500000");
  EXPECT_EQ(TextOf(page, IDC_TS_HASH_ALGORITHM), "SHA 256");
  EXPECT_EQ(TextOf(page, IDC_TS_HASH_LENGTH), "256");
  EXPECT_EQ(TextOf(page, IDC_TS_HASH_VALUE),
            "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF");
}

TEST_F(PropertiesModelTest, NumbersHashesAndFlags) {
  gHasTimestamp = 1;
  struct Case {
    const char* hash;
    std::int64_t serial;
    double accuracy;
    std::uint8_t ordering;
    const char* length;
    std::size_t digits;
    const char* serialText;
    const char* accuracyText;
    const char* orderText;
  };
  const Case cases[] = {
      {"SHA 256", 1, 0.0, 0, "256", 64, "1", "0.000000", "FALSE"},
      {"SHA 512", std::numeric_limits<std::int64_t>::min() + 1, 0.0015, 1, "512", 128, "-9223372036854775807",
       "0.001500", "TRUE"},
      {"SHA 1", -1, 120.25, 255, "256", 64, "-1", "120.250000", "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hash);
    Put(gTimestampInfo.hashAlgorithmName, c.hash);
    gTimestampInfo.serialNumber = c.serial;
    gTimestampInfo.accuracy = c.accuracy;
    gTimestampInfo.ordering = c.ordering;
    const PageModel page = BuildTimestampTabModel();
    EXPECT_EQ(TextOf(page, IDC_TS_HASH_LENGTH), c.length);
    const std::string hex = TextOf(page, IDC_TS_HASH_VALUE);
    EXPECT_EQ(hex.size(), c.digits);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
    EXPECT_EQ(hex.substr(hex.size() - 2), c.digits == 128 ? "DF" : "BF") << "the last byte shown";
    EXPECT_EQ(TextOf(page, IDC_TS_SERIAL), c.serialText);
    EXPECT_EQ(TextOf(page, IDC_TS_ACCURACY), c.accuracyText);
    EXPECT_EQ(TextOf(page, IDC_TS_ORDER), c.orderText);
  }
}

TEST_F(PropertiesModelTest, SigningDatesAreShownAsWrittenWithKst) {
  struct Case {
    const char* date;
    const char* shown;
  };
  const Case cases[] = {
      {"20240715093000+09'00'", "2024-07-15 09:30:00 KST"},
      {"20240715093000-05'00'", "2024-07-15 09:30:00 KST"},
      {"20240715093000Z", "2024-07-15 09:30:00 KST"},
      {"", "0000-00-00 00:00:00 KST"},
      {"2024", "2024-00-00 00:00:00 KST"},
      {"202407", "2024-07-00 00:00:00 KST"},
      {"2024x715", "2024-00-00 00:00:00 KST"},
  };
  ScopedTimeZone zone("KST-9");
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSigningDate(c.date, std::strlen(c.date) + 1), c.shown) << "\"" << c.date << "\"";
  }
}

TEST_F(PropertiesModelTest, GenerationTimeIsConvertedToTheSystemsZone) {
  struct Case {
    const char* zone;
    const char* time;
    const char* shown;
  };
  const Case cases[] = {
      {"KST-9", "20240715003000Z", "2024-07-15 09:30:00 KST"},
      {"Asia/Seoul", "20240715003000.25Z", "2024-07-15 09:30:00 KST"},
      {"UTC0", "20240715003000Z", "2024-07-15 00:30:00 KST"},
      {"KST-9", "20241231203000Z", "2025-01-01 05:30:00 KST"},
      {"EST5EDT,M3.2.0,M11.1.0", "20240715003000Z", "2024-07-14 20:30:00 KST"},
      {"EST5EDT,M3.2.0,M11.1.0", "20240115003000Z", "2024-01-14 19:30:00 KST"},
      // No valid date to convert: the text as it stands.
      {"KST-9", "2024", "2024"},
      {"KST-9", "20241301003000Z", "20241301003000Z"},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(FormatGenerationTime(c.time, std::strlen(c.time) + 1), c.shown) << c.zone << " " << c.time;
  }
}

TEST_F(PropertiesModelTest, FullFieldsAreReadWithinTheirWidth) {
  // Texts that fill their fields to the last byte, without a terminator.
  std::memset(gSigReason, 'R', sizeof gSigReason);
  std::memset(gSignerInfo.subject.country, 'C', sizeof gSignerInfo.subject.country);
  std::memset(gSignerInfo.digestAlgorithmName, 'D', sizeof gSignerInfo.digestAlgorithmName);
  std::memset(gSigDate, '9', sizeof gSigDate);
  const PageModel page = BuildSignatureTabModel();
  EXPECT_EQ(TextOf(page, IDC_SIG_REASON), std::string(40, 'R'));
  EXPECT_EQ(TextOf(page, IDC_SIG_ALGORITHM), std::string(8, 'D'));
  const std::string signer = TextOf(page, IDC_SIG_SIGNER);
  EXPECT_EQ(signer.substr(signer.size() - 18), "c=" + std::string(16, 'C'));
  EXPECT_EQ(TextOf(page, IDC_SIG_DATE), "9999-99-99 99:99:99 KST");

  ClearSignatureInfo();
  EXPECT_EQ(FormatSubjectLine(gSignerInfo.subject), "cn= ou= o= c=");
}

TEST_F(PropertiesModelTest, TimestampCompletenessAndFrame) {
  struct Case {
    const char* hash;
    std::int64_t serial;
    const char* time;
    bool complete;
  };
  const Case cases[] = {
      {"SHA 256", 1, "20240714063000Z", true},
      {"SHA 256", 0, "20240714063000Z", false},
      {"", 5, "20240714063000Z", false},
      {"SHA 512", 5, "", false},
      {"SHA 512", std::numeric_limits<std::int64_t>::min(), "2", true},
  };
  for (const Case& c : cases) {
    Put(gTimestampInfo.hashAlgorithmName, c.hash);
    gTimestampInfo.serialNumber = c.serial;
    Put(gTimestampInfo.generationTime, c.time);
    UpdateHasTimestamp();
    EXPECT_EQ(gHasTimestamp, c.complete ? 1 : 0) << c.hash << " " << c.serial << " " << c.time;
    gKorean = 0;
    const FrameModel frame = BuildFrameModel();
    EXPECT_EQ(frame.caption, "Signature Properties");
    ASSERT_EQ(frame.tabItems.size(), c.complete ? 2u : 1u);
    EXPECT_EQ(frame.tabItems[0], "Signature Properties");
    if (c.complete) EXPECT_EQ(frame.tabItems[1], "Timestamp Properties");
    EXPECT_EQ(frame.okText, "OK");
    EXPECT_EQ(frame.cancelText, "Cancel");
  }
}

}  // namespace
}  // namespace vl
