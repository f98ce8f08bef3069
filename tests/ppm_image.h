// A binary PPM (P6, maximum 255) as pdftoppm writes it, for the tests that
// look at rendered pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vl::testing {

struct Pixel {
  int r, g, b;
};

struct PpmImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False when the file is not a whole P6 image with maximum 255.
inline bool ReadPpm(const std::string& path, PpmImage& image) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  file >> magic >> image.width >> image.height >> maximum;
  if (!file || magic != "P6" || maximum != 255 || image.width <= 0 || image.height <= 0) return false;
  file.get();  // the single blank after the header
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  file.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<std::size_t>(file.gcount()) == image.rgb.size();
}

}  // namespace vl::testing
