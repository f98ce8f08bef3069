// The host simulator's side of signature appearances is strict: it notices
// a list of stored appearances used after closing or left open, and
// widget records or appearance records that are not as the handler must
// hand them. Each case starts from a correct call and changes one thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "hostsim/document_model.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

namespace op = host::op;

class SimulatorStrictnessTest : public ::testing::Test {
 protected:
  template <typename Op>
  typename Op::Fn Entry() {
    const char* names[] = {"Core", "Cos", "PDModel", "AcroView", "ASExtra", "AcroSupport", "PubSecHFT", "DigSigHFT",
                           "Forms"};
    const host::Table table = host_.GetTable(host_.AtomFor(names[static_cast<int>(Op::kTable)]), 0x10000);
    return reinterpret_cast<typename Op::Fn>(table[Op::kSelector]);
  }

  bool HasProblem(const std::string& part) const {
    return std::any_of(host_.Problems().begin(), host_.Problems().end(),
                       [&](const std::string& problem) { return problem.find(part) != std::string::npos; });
  }

  hostsim::HostSimulator host_;
};

TEST_F(SimulatorStrictnessTest, StoredAppearanceListsMustBeOpenWhenUsedAndClosedOnce) {
  host_.Appearances().stored = {"Stamp"};
  const host::AppearanceList list = Entry<op::AppearanceListOpen>()(0, 1);
  EXPECT_EQ(Entry<op::AppearanceListCount>()(list), 1);
  EXPECT_EQ(host_.TextBytes(Entry<op::AppearanceListName>()(list, 0)), "Stamp");
  EXPECT_EQ(host_.Appearances().ListsLeftOpen(), 1u);
  Entry<op::AppearanceListClose>()(list);
  EXPECT_EQ(host_.Appearances().ListsLeftOpen(), 0u);
  EXPECT_TRUE(host_.Problems().empty());

  EXPECT_THROW(Entry<op::AppearanceListCount>()(list), hostsim::HostFailure);
  EXPECT_TRUE(HasProblem("PubSecHFT.11 on a list of stored appearances that was closed"));
  EXPECT_THROW(Entry<op::AppearanceListClose>()(list), hostsim::HostFailure);
  EXPECT_THROW(Entry<op::AppearanceListName>()(reinterpret_cast<host::AppearanceList>(0x77), 0),
               hostsim::HostFailure);
  const host::AppearanceList other = Entry<op::AppearanceListOpen>()(1, 0);
  EXPECT_TRUE(HasProblem("PubSecHFT.8 with arguments other than 0 and 1"));
  EXPECT_THROW(Entry<op::AppearanceListName>()(other, 1), hostsim::HostFailure);
  EXPECT_EQ(host_.Appearances().ListsLeftOpen(), 1u);
}

TEST_F(SimulatorStrictnessTest, AppearanceRecordsAreCheckedFieldByField) {
  TemporaryFolder folder;
  const std::string path = folder.File("field.pdf");
  WriteSignatureFieldPdf(path, {90});
  hostsim::DocumentModel::Document& document = host_.Documents().Open(path);
  const host::CosObj field = host_.Documents().Wrap(
      document, document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0));
  const host::Annot widget = Entry<op::ModelWidgetFromField>()(field);
  const host::CosDoc cosDoc = document.AsCosDoc();

  struct Call {
    alignas(4) std::uint8_t first20[20], second20[20], record32[32];
    host::CosObj layers[4];
    host::Fixed matrices[4][6];
    host::Fixed scale[2] = {0, 0x10000};
    host::AppearanceRecord record;
  };
  // A correct call, as the handler makes it, with `change` applied before
  // DigSigHFT 42.
  auto run = [&](const std::function<void(Call&)>& change) {
    Call call{};
    Entry<op::FormsWidgetRecords>()(widget, call.first20, call.second20);
    Entry<op::FormsWidgetRecord>()(widget, call.record32);
    const host::TextLayerRecord text = {0, 0x10000, host_.NewText("text")};
    const host::Rect bounds = {0, 100 << 16, 40 << 16, 0};
    const host::CosObj layer = Entry<op::DigSigTextLayer>()(cosDoc, &text, &bounds, 0, 0, field);
    for (auto& l : call.layers) l = host::CosObj{0, 0};
    call.layers[1] = layer;
    for (auto& m : call.matrices) {
      const host::Fixed identity[6] = {0x10000, 0, 0, 0x10000, 0, 0};
      std::memcpy(m, identity, sizeof identity);
    }
    call.record = {cosDoc, call.layers, call.matrices, 0, 4, call.record32, call.first20, call.second20,
                   100 << 16, 40 << 16, 90, 0, call.scale};
    change(call);
    return Entry<op::DigSigAppearance>()(&call.record);
  };

  const host::CosObj good = run([](Call&) {});
  EXPECT_TRUE(host_.Problems().empty()) << host_.Problems().front();
  auto made = host_.Documents().Resolve(good);
  ASSERT_TRUE(made && made->object.isStream());
  EXPECT_FALSE(made->object.getDict().hasKey("/Type"));
  EXPECT_FALSE(made->object.getDict().hasKey("/FormType"));
  EXPECT_EQ(made->object.getDict().getKey("/BBox").unparse(), "[ 0 0 100 40 ]");

  const struct {
    const char* change;
    std::function<void(Call&)> apply;
    const char* problem;
  } cases[] = {
      {"a widget record written to", [](Call& c) { c.first20[3] ^= 1; }, "first 20-byte widget record came back"},
      {"the 20-byte records swapped", [](Call& c) { std::swap(c.record.widgetRecord20a, c.record.widgetRecord20b); },
       "the first 20-byte widget record is record 2 of Forms.40, not record 1"},
      {"the 32-byte record in a 20-byte field",
       [](Call& c) { c.record.widgetRecord20a = c.record32; }, "is not a record Forms.40 filled"},
      {"three layers", [](Call& c) { c.record.layerCount = 3; }, "with 3 layers, not 4"},
      {"the text layer first", [](Call& c) { std::swap(c.layers[0], c.layers[1]); }, "layer 0 is not the null object"},
      {"a scaled matrix", [](Call& c) { c.matrices[2][0] = 0x20000; }, "matrix 2 is not the identity"},
      {"width and height swapped", [](Call& c) { std::swap(c.record.width, c.record.height); },
       "width and height are not the widget's"},
      {"another rotation", [](Call& c) { c.record.rotation = 0; }, "rotation 0 is not the page's, 90"},
      {"field 4 set", [](Call& c) { c.record.zero = 1; }, "fields 4 and 11 are not 0"},
      {"field 12 turned round", [](Call& c) { std::swap(c.scale[0], c.scale[1]); }, "field 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    std::vector<std::string> before = host_.Problems();
    run(c.apply);
    EXPECT_TRUE(HasProblem(c.problem));
    EXPECT_GT(host_.Problems().size(), before.size());
  }
}

}  // namespace
}  // namespace vl::testing
