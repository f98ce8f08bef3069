// Checks of the content reader's records that the fuzz targets share.
#pragma once

#include <cstddef>
#include <cstring>

#include "sigcontent/signature_info.h"

namespace vl::fuzz {

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

inline bool Terminated(const vl::CertSubject& subject) {
  return Terminated(subject.country) && Terminated(subject.organization) &&
         Terminated(subject.organizationalUnit) && Terminated(subject.commonName);
}

}  // namespace vl::fuzz
