#include "platform/temp_file.h"

#include <windows.h>

namespace vl::platform {

std::string TempDirectory() {
  char path[MAX_PATH];
  const DWORD length = ::GetTempPathA(sizeof path, path);
  if (length == 0 || length >= sizeof path) return std::string();
  return std::string(path, length);
}

std::string TempFileName(const std::string& directory, const char* prefix, std::uint32_t unique) {
  char name[MAX_PATH];
  if (::GetTempFileNameA(directory.c_str(), prefix, unique, name) == 0) return std::string();
  return name;
}

bool WriteNewFile(const std::string& path, const void* bytes, std::size_t length) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  ::WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr);
  ::FlushFileBuffers(file);
  ::CloseHandle(file);
  return true;
}

bool DeleteFileAt(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

}  // namespace vl::platform
