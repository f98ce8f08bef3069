// Renders one page of a PDF file to a PNG file with poppler's pdftoppm, run
// directly (no shell) so that no file name can change what runs.
#pragma once

#include <string>

namespace vl::hostsim {

// Writes page `page` (from 1) of `pdf` to `png` at `dpi`; false with the
// reason in `error` when pdftoppm cannot be run or fails.
bool RenderPageToPng(const std::string& pdf, int page, const std::string& png, int dpi, std::string& error);

}  // namespace vl::hostsim
