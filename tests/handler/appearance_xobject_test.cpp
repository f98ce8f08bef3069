// The signature's appearance XObject: the records handed to the host's
// signature appearance functions, the rotation of the page on view, and
// the completion of the result as a form XObject, over a real document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "host/host_binding.h"
#include "hostsim/document_model.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

constexpr host::Fixed F(int points) { return points * 65536; }
constexpr std::uint32_t kWord12 = 0x0c0c0c0c;
constexpr std::uint32_t kWord16 = 0x10101010;

class AppearanceXObjectTest : public HandlerTest {
 protected:
  hostsim::DocumentModel::Document& Open(const std::vector<int>& rotations) {
    const std::string path = folder_.File("field.pdf");
    WriteSignatureFieldPdf(path, rotations);
    hostsim::DocumentModel::Document& document = host_.Documents().Open(path);
    QPDFObjectHandle field = document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
    request_ = host::AppearanceRequest{};
    request_.document = document.AsDoc();
    request_.word12 = kWord12;
    request_.word16 = kWord16;
    request_.field = host_.Documents().Wrap(document, field);
    host_.Appearances().request = hostsim::SignatureAppearances::Request{kWord12, kWord16, request_.field};
    return document;
  }

  std::int32_t Create(host::CosObj* result) {
    host_.ClearCalls();
    return host_.Invoke<hf::CreateAppearanceXObjectFn>(Record().createAppearanceXObject, nullptr, result, &request_);
  }

  QPDFObjectHandle Object(host::CosObj handle) {
    auto resolved = host_.Documents().Resolve(handle);
    return resolved ? resolved->object : QPDFObjectHandle::newNull();
  }

  static std::vector<double> Numbers(QPDFObjectHandle array) {
    std::vector<double> numbers;
    for (auto& item : array.aitems()) numbers.push_back(item.getNumericValue());
    return numbers;
  }

  TemporaryFolder folder_;
  host::AppearanceRequest request_{};
};

TEST_F(AppearanceXObjectTest, BoundingBoxFollowsThePageRotationAndTheRecordKeepsTheWidgetSize) {
  const struct {
    int rotation;
    host::Rect bounds;  // handed to DigSigHFT 33
  } cases[] = {
      {0, {0, F(40), F(100), 0}},
      {90, {0, F(100), F(40), 0}},
      {180, {0, F(40), F(100), 0}},
      {270, {0, F(100), F(40), 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation));
    host_.Appearances().textLayers.clear();
    host_.Appearances().appearanceRecords.clear();
    Open({c.rotation});
    host::CosObj result{};
    ASSERT_EQ(Create(&result), 1);

    ASSERT_EQ(host_.Appearances().textLayers.size(), 1u);
    const auto& layer = host_.Appearances().textLayers[0];
    EXPECT_EQ(layer.text, "Veltrum custom appearance text.");
    EXPECT_EQ(std::memcmp(&layer.bounds, &c.bounds, sizeof c.bounds), 0);

    ASSERT_EQ(host_.Appearances().appearanceRecords.size(), 1u);
    const auto& seen = host_.Appearances().appearanceRecords[0];
    EXPECT_EQ(seen.record.width, F(100));   // never swapped
    EXPECT_EQ(seen.record.height, F(40));
    EXPECT_EQ(seen.record.rotation, c.rotation);
    EXPECT_EQ(seen.record.zeroHalf, 0);
    EXPECT_EQ(seen.record.zero, 0);
    EXPECT_EQ(seen.record.layerCount, 4);
    ASSERT_EQ(seen.layers.size(), 4u);
    EXPECT_TRUE(hostsim::DocumentModel::IsNullHandle(seen.layers[0]));
    EXPECT_EQ(seen.layers[1].word0, layer.layer.word0);
    EXPECT_EQ(seen.layers[1].word1, layer.layer.word1);
    EXPECT_TRUE(hostsim::DocumentModel::IsNullHandle(seen.layers[2]));
    EXPECT_TRUE(hostsim::DocumentModel::IsNullHandle(seen.layers[3]));
    for (const auto& matrix : seen.matrices) {
      EXPECT_EQ(matrix, (std::array<host::Fixed, 6>{F(1), 0, 0, F(1), 0, 0}));
    }
    EXPECT_EQ(seen.scale, (std::array<host::Fixed, 2>{0, F(1)}));

    QPDFObjectHandle stream = Object(result);
    ASSERT_TRUE(stream.isStream());
    QPDFObjectHandle dict = stream.getDict();
    EXPECT_TRUE(dict.getKey("/Type").isNameAndEquals("/XObject"));
    EXPECT_TRUE(dict.getKey("/Subtype").isNameAndEquals("/Form"));
    EXPECT_EQ(dict.getKey("/FormType").getIntValue(), 1);
    EXPECT_EQ(Numbers(dict.getKey("/Matrix")), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
  }
}

TEST_F(AppearanceXObjectTest, CallsTheHostInOrder) {
  Open({0});
  host::CosObj result{};
  ASSERT_EQ(Create(&result), 1);
  const std::vector<std::string> expected = {
      "PDModel.78", "PDModel.27", "Forms.40", "Forms.38", "PDModel.17",                  // widget
      "AcroView.358", "AcroView.49", "AcroView.109", "PDModel.142",                      // rotation on view
      "ASExtra.8", "DigSigHFT.33", "Cos.6", "DigSigHFT.42", "Cos.2",                     // layers
      "Cos.5", "Cos.31", "Cos.10", "Cos.22", "Cos.10", "Cos.22", "Cos.7", "Cos.22",      // Type, Subtype, FormType
      "Cos.24", "Cos.12", "Cos.8", "Cos.26", "Cos.8", "Cos.26", "Cos.8", "Cos.26",       // Matrix
      "Cos.8", "Cos.26", "Cos.8", "Cos.26", "Cos.8", "Cos.26", "Cos.22"};
  EXPECT_EQ(Selectors(), expected);
  EXPECT_NE(std::find(host_.Calls().begin(), host_.Calls().end(),
                      "ASExtra.8 \"Veltrum custom appearance text.\" 0"),
            host_.Calls().end());
  // Every new value is direct.
  QPDFObjectHandle dict = Object(result).getDict();
  for (const char* key : {"/Type", "/Subtype", "/FormType", "/Matrix"}) {
    EXPECT_FALSE(dict.getKey(key).isIndirect()) << key;
  }
  for (auto& item : dict.getKey("/Matrix").aitems()) EXPECT_FALSE(item.isIndirect());
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(AppearanceXObjectTest, TheRotationIsThatOfThePageOnView) {
  hostsim::DocumentModel::Document& document = Open({0, 90});
  document.pageOnView = 1;  // the widget is on page 1, the view shows page 2
  host::CosObj result{};
  ASSERT_EQ(Create(&result), 1);
  const auto& layer = host_.Appearances().textLayers.back();
  EXPECT_EQ(layer.bounds.top, F(100));
  EXPECT_EQ(layer.bounds.right, F(40));
  EXPECT_EQ(host_.Appearances().appearanceRecords.back().record.rotation, 90);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(AppearanceXObjectTest, AnExistingMatrixIsKeptAndTheRestIsSetAnew) {
  Open({0});
  host_.Appearances().appearanceMatrix = std::array<double, 6>{0, 1, -1, 0, 40, 0};
  host::CosObj result{};
  ASSERT_EQ(Create(&result), 1);
  QPDFObjectHandle dict = Object(result).getDict();
  EXPECT_EQ(Numbers(dict.getKey("/Matrix")), (std::vector<double>{0, 1, -1, 0, 40, 0}));
  EXPECT_TRUE(dict.getKey("/Type").isNameAndEquals("/XObject"));
  EXPECT_TRUE(dict.getKey("/Subtype").isNameAndEquals("/Form"));
  EXPECT_EQ(dict.getKey("/FormType").getIntValue(), 1);
  const auto selectors = Selectors();
  EXPECT_EQ(std::count(selectors.begin(), selectors.end(), "Cos.12"), 0);
  EXPECT_EQ(selectors.back(), "Cos.24");
}

TEST_F(AppearanceXObjectTest, ANullResultIsHandedBackWithNoDictionaryOperation) {
  Open({0});
  host_.Appearances().answerNullAppearance = true;
  host::CosObj result{0x1234, 0x5678};
  ASSERT_EQ(Create(&result), 1);
  EXPECT_TRUE(hostsim::DocumentModel::IsNullHandle(result));
  const auto selectors = Selectors();
  ASSERT_GE(selectors.size(), 2u);
  EXPECT_EQ(selectors[selectors.size() - 2], "DigSigHFT.42");
  EXPECT_EQ(selectors.back(), "Cos.2");
}

TEST_F(AppearanceXObjectTest, AFailingHostOperationHandsNothingBack) {
  Open({0});
  request_.document = reinterpret_cast<host::Doc>(0x1234);  // no document of the host's
  host::CosObj result{0x1234, 0x5678};
  EXPECT_EQ(Create(&result), -1);
  EXPECT_EQ(result.word0, 0x1234u);
  EXPECT_EQ(result.word1, 0x5678u);
  EXPECT_FALSE(host_.Problems().empty());
  EXPECT_EQ(host_.Invoke<hf::CreateAppearanceXObjectFn>(Record().createAppearanceXObject, nullptr, &result, nullptr),
            -1);
}

}  // namespace
}  // namespace vl::testing
