// The stand-in dialog manager: a dialog is a record that lives for one
// RunModalDialog call; its procedure receives WM_INITDIALOG, then what the
// stand-in user sends, then WM_CLOSE if it is still open.
#include "platform/dialog_box.h"

#include "platform/posix/stand_in_state.h"

namespace vl::platform {

namespace {

struct StandInDialog {
  DialogProcedure procedure;
  bool ended = false;
  std::intptr_t result = -1;
};

constexpr std::uintptr_t kIdOk = 1;

}  // namespace

std::intptr_t RunModalDialog(void* instance, int templateId, void* parent, DialogProcedure procedure,
                             std::intptr_t parameter) {
  standin::DialogBoxCalls().push_back({instance, templateId, parent, parameter});
  if (procedure == nullptr) return -1;
  StandInDialog dialog{procedure};
  procedure(&dialog, kMessageInitDialog, 0, parameter);
  if (!dialog.ended) {
    const standin::DialogUser& user = standin::CurrentDialogUser();
    if (user) {
      user(&dialog);
    } else {
      procedure(&dialog, kMessageCommand, kIdOk, 0);
    }
  }
  if (!dialog.ended) procedure(&dialog, kMessageClose, 0, 0);
  return dialog.ended ? dialog.result : -1;
}

bool EndDialog(void* dialog, std::intptr_t result) {
  auto* standIn = static_cast<StandInDialog*>(dialog);
  if (standIn == nullptr || standIn->ended) return false;
  standIn->ended = true;
  standIn->result = result;
  return true;
}

void* ForegroundWindow() { return standin::CurrentForegroundWindow(); }

namespace standin {

std::intptr_t SendToDialog(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* standIn = static_cast<StandInDialog*>(dialog);
  if (standIn == nullptr || standIn->ended) return 0;
  return standIn->procedure(dialog, message, wParam, lParam);
}

}  // namespace standin

}  // namespace vl::platform
