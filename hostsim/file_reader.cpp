#include "hostsim/file_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vl::hostsim {

FileReader::FileReader(const std::string& path) : buffer_(kBufferSize) {
  stream_.rdbuf()->pubsetbuf(nullptr, 0);  // our buffer is the only one
  stream_.open(path, std::ios::binary);
  if (!stream_) throw std::runtime_error("cannot open " + path + " for reading");
  stream_.seekg(0, std::ios::end);
  size_ = static_cast<std::int64_t>(stream_.tellg());
  if (size_ < 0) throw std::runtime_error("cannot tell the size of " + path);
}

bool FileReader::Seek(std::int64_t position) {
  if (position < 0) return false;
  position_ = position;
  return true;
}

std::int32_t FileReader::Read(void* buffer, std::int32_t count) {
  if (count <= 0 || position_ >= size_) return 0;
  auto* out = static_cast<char*>(buffer);
  std::int32_t delivered = 0;
  while (delivered < count && position_ < size_) {
    const bool inBuffer = position_ >= bufferStart_ &&
                          position_ < bufferStart_ + static_cast<std::int64_t>(bufferLength_);
    if (!inBuffer) {
      stream_.clear();
      stream_.seekg(position_);
      stream_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      ++systemReads_;
      bufferStart_ = position_;
      bufferLength_ = static_cast<std::size_t>(std::max<std::streamsize>(stream_.gcount(), 0));
      if (bufferLength_ == 0) break;  // the file shrank under us
    }
    const std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
    const std::size_t available = bufferLength_ - offset;
    const std::size_t take = std::min<std::size_t>(available, static_cast<std::size_t>(count - delivered));
    std::memcpy(out + delivered, buffer_.data() + offset, take);
    delivered += static_cast<std::int32_t>(take);
    position_ += static_cast<std::int64_t>(take);
  }
  return delivered;
}

}  // namespace vl::hostsim
