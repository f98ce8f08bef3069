#include "hostsim/signature_appearances.h"

#include <cstring>

namespace vl::hostsim {

host::AppearanceList SignatureAppearances::OpenList() {
  lists_.push_back(List{});
  return &lists_.back();
}

SignatureAppearances::List* SignatureAppearances::FindList(host::AppearanceList list) {
  for (List& entry : lists_) {
    if (&entry == list) return &entry;
  }
  return nullptr;
}

std::size_t SignatureAppearances::ListsLeftOpen() const {
  std::size_t open = 0;
  for (const List& entry : lists_) open += entry.open ? 1 : 0;
  return open;
}

void SignatureAppearances::FillRecord(void* address, std::size_t size, host::Annot widget, std::uint32_t selector,
                                      int argument) {
  // Each record gets bytes of its own: a start value per record, counting up.
  FilledRecord record{address, std::vector<std::uint8_t>(size), widget, selector, argument};
  for (std::size_t i = 0; i < size; ++i) record.pattern[i] = static_cast<std::uint8_t>(nextPattern_ + i * 7);
  nextPattern_ = static_cast<std::uint8_t>(nextPattern_ + 0x20);
  std::memcpy(address, record.pattern.data(), size);
  for (auto it = records_.begin(); it != records_.end(); ++it) {
    if (it->address == address) {
      records_.erase(it);
      break;
    }
  }
  records_.push_back(std::move(record));
}

const SignatureAppearances::FilledRecord* SignatureAppearances::FindRecord(const void* address) const {
  for (const FilledRecord& record : records_) {
    if (record.address == address) return &record;
  }
  return nullptr;
}

const SignatureAppearances::TextLayer* SignatureAppearances::FindTextLayer(host::CosObj layer) const {
  for (const TextLayer& entry : textLayers) {
    if (entry.layer.word0 == layer.word0 && entry.layer.word1 == layer.word1) return &entry;
  }
  return nullptr;
}

}  // namespace vl::hostsim
