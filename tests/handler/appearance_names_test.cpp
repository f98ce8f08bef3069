// Appearance names from the validity values, and the built-in templates and
// bounding boxes handed out for them, through the registered record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "host/language.h"
#include "hostsim/appearance_report.h"
#include "tests/handler/handler_fixture.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

constexpr host::Fixed F(int points) { return points * 65536; }

class AppearanceNamesTest : public HandlerTest {
 protected:
  // A result container holding the values given, in that order.
  host::Container Results(std::optional<std::int32_t> digest, std::optional<std::int32_t> expired) {
    host::Container results = host_.Containers().Make();
    auto put = [&](const char* key, std::int32_t value) {
      hostsim::ContainerPut entry;
      entry.key = key;
      entry.integer = value;
      host_.Containers().Put(results, entry);
    };
    if (digest) put("digest", *digest);
    if (expired) put("expired", *expired);
    return results;
  }

  std::string StateName(host::Container results, std::int32_t layer) {
    const host::Atom atom = host_.Invoke<hf::GetAppearanceStateNameFn>(Record().getAppearanceStateName, results, layer);
    return atom == host::kNullAtom ? "(null)" : host_.AtomName(atom);
  }

  struct Handed {
    const char* text;
    const host::Rect* bounds;
  };
  Handed Template(host::Atom name) {
    // Values the callback must overwrite.
    Handed handed{reinterpret_cast<const char*>(1), reinterpret_cast<const host::Rect*>(1)};
    host_.Invoke<hf::GetAppearanceTemplateFn>(Record().getAppearanceTemplate, name, &handed.text, &handed.bounds);
    return handed;
  }
};

TEST_F(AppearanceNamesTest, StateNameFollowsTheTableOfDigestAndExpired) {
  const struct {
    std::optional<std::int32_t> digest, expired;
    const char* layer1;
    const char* layer3;
  } cases[] = {
      // The values the validation entry puts for each state.
      {0, std::nullopt, "Veltrum Signature Unknown", "(null)"},  // time unknown: no "expired"
      {0, 6, "Veltrum Signature Unknown", "(null)"},
      {7, 6, "Veltrum Signature Valid", "(null)"},
      {6, 6, "(null)", "Veltrum Signature Invalid"},
      {7, 7, "Veltrum Signature Expired", "(null)"},
      {std::nullopt, std::nullopt, "Veltrum Signature Unknown", "(null)"},  // nothing put
      // The rest of the table.
      {1, 3, "Veltrum Signature Unknown", "(null)"},
      {2, 6, "Veltrum Signature Unknown", "(null)"},
      {7, std::nullopt, "Veltrum Signature Valid", "(null)"},
      {5, 7, "Veltrum Signature Expired", "(null)"},
      {4, 6, "Veltrum Signature Valid", "(null)"},
      {4, 0, "Veltrum Signature Expired", "(null)"},
      {3, 6, "(null)", "Veltrum Signature Invalid"},
      {3, 7, "(null)", "Veltrum Signature Expired"},
      {6, -1, "(null)", "Veltrum Signature Expired"},
      {-1, 6, "(null)", "(null)"},  // compared unsigned: any other value
      {8, 6, "(null)", "(null)"},
      {0x10007, 6, "(null)", "(null)"},
  };
  for (const auto& c : cases) {
    const host::Container results = Results(c.digest, c.expired);
    SCOPED_TRACE("digest " + (c.digest ? std::to_string(*c.digest) : std::string("-")) + ", expired " +
                 (c.expired ? std::to_string(*c.expired) : std::string("-")));
    EXPECT_EQ(StateName(results, 1), c.layer1);
    EXPECT_EQ(StateName(results, 3), c.layer3);
  }
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(AppearanceNamesTest, OtherLayersGetTheNullAtomWithoutReadingTheContainer) {
  const host::Container results = Results(7, 6);
  host_.ClearCalls();
  for (std::int32_t layer : {0, 2, 4, -1, 0x10001}) {
    EXPECT_EQ(StateName(results, layer), "(null)") << "layer " << layer;
  }
  EXPECT_TRUE(host_.Calls().empty());
  // Layer 1 reads "digest" with default 0, then "expired" with default 6.
  StateName(results, 1);
  EXPECT_EQ(host_.Calls().at(0), "ASExtra.51 \"digest\" 0");
  EXPECT_EQ(host_.Calls().at(1), "ASExtra.51 \"expired\" 6");
}

struct TemplateCase {
  const char* name;
  int korean;
  std::size_t bytes;
  std::size_t lines;
  const char* firstLine;
  host::Rect bounds;
};

const TemplateCase kTemplateCases[] = {
    {"Veltrum Signature Unknown", 0, 635, 42, "% VLUnknown", {0, 0, F(99), F(99)}},
    {"Veltrum Signature Unknown", 1, 635, 42, "% VLUnknown", {0, 0, F(99), F(99)}},
    {"Veltrum Signature Valid", 0, 336, 34, "% VLValid", {0, 0, F(78), F(78)}},
    {"Veltrum Signature Valid", 1, 397, 34, "% VLValid", {0, 0, F(78), F(78)}},
    {"Veltrum Signature Invalid", 0, 507, 49, "% VLInvalid", {0, 0, F(78), F(78)}},
    {"Veltrum Signature Invalid", 1, 516, 36, "% VLInvalid", {0, 0, F(78), F(78)}},
    {"Veltrum Signature Expired", 0, 664, 55, "% VLExpired", {0, 0, F(78), F(78)}},
    {"Veltrum Signature Expired", 1, 436, 41, "% VLExpired", {0, 0, F(78), F(78)}},
};

TEST_F(AppearanceNamesTest, EachNameHandsOutItsTemplateAndBoundingBoxInTheLanguageInForce) {
  for (const TemplateCase& c : kTemplateCases) {
    SCOPED_TRACE(std::string(c.name) + (c.korean ? ", Korean" : ", English"));
    gKorean = static_cast<std::uint8_t>(c.korean);
    const Handed handed = Template(host_.AtomFor(c.name));
    ASSERT_NE(handed.text, nullptr);
    ASSERT_NE(handed.bounds, nullptr);
    const std::string text = handed.text;  // up to the terminating zero
    EXPECT_EQ(text.size(), c.bytes);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1, c.lines);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Q");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 2), "q\n");
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(handed.text[c.bytes], '\0');
    EXPECT_EQ(std::memcmp(handed.bounds, &c.bounds, sizeof c.bounds), 0);
  }
}

TEST_F(AppearanceNamesTest, TemplatesDifferByLanguageExceptTheQuestionMark) {
  auto textFor = [&](const char* name, int korean) {
    gKorean = static_cast<std::uint8_t>(korean);
    return Template(host_.AtomFor(name)).text;
  };
  EXPECT_EQ(textFor("Veltrum Signature Unknown", 0), textFor("Veltrum Signature Unknown", 1));
  for (const char* name : {"Veltrum Signature Valid", "Veltrum Signature Invalid", "Veltrum Signature Expired"}) {
    EXPECT_STRNE(textFor(name, 0), textFor(name, 1)) << name;
  }
  // The question mark's set-up line keeps its trailing blank.
  const std::string unknown = textFor("Veltrum Signature Unknown", 0);
  EXPECT_NE(unknown.find("\n0 J 0 j 4 M []0 d\n1 i \n0 g\n"), std::string::npos);
}

TEST_F(AppearanceNamesTest, UnknownNamesLeaveBothOutputsNullAndEachOutputIsOptional) {
  for (host::Atom name : {host::kNullAtom, host_.AtomFor("Veltrum Signature valid"), host_.AtomFor("TVRL:Veltrum")}) {
    const Handed handed = Template(name);
    EXPECT_EQ(handed.text, nullptr);
    EXPECT_EQ(handed.bounds, nullptr);
  }
  gKorean = 0;
  const host::Atom valid = host_.AtomFor("Veltrum Signature Valid");
  const host::Rect* bounds = nullptr;
  host_.Invoke<hf::GetAppearanceTemplateFn>(Record().getAppearanceTemplate, valid, nullptr, &bounds);
  ASSERT_NE(bounds, nullptr);
  EXPECT_EQ(bounds->right, F(78));
  const char* text = nullptr;
  host_.Invoke<hf::GetAppearanceTemplateFn>(Record().getAppearanceTemplate, valid, &text, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::strlen(text), 336u);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(AppearanceNamesTest, ReportGivesTheNamesAndTemplatesOfAResultContainer) {
  gKorean = 0;
  hostsim::AppearanceReport valid = hostsim::ReportAppearance(host_, Record(), Results(7, 6));
  EXPECT_EQ(valid.layer1, "Veltrum Signature Valid");
  EXPECT_EQ(valid.layer3, std::nullopt);
  ASSERT_EQ(valid.templates.size(), 1u);
  EXPECT_EQ(valid.templates[0].firstLine, "% VLValid");
  EXPECT_EQ(valid.templates[0].length, 336u);
  EXPECT_TRUE(valid.templates[0].endsInQ);
  ASSERT_TRUE(valid.templates[0].bounds);
  EXPECT_EQ(hostsim::DescribeRect(*valid.templates[0].bounds), "0, 0, 78, 78");

  gKorean = 1;
  hostsim::AppearanceReport invalid = hostsim::ReportAppearance(host_, Record(), Results(6, 6));
  EXPECT_EQ(invalid.layer1, std::nullopt);
  ASSERT_EQ(invalid.templates.size(), 1u);
  EXPECT_EQ(invalid.templates[0].name, "Veltrum Signature Invalid");
  EXPECT_EQ(invalid.templates[0].length, 516u);

  std::ostringstream printed;
  hostsim::PrintAppearanceReport(invalid, printed);
  EXPECT_EQ(printed.str(),
            "  appearance: layer 1 (null atom), layer 3 \"Veltrum Signature Invalid\"\n"
            "  template \"Veltrum Signature Invalid\": \"% VLInvalid\", 516 bytes, bounding box 0, 0, 78, 78\n");
}

}  // namespace
}  // namespace vl::testing
