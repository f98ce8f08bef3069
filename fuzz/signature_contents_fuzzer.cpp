// libFuzzer target: the content reader over any input, with the records
// checked after each reading. Also linked into the corpus replay test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/record_checks.h"
#include "platform/ansi_code_page.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"

namespace {

using vl::fuzz::Terminated;

// Kept certificates are one element's content: bytes of the input, whole.
bool CertificatesFromInput(const vl::SignedDataInfo& info, const std::uint8_t* data,
                           std::size_t size) {
  if (info.certificatesLength > vl::kCertificatesWidth) return false;
  if (info.certificatesLength == 0) return true;
  const std::uint8_t* end = data + size;
  return std::search(data, end, info.certificates, info.certificates + info.certificatesLength) !=
         end;
}

bool RecordsHold(const std::uint8_t* data, std::size_t size) {
  using vl::gSignerInfo;
  using vl::gTimestampInfo;
  using vl::gTokenInfo;
  return Terminated(gSignerInfo.subject) && Terminated(gTokenInfo.subject) &&
         Terminated(gTimestampInfo.tsaName) && Terminated(gSignerInfo.digestAlgorithmName) &&
         Terminated(gTokenInfo.digestAlgorithmName) &&
         Terminated(gTimestampInfo.hashAlgorithmName) &&
         Terminated(gTimestampInfo.policyIdentifier) &&
         Terminated(gTimestampInfo.generationTime) &&
         CertificatesFromInput(gSignerInfo, data, size) &&
         CertificatesFromInput(gTokenInfo, data, size) && gTimestampInfo.accuracy >= 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The Korean code page: names are cut on its two-byte characters.
  vl::platform::SetAnsiCodePage(949);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX));
  vl::ReadSignatureContents(size == 0 ? nullptr : data, length);
  if (!RecordsHold(data, size)) std::abort();
  return 0;
}
