// ReadDictionaryText and the reading sequence over string objects of a real
// document: plain and UTF-16 texts against the width of their target, and
// what the sequence leaves when entries are missing. Run natively with the
// code page 1252 stand-in and, in the win32 build, under Wine with the
// system's own conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "checker/dictionary_reading.h"
#include "checker/dictionary_text.h"
#include "platform/ansi_code_page.h"
#include "tests/checker/checker_fixture.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;

constexpr char kBefore[] = "previous";

class DictionaryTextTest : public CheckerTest {
 protected:
  // A signature dictionary of a written document holding `entries`.
  host::CosObj Dictionary(const std::map<std::string, QPDFObjectHandle>& entries) {
    DocumentModel::Document& document = Write([&](QPDF& pdf, QPDFObjectHandle catalog) {
      QPDFObjectHandle dictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      for (const auto& [key, value] : entries) dictionary.replaceKey("/" + key, value);
      catalog.replaceKey("/TestDictionary", dictionary);
    });
    return host_.Documents().Wrap(document, document.Pdf().getRoot().getKey("/TestDictionary"));
  }

  // What ReadDictionaryText leaves in a target of `width` that held kBefore.
  std::string Read(QPDFObjectHandle value, std::size_t width = 40) {
    const host::CosObj dictionary = Dictionary({{"Text", value}});
    char target[300];
    std::memset(target, 'x', sizeof target);
    std::strcpy(target, kBefore);
    ReadDictionaryText("Text", target, width, dictionary);
    EXPECT_EQ(target[width], 'x') << "written past the target's width";
    return std::string(target, strnlen(target, width));
  }
};

QPDFObjectHandle Bytes(const std::string& bytes) { return QPDFObjectHandle::newString(bytes); }
// The bytes of a literal, zero bytes included.
template <std::size_t N>
QPDFObjectHandle Bytes(const char (&literal)[N]) {
  return QPDFObjectHandle::newString(std::string(literal, N - 1));
}

std::string Utf16Be(const std::string& ascii) {
  std::string bytes = "\xFE\xFF";
  for (char c : ascii) bytes += std::string{'\0', c};
  return bytes;
}

TEST_F(DictionaryTextTest, TakesPlainAndUtf16TextsThatFit) {
  struct Case {
    const char* why;
    QPDFObjectHandle value;
    std::string stored;
  };
  const Case cases[] = {
      {"39 plain bytes fit", Bytes(std::string(39, 'a')), std::string(39, 'a')},
      {"40 plain bytes clear the target", Bytes(std::string(40, 'a')), ""},
      {"an empty string", Bytes(""), ""},
      {"a zero byte ends the text", Bytes("ab\0cd"), "ab"},
      {"big-endian UTF-16", Bytes("\xFE\xFF\x00\x41\x00\x42"), "AB"},
      {"little-endian UTF-16", Bytes("\xFF\xFE\x41\x00\x42\x00"), "AB"},
      {"the two bytes FE FF alone are plain bytes", Bytes("\xFE\xFF"), "\xFE\xFF"},
      {"a zero unit ends UTF-16", Bytes("\xFE\xFF\x00\x41\x00\x00\x00\x42"), "A"},
      {"an odd last byte after FE FF is a high byte: U+4200, which neither code page has",
       Bytes("\xFE\xFF\x00\x41\x42"), "A?"},
      {"an odd last byte after FF FE is a low byte", Bytes("\xFF\xFE\x41\x00\x42"), "AB"},
      {"UTF-16 whose ANSI text is 39 bytes", Bytes(Utf16Be(std::string(39, 'u'))), std::string(39, 'u')},
      {"UTF-16 whose ANSI text is 40 bytes leaves the target", Bytes(Utf16Be(std::string(40, 'u'))), kBefore},
      {"UTF-16 of nothing but the mark and a zero unit", Bytes("\xFE\xFF\x00\x00"), ""},
      {"a string of 300 bytes counts as 260: cleared", Bytes(std::string(300, 'z')), ""},
      {"UTF-16 beyond 260 bytes is cut there", Bytes(Utf16Be(std::string(200, 'u'))), kBefore},
      {"a name is no string", QPDFObjectHandle::newName("/Reason"), kBefore},
      {"an integer is no string", QPDFObjectHandle::newInteger(7), kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Read(c.value), c.stored);
  }
}

// "서명" in UTF-16: code page 1252 lacks both characters and gives its
// default character for each; code page 949 gives two bytes for each.
const std::string kSignatureWord = "\xFE\xFF\xC1\x1C\xBA\x85";

TEST_F(DictionaryTextTest, CharactersTheCodePageLacksBecomeItsDefault) {
  if (platform::AnsiCodePage() != 1252) GTEST_SKIP() << "for code page 1252";
  EXPECT_EQ(Read(Bytes(kSignatureWord)), "??");
}

TEST_F(DictionaryTextTest, HangulTakesTwoBytesInCodePage949) {
  if (platform::AnsiCodePage() != 949) GTEST_SKIP() << "runs under LC_ALL=ko_KR.UTF-8";
  EXPECT_EQ(Read(Bytes(kSignatureWord)), "\xBC\xAD\xB8\xED");
  // 19 syllables and a letter are 39 bytes; 20 syllables are 40.
  std::string nineteen = "\xFE\xFF";
  for (int i = 0; i < 19; ++i) nineteen += "\xC1\x1C";
  EXPECT_EQ(Read(Bytes(nineteen + std::string("\x00\x41", 2))).size(), 39u);
  EXPECT_EQ(Read(Bytes(nineteen + "\xC1\x1C")), kBefore);
}

// The korean-texts fixture's "Reason" and "ContactInfo" are UTF-16BE.
TEST_F(DictionaryTextTest, TheKoreanFixtureTextsInTheAnsiCodePage) {
  if (FixtureFolder().empty()) GTEST_SKIP() << "no fixture folder: VL_PDF_FIXTURES";
  DocumentModel::Document& document = Fixture("korean-texts");
  QPDFObjectHandle signature = document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0)
                                   .getKey("/V");
  ReadSignatureDictionary(host_.Documents().Wrap(document, signature));
  if (platform::AnsiCodePage() == 949) {
    EXPECT_STREQ(gSigReason, "\xBC\xAD\xB8\xED \xBD\xC2\xC0\xCE");  // 서명 승인
    EXPECT_STREQ(gSigContactInfo, "\xB4\xE3\xB4\xE7\xC0\xDA \xB1\xE8\xB9\xCE\xBC\xF6");  // 담당자 김민수
  } else {
    EXPECT_STREQ(gSigReason, "?? ??");
    EXPECT_STREQ(gSigContactInfo, "??? ???");
  }
  EXPECT_STREQ(gSigLocation, "Seoul, KR");
}

TEST_F(DictionaryTextTest, TheReadingSequenceKeepsWhatAnEntryDoesNotReplace) {
  std::strcpy(gSigLocation, "Earlier location");
  std::strcpy(gExpiryEnd, "20200101");
  gExpiryNumber = 4;
  struct DateCase {
    QPDFObjectHandle m;
    const char* date;
  };
  const DateCase dates[] = {
      {Bytes("D:20240715093000+09'00'"), "20240715093000+09'00'"},
      {Bytes("20240715"), "20240715"},
      {Bytes("D:"), ""},
      {Bytes("D:D:1"), "D:1"},
      {Bytes("d:1"), "d:1"},
  };
  for (const DateCase& c : dates) {
    const host::CosObj dictionary =
        Dictionary({{"Reason", Bytes("Approved")}, {"ContactInfo", Bytes("me@veltrum.test")}, {"M", c.m}});
    ReadSignatureDictionary(dictionary);
    EXPECT_STREQ(gSigDate, c.date);
  }
  EXPECT_STREQ(gSigReason, "Approved");
  EXPECT_STREQ(gSigContactInfo, "me@veltrum.test");
  EXPECT_STREQ(gSigLocation, "Earlier location") << "no \"Location\": the previous one stays";
  EXPECT_STREQ(gExpiryEnd, "20200101") << "no \"Edt\": the expiry values stay";
  EXPECT_EQ(gExpiryNumber, 4);

  // A date without "D:" that a later dictionary does not replace still loses
  // a "D:" only once; an "Edt" too long for its 64-byte buffer is not read.
  std::strcpy(gSigDate, "D:2024");
  ReadSignatureDictionary(Dictionary({{"Edt", Bytes(std::string(64, 'A'))}}));
  EXPECT_STREQ(gSigDate, "2024");
  EXPECT_STREQ(gExpiryEnd, "20200101");
}

}  // namespace
}  // namespace vl::testing
