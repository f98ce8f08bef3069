// The host's reader of a document's own file: a position that can be set
// anywhere and reads into the caller's buffer, served from a large buffer
// of its own so that many small reads cost few system reads.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vl::hostsim {

class FileReader {
 public:
  // Opens the file for reading; throws std::runtime_error when it cannot.
  explicit FileReader(const std::string& path);

  std::int64_t Size() const { return size_; }

  // Sets the read position; a position past the end makes the next read
  // deliver nothing. False for a negative position (nothing changes).
  bool Seek(std::int64_t position);

  // Reads up to `count` bytes at the read position into `buffer` and moves
  // the position on; answers the bytes delivered, 0 at the end of the file.
  std::int32_t Read(void* buffer, std::int32_t count);

  // How many times the file itself was read, for the benchmark's notes.
  std::uint64_t SystemReads() const { return systemReads_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;

  std::ifstream stream_;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  std::vector<char> buffer_;
  std::int64_t bufferStart_ = 0;  // file position of buffer_[0]
  std::size_t bufferLength_ = 0;
  std::uint64_t systemReads_ = 0;
};

}  // namespace vl::hostsim
