#include "hostsim/page_render.h"

namespace vl::hostsim {

bool RenderPage(const std::string& pdf, int, const std::string&, int, PageImage, std::string& error) {
  error = "rendering " + pdf + " needs poppler's pdftoppm, which the Windows build does not run; "
          "use --out and render the file with the native vlhost or pdftoppm";
  return false;
}

}  // namespace vl::hostsim
