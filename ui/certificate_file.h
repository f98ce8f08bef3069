// The timestamp tab's "Certificate" button: the timestamp token's
// certificates go to a temporary ".cer" file, which the shell is asked to
// open (the system's certificate viewer) and which is deleted half a second
// later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

constexpr std::uint32_t kCertificateFileLifeMs = 500;

// The temporary file's name: the system's temporary name for `directory`
// with `unique`, its extension replaced by ".cer". Empty when no name can be
// formed or the result would not fit a 260-byte path.
std::string CertificateFileName(const std::string& directory, std::uint32_t unique);

// Writes `length` bytes to a new certificate file, asks the shell to open it
// over `window`, waits and deletes it. Does nothing more when no name can be
// formed or the file cannot be created.
void OpenCertificatesInViewer(void* window, const std::uint8_t* bytes, std::size_t length);

// The button's press: the certificates of gTokenInfo, only while
// gHasTimestamp is set.
void OpenTokenCertificates(void* window);

}  // namespace vl
