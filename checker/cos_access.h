// The checker's few ways of reading the host's PDF objects, each one host
// call or two: a key's atom is made afresh for every lookup.
#pragma once

#include <cstdint>

#include "host/host_api.h"
#include "host/host_binding.h"

namespace vl {

inline host::Atom AtomOf(const char* text) { return CallHost<host::op::CoreAtomFromString>(text); }

inline std::int32_t CosTypeOf(host::CosObj object) { return CallHost<host::op::CosObjType>(object); }

// The value under `key`; the null object when it is missing.
inline host::CosObj DictGet(host::CosObj dictionary, const char* key) {
  return CallHost<host::op::CosDictGet>(dictionary, AtomOf(key));
}

// Whether the host can look keys up in `object`: a dictionary, or a stream,
// whose dictionary is searched.
inline bool HasEntries(host::CosObj object) {
  const std::int32_t type = CosTypeOf(object);
  return type == host::kCosDict || type == host::kCosStream;
}

// Whether `object` is a name object naming `name`.
inline bool IsNameOf(host::CosObj object, const char* name) {
  return CosTypeOf(object) == host::kCosName && CallHost<host::op::CosNameAtom>(object) == AtomOf(name);
}

}  // namespace vl
