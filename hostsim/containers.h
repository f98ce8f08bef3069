// The host's key/value containers, into which handler callbacks put their
// answers (validity values, certificates, texts). The simulator makes one for
// each request it hands the plug-in and keeps every put in order, so that a
// run can show what was put and in which order.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/host_api.h"

namespace vl::hostsim {

struct ContainerPut {
  enum class Kind { kInteger, kText, kBytes };
  std::string key;
  Kind kind = Kind::kInteger;
  std::int32_t integer = 0;
  std::vector<std::uint8_t> bytes;  // a text without its terminator, or the bytes put
};

class ContainerStore {
 public:
  host::Container Make();
  bool Contains(host::Container container) const;

  // Records a put; the last put under a key is the key's value.
  void Put(host::Container container, ContainerPut put);

  // Every put, in order; empty for an unknown container.
  const std::vector<ContainerPut>& Puts(host::Container container) const;
  const ContainerPut* Find(host::Container container, const std::string& key) const;
  std::optional<std::int32_t> GetInt(host::Container container, const std::string& key) const;

 private:
  struct Entry {
    std::vector<ContainerPut> puts;
  };
  const Entry* FindEntry(host::Container container) const;

  std::deque<Entry> entries_;
};

}  // namespace vl::hostsim
