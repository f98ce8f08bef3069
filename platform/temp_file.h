// The user's temporary directory and files in it, with the contracts of
// GetTempPathA, GetTempFileNameA, CreateFileA/WriteFile/FlushFileBuffers and
// DeleteFileA. Paths are ANSI texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl::platform {

// The temporary directory, ending in a separator; empty on failure.
std::string TempDirectory();

// GetTempFileNameA: `directory` + `prefix` (up to three characters) + the low
// 16 bits of `unique` in hexadecimal + ".tmp". With `unique` 0 the system
// picks an unused number and creates the (empty) file; otherwise it only
// forms the name. Empty on failure.
std::string TempFileName(const std::string& directory, const char* prefix, std::uint32_t unique);

// Creates `path` anew (replacing a file of that name; shared for reading and
// writing), writes `length` bytes in one write, flushes and closes it. False
// when the file could not be created.
bool WriteNewFile(const std::string& path, const void* bytes, std::size_t length);

// Deletes `path`; false when it could not be deleted.
bool DeleteFileAt(const std::string& path);

}  // namespace vl::platform
