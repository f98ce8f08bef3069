#include "ui/properties_model.h"

#include <cstdio>
#include <cstring>

#include "checker/checker_state.h"
#include "platform/system_time.h"
#include "resources/resource_ids.h"
#include "ui/ui_texts.h"

namespace vl {

std::uint8_t gHasTimestamp = 0;

namespace {

// A zero-terminated text of a fixed field, never read past the field.
std::string FieldText(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

void Set(PageModel& page, int id, std::string text) { page.texts.push_back({id, std::move(text)}); }

void SetLocalized(PageModel& page, int id, const char* key) { Set(page, id, GetLocalizedText(key)); }

// The six fields of "%04hd%02hd%02hd%02hd%02hd%02hd", 0 where the reading
// stopped.
SYSTEMTIME ReadDateFields(const char* text, std::size_t width) {
  const std::string bounded = FieldText(text, width);
  short fields[6] = {0, 0, 0, 0, 0, 0};
  std::sscanf(bounded.c_str(), "%04hd%02hd%02hd%02hd%02hd%02hd", &fields[0], &fields[1], &fields[2], &fields[3],
              &fields[4], &fields[5]);
  SYSTEMTIME time{};
  time.wYear = static_cast<std::uint16_t>(fields[0]);
  time.wMonth = static_cast<std::uint16_t>(fields[1]);
  time.wDay = static_cast<std::uint16_t>(fields[2]);
  time.wHour = static_cast<std::uint16_t>(fields[3]);
  time.wMinute = static_cast<std::uint16_t>(fields[4]);
  time.wSecond = static_cast<std::uint16_t>(fields[5]);
  return time;
}

std::string FormatKst(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d KST", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
  return text;
}

std::string FormatAccuracy(double seconds) {
  const int length = std::snprintf(nullptr, 0, "%f", seconds);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", seconds);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

const std::string* PageModel::TextOf(int id) const {
  for (const ControlText& control : texts) {
    if (control.id == id) return &control.text;
  }
  return nullptr;
}

bool TimestampIsComplete(const TimestampInfo& info) {
  return info.hashAlgorithmName[0] != '\0' && info.serialNumber != 0 && info.generationTime[0] != '\0';
}

void UpdateHasTimestamp() { gHasTimestamp = TimestampIsComplete(gTimestampInfo) ? 1 : 0; }

FrameModel BuildFrameModel() {
  FrameModel frame;
  frame.caption = GetLocalizedText("Signature Properties");
  frame.tabItems.push_back(GetLocalizedText("Signature Properties"));
  if (gHasTimestamp != 0) frame.tabItems.push_back(GetLocalizedText("Timestamp Properties"));
  frame.okText = GetLocalizedText("OK");
  frame.cancelText = GetLocalizedText("Cancel");
  return frame;
}

std::string FormatSubjectLine(const CertSubject& subject) {
  return "cn=" + FieldText(subject.commonName) + " ou=" + FieldText(subject.organizationalUnit) +
         " o=" + FieldText(subject.organization) + " c=" + FieldText(subject.country);
}

std::string FormatSigningDate(const char* date, std::size_t width) { return FormatKst(ReadDateFields(date, width)); }

std::string FormatGenerationTime(const char* time, std::size_t width) {
  const SYSTEMTIME utc = ReadDateFields(time, width);
  SYSTEMTIME local{};
  if (!platform::SystemTimeToLocalTime(utc, &local)) return FieldText(time, width);
  return FormatKst(local);
}

std::size_t HashLengthFor(const char* hashAlgorithmName) {
  return std::strncmp(hashAlgorithmName, "SHA 512", kDigestNameWidth) == 0 ? 64 : 32;
}

std::string FormatHashValue(const std::uint8_t* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0f];
  }
  return text;
}

PageModel BuildSignatureTabModel() {
  struct StateView {
    int bitmap;
    const char* headline;
    const char* line1;
    const char* line2;
  };
  static const StateView kUnknown = {IDB_SIGNATURE_OTHER, "The signature is unknown.", "- The signature is unknown.",
                                     nullptr};
  const StateView* view = &kUnknown;
  static const StateView kViews[] = {
      kUnknown,
      {IDB_SIGNATURE_VALID, "The signature is valid.",
       "- The document has not been modified since this signature was applied.",
       "- The signer's identity signed to this document is valid."},
      {IDB_SIGNATURE_OTHER, "The signature is invalid.",
       "- The document has been altered or corrupted sinse the Signature was applied.",
       "- The signer's certificate is invalid."},
      {IDB_SIGNATURE_OTHER, "The signature is expired.", "- The signature is expired.",
       "- The signer's identity signed to this document is valid."},
  };
  if (gSignatureState >= kSignatureUnknown && gSignatureState <= kSignatureExpired) view = &kViews[gSignatureState];
  const bool valid = gSignatureState == kSignatureValid;

  PageModel page;
  page.bitmapId = view->bitmap;
  SetLocalized(page, IDC_SIG_HEADLINE, view->headline);
  SetLocalized(page, IDC_SIG_SIGNER_LABEL, "Signer:");
  SetLocalized(page, IDC_SIG_REASON_LABEL, "Reason:");
  SetLocalized(page, IDC_SIG_LOCATION_LABEL, "Location:");
  SetLocalized(page, IDC_SIG_CONTACT_LABEL, "Contact:");
  SetLocalized(page, IDC_SIG_DATE_LABEL, "Sign Date:");
  SetLocalized(page, IDC_SIG_ALGORITHM_LABEL, "Algorithm:");
  SetLocalized(page, IDC_SIG_SUMMARY_GROUP, "Validity Summary");
  if (valid) {
    Set(page, IDC_SIG_SIGNER, FormatSubjectLine(gSignerInfo.subject));
    Set(page, IDC_SIG_REASON, FieldText(gSigReason));
    Set(page, IDC_SIG_LOCATION, FieldText(gSigLocation));
    Set(page, IDC_SIG_CONTACT, FieldText(gSigContactInfo));
    Set(page, IDC_SIG_DATE, FormatSigningDate(gSigDate, sizeof gSigDate));
    Set(page, IDC_SIG_ALGORITHM, FieldText(gSignerInfo.digestAlgorithmName));
  }
  SetLocalized(page, IDC_SIG_SUMMARY_LINE1, view->line1);
  if (view->line2 != nullptr) {
    SetLocalized(page, IDC_SIG_SUMMARY_LINE2, view->line2);
  } else {
    Set(page, IDC_SIG_SUMMARY_LINE2, "");
  }
  if (valid) {
    SetLocalized(page, IDC_SIG_SUMMARY_LINE3,
                 gHasTimestamp != 0 ? "- The signature includes an embedded timestamp."
                                    : "- Signing time is from the clock on the signer's computer.");
  } else {
    Set(page, IDC_SIG_SUMMARY_LINE3, "");
  }
  return page;
}

PageModel BuildTimestampTabModel() {
  const bool complete = gHasTimestamp != 0;
  PageModel page;
  page.bitmapId = complete && gSignatureState == kSignatureValid ? IDB_SIGNATURE_VALID : IDB_SIGNATURE_OTHER;
  const char* headline = "Unable to determine timestamp.";
  if (complete) {
    switch (gSignatureState) {
      case kSignatureValid: headline = "The signature includes an embedded timestamp."; break;
      case kSignatureInvalid:
        headline = "The digital signature has a timestamp applied, but the document is not valid.";
        break;
      case kSignatureExpired:
        headline = "The digital signature has a timestamp applied, but the document isexpired.";
        break;
      default: break;
    }
  }
  SetLocalized(page, IDC_TS_HEADLINE, headline);
  SetLocalized(page, IDC_TS_TSA_LABEL, "TSA Signer:");
  SetLocalized(page, IDC_TS_CERTIFICATE, "Certificate");
  SetLocalized(page, IDC_TS_VERSION_LABEL, "Version:");
  SetLocalized(page, IDC_TS_POLICY_LABEL, "Policy OID:");
  SetLocalized(page, IDC_TS_SERIAL_LABEL, "Serial No.:");
  SetLocalized(page, IDC_TS_CREATED_LABEL, "Create Date:");
  SetLocalized(page, IDC_TS_ORDER_LABEL, "Order:");
  SetLocalized(page, IDC_TS_ACCURACY_LABEL, "Accurancy:");
  SetLocalized(page, IDC_TS_SECONDS_LABEL, "seconds");
  SetLocalized(page, IDC_TS_HASH_GROUP, "Hash Information");
  SetLocalized(page, IDC_TS_HASH_ALGORITHM_LABEL, "Hash Algorithm:");
  SetLocalized(page, IDC_TS_HASH_LENGTH_LABEL, "Hash Length:");
  SetLocalized(page, IDC_TS_HASH_VALUE_LABEL, "Hash Value:");
  if (complete && gSignatureState == kSignatureValid) {
    const TimestampInfo& ts = gTimestampInfo;
    Set(page, IDC_TS_TSA, FormatSubjectLine(ts.tsaName));
    Set(page, IDC_TS_VERSION, std::to_string(static_cast<int>(ts.version)));
    Set(page, IDC_TS_POLICY, FieldText(ts.policyIdentifier));
    Set(page, IDC_TS_SERIAL, std::to_string(static_cast<long long>(ts.serialNumber)));
    Set(page, IDC_TS_CREATED, FormatGenerationTime(ts.generationTime, sizeof ts.generationTime));
    Set(page, IDC_TS_ORDER, ts.ordering != 0 ? "TRUE" : "FALSE");
    Set(page, IDC_TS_ACCURACY, FormatAccuracy(ts.accuracy));
    Set(page, IDC_TS_HASH_ALGORITHM, FieldText(ts.hashAlgorithmName));
    const std::size_t length = HashLengthFor(ts.hashAlgorithmName);
    Set(page, IDC_TS_HASH_LENGTH, std::to_string(static_cast<int>(length * 8)));
    Set(page, IDC_TS_HASH_VALUE, FormatHashValue(ts.hashedMessage, length));
  }
  return page;
}

}  // namespace vl
