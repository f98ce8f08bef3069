// Replaces entries of a module's import address table, so that a test sees
// the system calls a module makes (and may answer some itself) without the
// module knowing. Every replacement is put back when the hook goes.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace vl::testing {

class ImportHooks {
 public:
  explicit ImportHooks(HMODULE module) : module_(module) {}
  ~ImportHooks() {
    for (const Patch& patch : patches_) Write(patch.slot, patch.original);
  }
  ImportHooks(const ImportHooks&) = delete;
  ImportHooks& operator=(const ImportHooks&) = delete;

  // Points the module's import of `function` from `dll` at `replacement`;
  // answers the original address, or null when the module does not import it.
  void* Hook(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(module_);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); entry->Name != 0;
         ++entry) {
      if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
        void** slot = reinterpret_cast<void**>(&slots->u1.Function);
        void* original = *slot;
        Write(slot, replacement);
        patches_.push_back({slot, original});
        return original;
      }
    }
    return nullptr;
  }

 private:
  struct Patch {
    void** slot;
    void* original;
  };

  static void Write(void** slot, void* value) {
    DWORD old;
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof(void*), old, &old);
  }

  HMODULE module_;
  std::vector<Patch> patches_;
};

}  // namespace vl::testing
