// Looks at the signature information records in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sigcontent/signature_info.h"

namespace vl::test {

template <typename T>
bool IsZero(const T& record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Every byte of the three records is zero.
inline bool RecordsAreZero() {
  return IsZero(gSignerInfo) && IsZero(gTokenInfo) && IsZero(gTimestampInfo);
}

template <std::size_t N>
std::vector<std::uint8_t> Prefix(const std::uint8_t (&field)[N], std::size_t count) {
  return std::vector<std::uint8_t>(field, field + (count < N ? count : N));
}

inline std::vector<std::uint8_t> Certificates(const SignedDataInfo& record) {
  return std::vector<std::uint8_t>(record.certificates,
                                   record.certificates + record.certificatesLength);
}

}  // namespace vl::test
