// Renders of the valid fixture's page, kept for a person to look at under
// build/artifacts/fixtures/: as written (the unknown layer) and with "n2"
// pointed at each prepared layer, as the checker switches it. The widget's
// pixels show that each layer draws in its own colour.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>

#include "fixtures/pdf/appearance.h"
#include "tests/pdf_fixtures/fixture_files.h"
#include "tests/ppm_image.h"

namespace vl::fixtures::pdf::test {
namespace {

constexpr int kMeasureDpi = 72;  // one pixel per point
constexpr int kArtifactDpi = 110;

struct ColourCounts {
  int green = 0, red = 0, orange = 0, grey = 0;
};

// Counts the widget's pixels by colour in a binary PPM of the page.
ColourCounts CountWidgetColours(const std::string& ppmPath) {
  ColourCounts counts;
  vl::testing::PpmImage image;
  if (!vl::testing::ReadPpm(ppmPath, image)) {
    ADD_FAILURE() << ppmPath << " is not a PPM";
    return counts;
  }
  // The first field's /Rect [323 600 523 670] in a 842-point-high page.
  if (!image.Contains(323 + kWidgetWidth - 1, 842 - 600 - 1)) {
    ADD_FAILURE() << ppmPath << " is smaller than the page";
    return counts;
  }
  for (int y = 842 - 670; y < 842 - 600; ++y) {
    for (int x = 323; x < 323 + kWidgetWidth; ++x) {
      const auto [r, g, b] = image.At(x, y);
      if (g > r + 60 && g > b + 60) ++counts.green;
      if (r > g + 130 && r > b + 130) ++counts.red;
      if (r > 200 && g > 100 && g < 180 && b < 80) ++counts.orange;
      if (r < 200 && r == g && g == b) ++counts.grey;
    }
  }
  return counts;
}

// A copy of the valid fixture whose "n2" is the layer `layer`.
std::string SwitchedCopy(const std::string& folder, const char* layer) {
  QPDF pdf;
  pdf.processFile(Fixture("valid").path.c_str());
  QPDFObjectHandle layers = SignatureFields(pdf).at(0).getKey("/AP").getKey("/N")
                                .getDict().getKey("/Resources").getKey("/XObject")
                                .getKey("/FRM").getDict().getKey("/Resources")
                                .getKey("/XObject");
  layers.replaceKey("/n2", layers.getKey(layer));
  const std::string path = folder + "/valid-shows-" + std::string(layer + 1) + ".pdf";
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
  return path;
}

// A PNG at kArtifactDpi for a person, or a PPM at kMeasureDpi to measure.
void Render(const std::string& pdf, const std::string& outputStem, bool png) {
  std::vector<std::string> command = {Tool("VL_PDFTOPPM"), "-r",
                                      std::to_string(png ? kArtifactDpi : kMeasureDpi),
                                      "-f", "1", "-l", "1", "-singlefile"};
  if (png) command.push_back("-png");
  command.push_back(pdf);
  command.push_back(outputStem);
  const CommandResult result = RunProgram(command);
  ASSERT_EQ(result.status, 0) << result.output;
}

std::string ArtifactsFolder() {
  const std::string folder = Tool("VL_ARTIFACTS_DIR");
  std::error_code ignored;  // a folder that cannot be made fails the renders
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

TEST(PdfFixtureRender, EachLayerShowsInItsOwnColour) {
  const std::string artifacts = ArtifactsFolder();
  const TemporaryFolder folder("pdf_render");
  const std::string work = folder.String();
  Render(Fixture("valid").path, artifacts + "/valid-page1", true);
  Render(Fixture("valid").path, work + "/unknown", false);
  const ColourCounts unknown = CountWidgetColours(work + "/unknown.ppm");
  EXPECT_GT(unknown.grey, 100) << "the grey question mark";
  EXPECT_EQ(unknown.green + unknown.red + unknown.orange, 0);

  const struct {
    const char* layer;
    int ColourCounts::*colour;
  } kLayers[] = {{"/n5", &ColourCounts::green},
                 {"/n6", &ColourCounts::red},
                 {"/n7", &ColourCounts::orange}};
  for (const auto& expected : kLayers) {
    SCOPED_TRACE(expected.layer);
    const std::string copy = SwitchedCopy(work, expected.layer);
    const std::string name = std::string("valid-shows-") + (expected.layer + 1);
    Render(copy, artifacts + "/" + name, true);
    Render(copy, work + "/" + name, false);
    const ColourCounts counts = CountWidgetColours(work + "/" + name + ".ppm");
    EXPECT_GT(counts.*expected.colour, 100);
    for (const auto& other : kLayers) {
      if (other.colour != expected.colour) {
        EXPECT_LT(counts.*other.colour, 10) << other.layer;
      }
    }
  }
  struct stat info {};
  EXPECT_EQ(stat((artifacts + "/valid-page1.png").c_str(), &info), 0);
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
