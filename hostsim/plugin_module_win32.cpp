#include <windows.h>

#include <filesystem>

#include "hostsim/plugin_module.h"

namespace vl::hostsim {

namespace {

class LoadedPlugIn final : public PlugInModule {
 public:
  LoadedPlugIn(HMODULE module, host::PlugInMainFn main, std::string path)
      : module_(module), main_(main), path_(std::move(path)) {}
  ~LoadedPlugIn() override { FreeLibrary(module_); }
  host::PlugInMainFn Main() const override { return main_; }
  void* Instance() const override { return module_; }
  std::string Describe() const override { return path_; }
  bool LinkedIn() const override { return false; }

 private:
  HMODULE module_;
  host::PlugInMainFn main_;
  std::string path_;
};

// Why LoadLibrary failed, in words, for the codes a wrong plug-in path gives.
std::string LoadFailureText(DWORD code) {
  switch (code) {
    case ERROR_MOD_NOT_FOUND: return ": the file was not found, or a DLL it needs is missing";
    case ERROR_BAD_EXE_FORMAT: return ": it is not a 32-bit Windows DLL";
    default: return "";
  }
}

}  // namespace

std::unique_ptr<PlugInModule> PlugInModule::Open(const std::string& path, std::string& error) {
  std::error_code failed;
  if (std::filesystem::is_directory(path, failed)) {
    error = "cannot load " + path + ": it is a directory";
    return nullptr;
  }
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    const DWORD code = GetLastError();
    error = "cannot load " + path + " (error " + std::to_string(code) + LoadFailureText(code) + ")";
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, "PlugInMain");
  if (entry == nullptr) {
    FreeLibrary(module);
    error = path + " exports no PlugInMain";
    return nullptr;
  }
  return std::make_unique<LoadedPlugIn>(module, reinterpret_cast<host::PlugInMainFn>(reinterpret_cast<void*>(entry)), path);
}

}  // namespace vl::hostsim
