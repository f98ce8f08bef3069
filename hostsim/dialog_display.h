// How vlhost shows the properties dialog the plug-in opens. The Windows
// build shows the real dialog and reads every control back once it is on
// screen; with a screenshot folder it also saves each tab, after switching
// to it, and closes the dialog. The native build has no window system: it
// prints what the plug-in's dialog showed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vl::hostsim {

// Called before the host asks for the dialog. False, with the reason, when
// this build cannot do what is asked.
bool PrepareDialogDisplay(const std::string& screenshotDirectory, std::string& error);

// Called after the dialog closed: every control's id and text as the dialog
// showed them, and the images saved.
void ReportDialogDisplay(std::ostream& out);

// The screenshots saved by the last display, one per tab.
const std::vector<std::string>& SavedScreenshots();

}  // namespace vl::hostsim
