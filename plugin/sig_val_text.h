// The validity texts the host shows for a signature: two fixed texts, and
// the expired state's heading, status, details and identity line in English
// or Korean.
#pragma once

#include <cstdint>
#include <string>

#include "host/host_api.h"

namespace vl {

constexpr host::handler::SigValTextKind kVLSigValTextVLTop = 1;
constexpr host::handler::SigValTextKind kVLSigValTextSigInfo = 4;

// The text of `kind` for the state and language as they stand: English
// bytes, or Korean UTF-16 when `korean` is set. Nothing when that kind has
// no text now.
struct SigValText {
  bool present = false;
  bool korean = false;
  std::string english;
  std::u16string utf16;
};
SigValText ChooseSigValText(host::handler::SigValTextKind kind);

}  // namespace vl
