// What the Linux build's properties dialog shows while it is open: the
// frame and both pages as the model gives them, and which page is visible.
#pragma once

#include <optional>

#include "ui/properties_model.h"

namespace vl {

struct ShownPropertiesDialog {
  FrameModel frame;
  PageModel signatureTab;
  PageModel timestampTab;
  int selectedTab = 0;  // set by the stand-in user before a TCN_SELCHANGE
  bool signatureTabVisible = false;
  bool timestampTabVisible = false;
};

// The dialog of the last opening, from its WM_INITDIALOG on; it stays as it
// was last shown after the dialog ended, for the caller to read.
std::optional<ShownPropertiesDialog>& LastShownPropertiesDialog();

}  // namespace vl
