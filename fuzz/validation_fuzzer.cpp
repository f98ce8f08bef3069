// libFuzzer target: the whole validation of a PDF file. The input is the
// file's bytes; the host simulator opens it (a document qpdf cannot read is
// the simulator's error, never a crash) and the linked-in plug-in validates
// every field that names the handler twice over: once with the host's
// SHA-256 digest and the signature's contents (format 4, method 3), once
// hashing the byte ranges itself through the host's file reads (method 0),
// judged against the contents the first pass read. The checker's state is
// reset before each pass and the contents reader's before the first, and
// the host and plug-in are fresh for every input, so that an input always
// gives the same run and LeakSanitizer can tell what one input lost. The
// network date is known from the start: no time query. Nothing may escape a
// callback, answer other than 1 or -1, or be noticed by the simulator except
// the document's own damage.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "checker/checker_state.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/plugin_session.h"
#include "hostsim/signature_requests.h"
#include "nettime/network_time.h"
#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"
#include "sigcontent/signature_info.h"

namespace {

using vl::hostsim::DocumentModel;
using vl::hostsim::HostSimulator;

// The one problem an input may cause: its own damage, met inside an operation.
constexpr char kDocumentDamage[] = ": the document cannot be read: ";

struct LoadedPlugIn {
  HostSimulator host;
  vl::hostsim::PlugInSession session{host, &::PlugInMain, nullptr, nullptr};

  LoadedPlugIn() {
    vl::ResetPlugInCoreForTesting();
    if (!session.Load() || host.Handler() == nullptr) std::abort();
    vl::gNetworkTime = vl::SYSTEMTIME{2024, 7, 1, 15, 21, 34, 56, 789};
    vl::gTimeKnown = 1;
  }
  ~LoadedPlugIn() {
    if (session.UnloadDue()) session.Unload();
    vl::ResetPlugInCoreForTesting();
  }
};

// The input as a file, rewritten for each input: in TMPDIR when it is set
// (a test run then sees one that a finding leaves), else in memory.
class InputFile {
 public:
  InputFile() {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0') folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path_ = std::string(folder) + "/vl-validation-fuzz-XXXXXX";
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) std::abort();
  }
  ~InputFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  const std::string& Write(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    std::size_t written = 0;
    while (written < size) {
      const ssize_t n = pwrite(fd_, data + written, size - written, static_cast<off_t>(written));
      if (n <= 0) std::abort();
      written += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

void CheckProblems(const HostSimulator& host, std::size_t from) {
  const auto& problems = host.Problems();
  for (std::size_t i = from; i < problems.size(); ++i) {
    if (problems[i].find(kDocumentDamage) == std::string::npos) {
      std::fprintf(stderr, "the simulator noticed: %s\n", problems[i].c_str());
      std::abort();
    }
  }
}

void ValidateFields(HostSimulator& host, DocumentModel::Document& document,
                    const std::vector<vl::hostsim::SignatureField>& fields, std::int32_t digestMethod) {
  vl::ResetCheckerStateForTesting();
  for (const vl::hostsim::SignatureField& field : fields) {
    if (!field.namesHandler) continue;
    std::unique_ptr<vl::hostsim::ValidationCall> call;
    try {
      // The host's side (its digest, the contents) can meet the damage too.
      call = std::make_unique<vl::hostsim::ValidationCall>(
          host, document, field, vl::hostsim::RequestOptions{vl::host::kFormatCms, digestMethod});
    } catch (const std::exception&) {
      continue;
    }
    // Outside any try: whatever leaves the callback ends the run.
    const std::int32_t result = host.Invoke<vl::host::handler::ValidateSignatureFn>(
        host.Handler()->validateSignature, nullptr, call->Request());
    if (result != 1 && result != -1) std::abort();
    call->CheckUntouched(host);
  }
  for (const vl::hostsim::SignatureField& field : fields) {
    try {
      vl::hostsim::LayerShown(field.field);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile input;
  // The simulator keeps what it is handed (containers, atoms, texts) for its
  // reports: a host of its own for each input gives all of it back.
  LoadedPlugIn plugIn;
  HostSimulator& host = plugIn.host;
  const std::size_t problemsBefore = host.Problems().size();
  const std::string& path = input.Write(data, size);
  vl::ClearSignatureInfo();

  DocumentModel::Document* document = nullptr;
  try {
    document = &host.Documents().Open(path);
  } catch (const vl::hostsim::DocumentError&) {
    CheckProblems(host, problemsBefore);
    return 0;
  }
  std::vector<vl::hostsim::SignatureField> fields;
  try {
    fields = vl::hostsim::FindSignatureFields(document->Pdf());
  } catch (const std::exception&) {
    // qpdf reads lazily: the host's own walk met the damage.
  }
  ValidateFields(host, *document, fields, vl::host::kDigestSha256);
  ValidateFields(host, *document, fields, vl::host::kDigestNone);
  host.Documents().Close(*document);
  host.ClearCalls();
  CheckProblems(host, problemsBefore);
  return 0;
}
