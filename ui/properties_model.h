// What the properties dialog shows, worked out from the signature
// information, the checker's texts, gSignatureState, gHasTimestamp and the
// language: the frame's caption, tab items and button texts, and for each
// page its state bitmap and every text it sets, control by control, in the
// order the page sets them. The dialog procedures only apply this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sigcontent/signature_info.h"

namespace vl {

// 1 when the last timestamp record read is complete: hash algorithm name,
// serial number and generation time all present. Set each time the dialog
// opens, before its pages are created; read by both pages.
extern std::uint8_t gHasTimestamp;

struct ControlText {
  int id;
  std::string text;
};

struct PageModel {
  int bitmapId = 0;                // 208 valid, 209 every other case
  std::vector<ControlText> texts;  // in the order the page sets them

  // The text set for `id`, or null when the page leaves that control alone.
  const std::string* TextOf(int id) const;
};

struct FrameModel {
  std::string caption;
  std::vector<std::string> tabItems;  // one or two
  std::string okText;
  std::string cancelText;
};

bool TimestampIsComplete(const TimestampInfo& info);

// Sets gHasTimestamp from gTimestampInfo, as the dialog does when it opens.
void UpdateHasTimestamp();

FrameModel BuildFrameModel();
PageModel BuildSignatureTabModel();
PageModel BuildTimestampTabModel();

// "cn=%s ou=%s o=%s c=%s" over the name's common name, organizational
// unit, organization and country.
std::string FormatSubjectLine(const CertSubject& subject);

// A "D:" date without its prefix: its six fields as written, whatever zone
// offset follows, with " KST" appended.
std::string FormatSigningDate(const char* date, std::size_t width);

// A GeneralizedTime's six fields taken as UTC and shown in the local time of
// the system's time zone, with " KST" appended. A text that gives no valid
// date is shown as it stands.
std::string FormatGenerationTime(const char* time, std::size_t width);

// The hash value as upper-case hexadecimal: 64 bytes for "SHA 512", 32
// for any other name.
std::size_t HashLengthFor(const char* hashAlgorithmName);
std::string FormatHashValue(const std::uint8_t* bytes, std::size_t count);

}  // namespace vl
