// The host's "AcroView" table: the host's language and host events.
#include <cstring>

#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

void VL_HOSTCALL SimViewGetLanguage(char* buffer) {
  Sim().Log("AcroView.8");
  if (buffer == nullptr) return;
  // The plug-in's buffer holds 8 bytes: at most 7 characters and the zero.
  const std::string& code = Sim().Policy().language;
  const std::size_t length = code.size() < 7 ? code.size() : 7;
  std::memcpy(buffer, code.data(), length);
  buffer[length] = '\0';
}

void VL_HOSTCALL SimViewRegisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback, void*) {
  Sim().Log("AcroView.41 " + std::to_string(event));
  Sim().RegisterEvent(event, owner, callback);
}

void VL_HOSTCALL SimViewUnregisterEvent(std::int32_t event, host::PlugInHandle owner, host::Callback callback, void*) {
  Sim().Log("AcroView.42 " + std::to_string(event));
  Sim().UnregisterEvent(event, owner, callback);
}

}  // namespace

void InstallAcroViewTable(TableEntries& entries) {
  Install<host::op::ViewGetLanguage>(entries, &SimViewGetLanguage);
  Install<host::op::ViewRegisterEvent>(entries, &SimViewRegisterEvent);
  Install<host::op::ViewUnregisterEvent>(entries, &SimViewUnregisterEvent);
}

}  // namespace vl::hostsim
