// The Linux build's properties dialog over the stand-in dialog manager: the
// frame's messages as the Windows procedure handles them, with the pages'
// content taken from the model.
#include <cstdint>

#include "platform/dialog_box.h"
#include "resources/resource_ids.h"
#include "ui/certificate_file.h"
#include "ui/posix/shown_dialog.h"
#include "ui/properties_dialog.h"

namespace vl {

void* gSignatureTab = nullptr;
void* gTimestampTab = nullptr;
void* gTabControl = nullptr;

namespace {

constexpr std::uint32_t kSelectionChanged = static_cast<std::uint32_t>(-551);  // TCN_SELCHANGE
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Stand-ins for the windows of the tab control and the pages.
int gTabControlWindow;
int gSignatureTabWindow;
int gTimestampTabWindow;

// The notification header as Windows lays it out: window, id, code.
struct NotifyHeader {
  void* from;
  std::uintptr_t id;
  std::uint32_t code;
};

void ShowSelectedPage(ShownPropertiesDialog& shown) {
  shown.signatureTabVisible = shown.selectedTab == 0;
  shown.timestampTabVisible = gTimestampTab != nullptr && shown.selectedTab == 1;
}

void Initialize() {
  UpdateHasTimestamp();
  ShownPropertiesDialog shown;
  shown.frame = BuildFrameModel();
  shown.signatureTab = BuildSignatureTabModel();
  shown.timestampTab = BuildTimestampTabModel();
  gSignatureTab = &gSignatureTabWindow;
  gTimestampTab = &gTimestampTabWindow;
  gTabControl = &gTabControlWindow;
  ShowSelectedPage(shown);
  LastShownPropertiesDialog() = std::move(shown);
}

void End(void* dialog, std::intptr_t result) {
  gSignatureTab = nullptr;
  gTimestampTab = nullptr;
  platform::EndDialog(dialog, result);
}

std::intptr_t VL_DIALOGCALL SigPropDialogProc(void* dialog, std::uint32_t message, std::uintptr_t wParam,
                                              std::intptr_t lParam) {
  switch (message) {
    case platform::kMessageInitDialog:
      Initialize();
      break;
    case platform::kMessageNotify:
      if (lParam != 0 && reinterpret_cast<const NotifyHeader*>(lParam)->code == kSelectionChanged &&
          LastShownPropertiesDialog()) {
        ShowSelectedPage(*LastShownPropertiesDialog());
      }
      break;
    case platform::kMessageCommand: {
      const int id = static_cast<int>(wParam & 0xffff);
      if (id == kIdOk || id == kIdCancel) End(dialog, id);
      // The timestamp page's button, which the stand-in routes through the frame.
      if (id == IDC_TS_CERTIFICATE && gTimestampTab != nullptr) OpenTokenCertificates(gTimestampTab);
      break;
    }
    case platform::kMessageClose:
      End(dialog, kIdOk);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

std::optional<ShownPropertiesDialog>& LastShownPropertiesDialog() {
  static std::optional<ShownPropertiesDialog> shown;
  return shown;
}

platform::DialogProcedure PropertiesDialogProcedure() { return &SigPropDialogProc; }

}  // namespace vl
