// libFuzzer target: ReadDictionaryText over any string bytes, through the
// host simulator's document model: the input becomes the string object under
// "Text" of a real document's dictionary, read into a target guarded on both
// sides. The first byte chooses the ANSI code page (even 1252, odd 949) and
// the target's width (40 or 64, as the checker's texts and "Edt").
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "checker/dictionary_text.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/plugin_session.h"
#include "platform/ansi_code_page.h"
#include "plugin/plugin_entry.h"

namespace {

constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardSize = 16;

// A loaded plug-in in a strict host, and a document with one dictionary.
struct Harness {
  vl::hostsim::HostSimulator host;
  vl::hostsim::PlugInSession session{host, &::PlugInMain, nullptr, nullptr};
  QPDFObjectHandle dictionary;
  vl::host::CosObj handle{};

  Harness() {
    if (!session.Load()) std::abort();
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                       "/vl-dictionary-text-fuzz-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) std::abort();
    close(fd);
    {
      QPDF pdf;
      pdf.emptyPDF();
      pdf.getRoot().replaceKey("/TestDictionary", pdf.makeIndirectObject(QPDFObjectHandle::newDictionary()));
      QPDFWriter writer(pdf, path.c_str());
      writer.write();
    }
    vl::hostsim::DocumentModel::Document& document = host.Documents().Open(path);
    unlink(path.c_str());
    dictionary = document.Pdf().getRoot().getKey("/TestDictionary");
    handle = host.Documents().Wrap(document, dictionary);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  if (size == 0) return 0;
  vl::platform::SetAnsiCodePage(data[0] % 2 == 0 ? 1252 : 949);
  const std::size_t width = data[0] & 2 ? 64 : 40;
  harness.dictionary.replaceKey("/Text",
                                QPDFObjectHandle::newString(std::string(reinterpret_cast<const char*>(data + 1), size - 1)));

  unsigned char buffer[kGuardSize + 64 + kGuardSize];
  std::memset(buffer, kGuard, sizeof buffer);
  char* target = reinterpret_cast<char*>(buffer + kGuardSize);
  std::memset(target, 0, width);
  vl::ReadDictionaryText("Text", target, width, harness.handle);
  harness.host.ClearCalls();

  for (std::size_t i = 0; i < kGuardSize; ++i) {
    if (buffer[i] != kGuard || buffer[kGuardSize + width + i] != kGuard) std::abort();
  }
  if (std::memchr(target, 0, width) == nullptr) std::abort();
  if (!harness.host.Problems().empty()) std::abort();
  return 0;
}
