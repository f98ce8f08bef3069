#include "hostsim/containers.h"

namespace vl::hostsim {

host::Container ContainerStore::Make() {
  entries_.push_back(Entry{});
  return &entries_.back();
}

// Newest first: a request's container is the last one made or close to it.
const ContainerStore::Entry* ContainerStore::FindEntry(host::Container container) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (&*it == container) return &*it;
  }
  return nullptr;
}

bool ContainerStore::Contains(host::Container container) const { return FindEntry(container) != nullptr; }

void ContainerStore::Put(host::Container container, ContainerPut put) {
  if (FindEntry(container) == nullptr) return;
  static_cast<Entry*>(container)->puts.push_back(std::move(put));
}

const std::vector<ContainerPut>& ContainerStore::Puts(host::Container container) const {
  static const std::vector<ContainerPut> kNone;
  const Entry* entry = FindEntry(container);
  return entry == nullptr ? kNone : entry->puts;
}

const ContainerPut* ContainerStore::Find(host::Container container, const std::string& key) const {
  const auto& puts = Puts(container);
  for (auto it = puts.rbegin(); it != puts.rend(); ++it) {
    if (it->key == key) return &*it;
  }
  return nullptr;
}

std::optional<std::int32_t> ContainerStore::GetInt(host::Container container, const std::string& key) const {
  const ContainerPut* put = Find(container, key);
  if (put == nullptr || put->kind != ContainerPut::Kind::kInteger) return std::nullopt;
  return put->integer;
}

}  // namespace vl::hostsim
