// The host's "ASExtra" table: host texts, error values and the key/value
// containers that take a handler's answers.
#include <algorithm>

#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

host::Text VL_HOSTCALL SimTextFromUtf16(const char16_t* text, std::int32_t format) {
  Sim().Log("ASExtra.4 " + std::to_string(format));
  if (Sim().Fails("ASExtra.4")) return nullptr;
  if (text == nullptr) Sim().Misuse("ASExtra.4 with a null text");
  return Sim().NewUtf16Text(text);
}

host::Text VL_HOSTCALL SimTextFromEncoded(const char* text, std::int32_t encoding) {
  Sim().Log("ASExtra.8 " + Quoted(text) + " " + std::to_string(encoding));
  if (text == nullptr) Sim().Misuse("ASExtra.8 with a null text");
  return Sim().NewText(text == nullptr ? std::string() : std::string(text));
}

host::Text VL_HOSTCALL SimTextFromString(const char* text) {
  Sim().Log("ASExtra.10 " + Quoted(text));
  if (Sim().Fails("ASExtra.10")) return nullptr;
  return Sim().NewText(text == nullptr ? std::string() : std::string(text));
}

host::ErrorValue VL_HOSTCALL SimErrorFromText(host::Text text) {
  Sim().Log("ASExtra.37");
  return Sim().ErrorFromText(text);
}

host::HeldValue VL_HOSTCALL SimHoldCallbackValue(void* argument) {
  Sim().Log("ASExtra.80 " + Pointer(argument));
  return Sim().HoldValue(argument);
}

void VL_HOSTCALL SimReleaseHeldValue(host::HeldValue value) {
  Sim().Log("ASExtra.43 " + Pointer(value));
  Sim().ReleaseHeldValue(value);
}

// A container put needs a container the host made and a key.
bool CheckPut(const char* op, host::Container container, const char* key) {
  if (!Sim().Containers().Contains(container)) {
    Sim().Misuse(std::string(op) + " with a value that is no container");
    return false;
  }
  if (key == nullptr) {
    Sim().Misuse(std::string(op) + " with a null key");
    return false;
  }
  return true;
}

std::int32_t VL_HOSTCALL SimContainerGetInt(host::Container container, const char* key, std::int32_t fallback) {
  Sim().Log("ASExtra.51 " + Quoted(key) + " " + std::to_string(fallback));
  if (!CheckPut("ASExtra.51", container, key)) return fallback;
  return Sim().Containers().GetInt(container, key).value_or(fallback);
}

void VL_HOSTCALL SimContainerPutInt(host::Container container, const char* key, std::int32_t value) {
  Sim().Log("ASExtra.52 " + Quoted(key) + " " + std::to_string(value));
  if (!CheckPut("ASExtra.52", container, key)) return;
  ContainerPut put;
  put.key = key;
  put.kind = ContainerPut::Kind::kInteger;
  put.integer = value;
  Sim().Containers().Put(container, std::move(put));
}

void VL_HOSTCALL SimContainerPutText(host::Container container, const char* key, char* text) {
  Sim().Log("ASExtra.68 " + Quoted(key));
  if (!CheckPut("ASExtra.68", container, key)) return;
  auto block = Sim().TakeAllocation(text);
  if (!block) {
    Sim().Misuse("ASExtra.68 with a text that is not host memory");
    return;
  }
  const auto end = std::find(block->begin(), block->end(), std::uint8_t{0});
  if (end == block->end()) Sim().Problem("ASExtra.68 with a text that has no terminator in its block");
  ContainerPut put;
  put.key = key;
  put.kind = ContainerPut::Kind::kText;
  put.bytes.assign(block->begin(), end);
  Sim().Containers().Put(container, std::move(put));
}

void VL_HOSTCALL SimContainerPutBytes(host::Container container, const char* key, void* bytes, std::int32_t length) {
  Sim().Log("ASExtra.75 " + Quoted(key) + " " + std::to_string(length));
  if (!CheckPut("ASExtra.75", container, key)) return;
  auto block = Sim().TakeAllocation(bytes);
  if (!block) {
    Sim().Misuse("ASExtra.75 with bytes that are not host memory");
    return;
  }
  if (length < 0 || static_cast<std::size_t>(length) > block->size()) {
    Sim().Misuse("ASExtra.75 with a length beyond its block");
    return;
  }
  ContainerPut put;
  put.key = key;
  put.kind = ContainerPut::Kind::kBytes;
  put.bytes.assign(block->begin(), block->begin() + length);
  Sim().Containers().Put(container, std::move(put));
}

// The test of an error value. This host's error values are the ones
// ASExtra selector 37 makes (the severity bit 0x40000000 with an index of
// its own); the test answers 1 for such a value and 0 for every other one,
// so for 0, the value a login state holds before any failure. The handler's
// "exception" property thus answers its fixed message (index -1) only after
// a failure was recorded.
host::Bool16 VL_HOSTCALL SimErrorValueTest(host::ErrorValue value) {
  Sim().Log("ASExtra.90 " + Hex(static_cast<std::uint32_t>(value)));
  return Sim().ErrorMessage(value).has_value() ? 1 : 0;
}

}  // namespace

void InstallASExtraTable(TableEntries& entries) {
  Install<host::op::TextFromUtf16>(entries, &SimTextFromUtf16);
  Install<host::op::TextFromEncoded>(entries, &SimTextFromEncoded);
  Install<host::op::TextFromString>(entries, &SimTextFromString);
  Install<host::op::ErrorFromText>(entries, &SimErrorFromText);
  Install<host::op::HoldCallbackValue>(entries, &SimHoldCallbackValue);
  Install<host::op::ReleaseHeldValue>(entries, &SimReleaseHeldValue);
  Install<host::op::ContainerGetInt>(entries, &SimContainerGetInt);
  Install<host::op::ContainerPutInt>(entries, &SimContainerPutInt);
  Install<host::op::ContainerPutText>(entries, &SimContainerPutText);
  Install<host::op::ContainerPutBytes>(entries, &SimContainerPutBytes);
  Install<host::op::ErrorValueTest>(entries, &SimErrorValueTest);
}

}  // namespace vl::hostsim
