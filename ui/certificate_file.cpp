#include "ui/certificate_file.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/shell_open.h"
#include "platform/temp_file.h"
#include "sigcontent/signature_info.h"
#include "ui/properties_model.h"

namespace vl {

namespace {

constexpr std::size_t kPathCapacity = 260;  // with the terminating zero
constexpr char kPrefix[] = "V";

}  // namespace

std::string CertificateFileName(const std::string& directory, std::uint32_t unique) {
  std::string name = platform::TempFileName(directory, kPrefix, unique);
  if (name.empty()) return name;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".cer";
  if (name.size() >= kPathCapacity) return std::string();
  return name;
}

void OpenCertificatesInViewer(void* window, const std::uint8_t* bytes, std::size_t length) {
  const std::string directory = platform::TempDirectory();
  if (directory.empty()) return;
  const auto unique = static_cast<std::uint32_t>(platform::TickCount64());
  const std::string name = CertificateFileName(directory, unique);
  if (name.empty()) return;
  if (!platform::WriteNewFile(name, bytes, length)) return;
  platform::ShellOpen(window, name);
  platform::SleepMilliseconds(kCertificateFileLifeMs);
  platform::DeleteFileAt(name);
}

void OpenTokenCertificates(void* window) {
  if (gHasTimestamp == 0) return;
  const std::size_t length = std::min<std::size_t>(gTokenInfo.certificatesLength, sizeof gTokenInfo.certificates);
  OpenCertificatesInViewer(window, gTokenInfo.certificates, length);
}

}  // namespace vl
