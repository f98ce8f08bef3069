// Each built-in template drawn as the host draws it: inside a form XObject
// of its bounding box on a one-page PDF, rendered with pdftoppm. The
// drawing must be there, in its colours, and wholly inside the box: drawn
// once more straight onto a page, with nothing to clip it, it gives the
// same pixels. The renders stay under build/artifacts/appearance-templates/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "host/language.h"
#include "hostsim/page_render.h"
#include "tests/handler/handler_fixture.h"
#include "tests/ppm_image.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

constexpr int kMargin = 20;     // points around the box
constexpr int kDpi = 216;       // 3 pixels per point
constexpr int kScale = kDpi / 72;

bool IsWhite(Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; }
bool IsNear(Pixel p, Pixel q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 40; }

struct RenderCase {
  const char* name;
  int korean;
  const char* file;
  std::vector<Pixel> colours;  // each must show
};

const Pixel kBlue = {20, 94, 170};    // 0.078 0.367 0.668
const Pixel kRed = {236, 28, 36};     // 0.926 0.109 0.141
const Pixel kYellow = {255, 255, 102};
const Pixel kBlack = {0, 0, 0};

class TemplateRenderTest : public HandlerTest {
 protected:
  std::string ArtifactsDir() const {
    const char* dir = std::getenv("VL_ARTIFACTS_DIR");
    std::filesystem::path path = dir != nullptr ? dir : std::filesystem::temp_directory_path().string();
    path /= "appearance-templates";
    std::filesystem::create_directories(path);
    return path.string();
  }

  TemporaryFolder folder_;
};

TEST_F(TemplateRenderTest, EveryTemplateDrawsInsideItsBoundingBox) {
  const RenderCase cases[] = {
      {"Veltrum Signature Unknown", 0, "VLUnknown", {kYellow, kBlack}},
      {"Veltrum Signature Unknown", 1, "VLUnknown-korean-mode", {kYellow, kBlack}},
      {"Veltrum Signature Valid", 0, "VLValid-english", {kBlue}},
      {"Veltrum Signature Valid", 1, "VLValid-korean", {kBlue}},
      {"Veltrum Signature Invalid", 0, "VLInvalid-english", {kRed}},
      {"Veltrum Signature Invalid", 1, "VLInvalid-korean", {kRed}},
      {"Veltrum Signature Expired", 0, "VLExpired-english", {kRed}},
      {"Veltrum Signature Expired", 1, "VLExpired-korean", {kRed}},
  };
  const std::string artifacts = ArtifactsDir();
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.file);
    gKorean = static_cast<std::uint8_t>(c.korean);
    const char* text = nullptr;
    const host::Rect* bounds = nullptr;
    host_.Invoke<hf::GetAppearanceTemplateFn>(Record().getAppearanceTemplate, host_.AtomFor(c.name), &text, &bounds);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bounds, nullptr);
    const int width = (bounds->right - bounds->left) / 65536;
    const int height = (bounds->bottom > bounds->top ? bounds->bottom - bounds->top : bounds->top - bounds->bottom) /
                       65536;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // Page 1: the template as a form XObject of its box. Page 2: the same
    // drawing straight onto the page.
    const std::string pdfPath = folder_.File(std::string(c.file) + ".pdf");
    const std::string box = "[0 0 " + std::to_string(width) + " " + std::to_string(height) + "]";
    const std::string place = "q 1 0 0 1 " + std::to_string(kMargin) + " " + std::to_string(kMargin) + " cm\n";
    WritePdf(pdfPath, [&](QPDF& pdf, QPDFObjectHandle) {
      const std::string media =
          "[0 0 " + std::to_string(width + 2 * kMargin) + " " + std::to_string(height + 2 * kMargin) + "]";
      QPDFObjectHandle form = pdf.makeIndirectObject(pdf.newStream(text));
      form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
      form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse(box));
      QPDFObjectHandle first = pdf.getAllPages().at(0);
      first.replaceKey("/MediaBox", QPDFObjectHandle::parse(media));
      first.replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
      first.getKey("/Resources").getKey("/XObject").replaceKey("/T", form);
      first.replaceKey("/Contents", pdf.newStream(place + "/T Do\nQ\n"));
      QPDFObjectHandle second = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>"));
      second.replaceKey("/MediaBox", QPDFObjectHandle::parse(media));
      second.replaceKey("/Contents", pdf.newStream(place + text + "\nQ\n"));
      pdf.addPage(second, false);
    });

    std::string error;
    const std::string png = artifacts + "/" + c.file + ".png";
    ASSERT_TRUE(hostsim::RenderPage(pdfPath, 1, png, kDpi, hostsim::PageImage::kPng, error)) << error;
    PpmImage framed, open;
    ASSERT_TRUE(hostsim::RenderPage(pdfPath, 1, folder_.File("framed.ppm"), kDpi, hostsim::PageImage::kPpm, error))
        << error;
    ASSERT_TRUE(hostsim::RenderPage(pdfPath, 2, folder_.File("open.ppm"), kDpi, hostsim::PageImage::kPpm, error))
        << error;
    ASSERT_TRUE(ReadPpm(folder_.File("framed.ppm"), framed));
    ASSERT_TRUE(ReadPpm(folder_.File("open.ppm"), open));
    ASSERT_EQ(framed.width, (width + 2 * kMargin) * kScale);
    ASSERT_EQ(open.width, framed.width);
    ASSERT_EQ(open.height, framed.height);

    // The box in pixels, rows counted from the top, with one pixel of
    // anti-aliasing allowed around it.
    const int left = kMargin * kScale - 1, right = (kMargin + width) * kScale + 1;
    const int top = framed.height - (kMargin + height) * kScale - 1, bottom = framed.height - kMargin * kScale + 1;
    int drawn = 0, outside = 0, differing = 0;
    std::vector<int> colourCounts(c.colours.size(), 0);
    for (int y = 0; y < open.height; ++y) {
      for (int x = 0; x < open.width; ++x) {
        const Pixel p = open.At(x, y);
        const Pixel q = framed.At(x, y);
        if (!IsNear(p, q)) ++differing;
        if (IsWhite(p)) continue;
        ++drawn;
        if (x < left || x > right || y < top || y > bottom) ++outside;
        for (std::size_t i = 0; i < c.colours.size(); ++i) colourCounts[i] += IsNear(q, c.colours[i]) ? 1 : 0;
      }
    }
    const int boxPixels = width * height * kScale * kScale;
    EXPECT_GT(drawn, boxPixels / 200) << "the drawing is blank";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the bounding box";
    EXPECT_EQ(differing, 0) << "the bounding box clips the drawing";
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_GT(colourCounts[i], 20) << "colour " << c.colours[i].r << " " << c.colours[i].g << " " << c.colours[i].b;
    }
  }
}

}  // namespace
}  // namespace vl::testing
