// The host's "AcroView" table: the host's language, host events, and the
// view of a document with the page it shows.
#include <cstring>

#include "hostsim/document_model.h"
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

host::View VL_HOSTCALL SimViewOfDoc(host::Doc document) {
  Sim().Log("AcroView.358");
  DocumentModel::Document* found = Sim().Documents().FindDoc(document);
  if (found == nullptr) {
    Sim().Misuse("AcroView.358 with a value that is no document");
    return nullptr;
  }
  return found->AsView();
}

host::PageView VL_HOSTCALL SimViewPageViewOf(host::View view) {
  Sim().Log("AcroView.49");
  DocumentModel::Document* found = Sim().Documents().FindView(view);
  if (found == nullptr) {
    Sim().Misuse("AcroView.49 with a value that is no view");
    return nullptr;
  }
  return found->AsPageView();
}

// The page the document's view shows.
host::Page VL_HOSTCALL SimViewPageOf(host::PageView pageView) {
  Sim().Log("AcroView.109");
  DocumentModel::Document* found = Sim().Documents().FindPageView(pageView);
  if (found == nullptr) {
    Sim().Misuse("AcroView.109 with a value that is no page view");
    return nullptr;
  }
  const int pages = static_cast<int>(found->Pdf().getAllPages().size());
  if (found->pageOnView < 0 || found->pageOnView >= pages) {
    Sim().Problem("AcroView.109: the page on view, " + std::to_string(found->pageOnView + 1) +
                  ", is not a page of the document");
    return nullptr;
  }
  return Sim().Documents().PageValue(*found, found->pageOnView);
}

}  // namespace

void InstallAcroViewTable(TableEntries& entries) {
  Install<host::op::ViewGetLanguage>(entries, &SimViewGetLanguage);
  Install<host::op::ViewRegisterEvent>(entries, &SimViewRegisterEvent);
  Install<host::op::ViewUnregisterEvent>(entries, &SimViewUnregisterEvent);
  InstallDocumentOperation<host::op::ViewOfDoc, &SimViewOfDoc>(entries);
  InstallDocumentOperation<host::op::ViewPageViewOf, &SimViewPageViewOf>(entries);
  InstallDocumentOperation<host::op::ViewPageOf, &SimViewPageOf>(entries);
}

}  // namespace vl::hostsim
