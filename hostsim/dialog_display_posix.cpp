// The native build's display: the stand-in dialog manager has run the
// plug-in's dialog; print what it showed, converted from the ANSI code page
// as the ANSI window functions would read the bytes.
#include "hostsim/dialog_display.h"

#include "platform/ansi_code_page.h"
#include "ui/posix/shown_dialog.h"

namespace vl::hostsim {

namespace {

std::vector<std::string> gNone;

std::string AsShown(const std::string& ansi) {
  if (ansi.empty()) return ansi;
  const int units = platform::MultiByteToWide(platform::CodePage::kAnsi, ansi.c_str(), -1, nullptr, 0);
  if (units <= 0) return ansi;
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  platform::MultiByteToWide(platform::CodePage::kAnsi, ansi.c_str(), -1, wide.data(), units);
  const int bytes = platform::WideToMultiByte(platform::CodePage::kUtf8, wide.c_str(), -1, nullptr, 0);
  if (bytes <= 0) return ansi;
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  platform::WideToMultiByte(platform::CodePage::kUtf8, wide.c_str(), -1, utf8.data(), bytes);
  utf8.resize(static_cast<std::size_t>(bytes - 1));
  return utf8;
}

void PrintPage(std::ostream& out, const char* name, int templateId, const PageModel& page, bool visible) {
  out << name << " (" << templateId << "): bitmap " << page.bitmapId << ", " << (visible ? "shown" : "hidden")
      << "\n";
  for (const ControlText& control : page.texts) {
    out << "  " << control.id << ": \"" << AsShown(control.text) << "\"\n";
  }
}

}  // namespace

bool PrepareDialogDisplay(const std::string& screenshotDirectory, std::string& error) {
  LastShownPropertiesDialog().reset();
  if (!screenshotDirectory.empty()) {
    error = "--screenshot needs the Windows build (vlhost.exe under Wine)";
    return false;
  }
  return true;
}

void ReportDialogDisplay(std::ostream& out) {
  const auto& shown = LastShownPropertiesDialog();
  if (!shown) {
    out << "dialog: not shown\n";
    return;
  }
  out << "dialog 201: \"" << AsShown(shown->frame.caption) << "\", tabs:";
  for (const std::string& item : shown->frame.tabItems) out << " \"" << AsShown(item) << "\"";
  out << "\n  1: \"" << AsShown(shown->frame.okText) << "\"\n  2: \"" << AsShown(shown->frame.cancelText) << "\"\n";
  PrintPage(out, "signature tab", 206, shown->signatureTab, shown->signatureTabVisible);
  PrintPage(out, "timestamp tab", 207, shown->timestampTab, shown->timestampTabVisible);
}

const std::vector<std::string>& SavedScreenshots() { return gNone; }

}  // namespace vl::hostsim
