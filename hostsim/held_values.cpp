// The host's side of ASExtra 80 and 43: a callback argument's value held for
// the length of a callback, each to be released exactly once; and the
// operations a policy makes fail.
#include "hostsim/host_simulator.h"

namespace vl::hostsim {

host::HeldValue HostSimulator::HoldValue(void* argument) {
  heldValues_.push_back({argument, false});
  return &heldValues_.back();
}

void HostSimulator::ReleaseHeldValue(host::HeldValue value) {
  for (HeldEntry& entry : heldValues_) {
    if (&entry != value) continue;
    if (entry.released) {
      Misuse("ASExtra.43 released a held value twice");
      return;
    }
    entry.released = true;
    return;
  }
  Misuse("ASExtra.43 with a value that ASExtra.80 did not make");
}

std::size_t HostSimulator::HeldValuesOutstanding() const {
  std::size_t count = 0;
  for (const HeldEntry& entry : heldValues_) count += entry.released ? 0 : 1;
  return count;
}

std::size_t HostSimulator::HeldValuesReleased() const { return heldValues_.size() - HeldValuesOutstanding(); }

std::size_t HostSimulator::ReportUnreleasedHeldValues() {
  std::size_t count = 0;
  for (HeldEntry& entry : heldValues_) {
    if (entry.released) continue;
    Problem("a value held through ASExtra.80 was never released through ASExtra.43");
    entry.released = true;  // reported once
    ++count;
  }
  return count;
}

bool HostSimulator::Fails(const std::string& operation) {
  if (policy_.failingOperations.count(operation) == 0) return false;
  if (policy_.raiseMisuse) throw HostFailure(operation + " failed, as the host's policy asks");
  return true;
}

}  // namespace vl::hostsim
