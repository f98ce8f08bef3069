// libFuzzer target: ReadTimestampInfo on its own, over any content, with
// gTimestampInfo checked after each input: every text terminated within its
// field, nothing past it where a field is written whole, only the records
// of mode 3 touched, and what was kept found in the input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/record_checks.h"
#include "platform/ansi_code_page.h"
#include "sigcontent/signature_info.h"
#include "sigcontent/timestamp_info.h"

namespace {

using vl::fuzz::Terminated;

// The signed data records are large: compared whole with memcmp rather than
// byte by byte through the coverage instrumentation.
bool IsZero(const vl::SignedDataInfo& record) {
  static const vl::SignedDataInfo kZero{};
  return std::memcmp(&record, &kZero, sizeof record) == 0;
}

// A field written whole at each store: zero from its terminator on.
template <std::size_t N>
bool ZeroAfterText(const char (&field)[N]) {
  const std::size_t length = strnlen(field, N);
  return length < N && std::all_of(field + length, field + N, [](char c) { return c == 0; });
}

bool Contains(const std::uint8_t* data, std::size_t size, const void* part, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(part);
  return length == 0 || std::search(data, data + size, bytes, bytes + length) != data + size;
}

// Dotted decimal: two or more arcs of digits, the first 0, 1 or 2.
bool IsDottedText(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length < 3 || text[0] < '0' || text[0] > '2' || text[1] != '.') return false;
  bool digitBefore = false;
  for (std::size_t i = 2; i < length; ++i) {
    if (text[i] == '.') {
      if (!digitBefore) return false;
      digitBefore = false;
    } else if (text[i] >= '0' && text[i] <= '9') {
      digitBefore = true;
    } else {
      return false;
    }
  }
  return digitBefore;
}

bool HoldsTogether(const std::uint8_t* data, std::size_t size) {
  using vl::gTimestampInfo;
  const vl::TimestampInfo& t = gTimestampInfo;
  if (!IsZero(vl::gSignerInfo) || !IsZero(vl::gTokenInfo)) return false;

  if (!Terminated(t.tsaName)) return false;
  // The generation time keeps the GeneralizedTime's bytes as they came, a
  // zero among them included.
  if (!ZeroAfterText(t.policyIdentifier) || !ZeroAfterText(t.hashAlgorithmName) ||
      !Terminated(t.generationTime)) {
    return false;
  }

  // The hash algorithm name only from its identifier (whose length octets
  // may take any form).
  static const std::uint8_t kSha256[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
  static const std::uint8_t kSha512[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x03};
  const std::string name = t.hashAlgorithmName;
  if (name == "SHA 256") {
    if (!Contains(data, size, kSha256, sizeof kSha256)) return false;
  } else if (name == "SHA 512") {
    if (!Contains(data, size, kSha512, sizeof kSha512)) return false;
  } else if (!name.empty()) {
    return false;
  }

  if (t.policyIdentifier[0] != 0 && !IsDottedText(t.policyIdentifier)) return false;
  if (!Contains(data, size, t.generationTime, std::strlen(t.generationTime))) return false;
  // A hashed message is bytes of the input (up to its last byte that is not
  // zero, since no length is kept).
  std::size_t hashed = sizeof t.hashedMessage;
  while (hashed > 0 && t.hashedMessage[hashed - 1] == 0) --hashed;
  if (!Contains(data, size, t.hashedMessage, hashed)) return false;
  return t.ordering <= 1 && std::isfinite(t.accuracy) && t.accuracy >= 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The Korean code page: names are cut on its two-byte characters.
  vl::platform::SetAnsiCodePage(949);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<std::uint8_t[]> content(new std::uint8_t[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(content.get(), data, size);
  vl::gTimestampInfo = vl::TimestampInfo{};  // the only record it may write
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX));
  vl::ReadTimestampInfo(size == 0 ? nullptr : content.get(), length);
  if (!HoldsTogether(content.get(), size)) std::abort();
  return 0;
}
