// Renders one page of a PDF file with poppler's pdftoppm, run directly (no
// shell) so that no file name can change what runs.
#pragma once

#include <string>

namespace vl::hostsim {

enum class PageImage { kPng, kPpm };

// Writes page `page` (from 1) of `pdf` to `image` at `dpi`, replacing a file
// there; false with the reason in `error`, which names `image`, when
// pdftoppm cannot be run or fails or the image cannot be put there. The
// image is made in a folder of its own and moved to `image` when whole, so
// that a failure leaves nothing behind.
bool RenderPage(const std::string& pdf, int page, const std::string& image, int dpi, PageImage format,
                std::string& error);

inline bool RenderPageToPng(const std::string& pdf, int page, const std::string& png, int dpi, std::string& error) {
  return RenderPage(pdf, page, png, dpi, PageImage::kPng, error);
}

}  // namespace vl::hostsim
