// The walk over the field tree: which fields are judged (a judged field's
// widget shows the invalid layer, and the last one judged leaves its name as
// the reason), what ends a walk, and the bound on "Kids" that lead back.
#include <gtest/gtest.h>

#include <algorithm>

#include "checker/signature_check.h"
#include "hostsim/signature_requests.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/small_documents.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;

class FieldWalkTest : public CheckerTest {
 protected:
  // The layer each signature field's widget shows, by the field's name.
  static std::map<std::string, std::string> Layers(DocumentModel::Document& document) {
    std::map<std::string, std::string> layers;
    for (const auto& field : hostsim::FindSignatureFields(document.Pdf())) {
      layers[field.name] = hostsim::LayerShown(field.field);
    }
    return layers;
  }
};

struct WalkCase {
  const char* why;
  std::function<QPDFObjectHandle(QPDF&)> fields;  // the "Fields" array
  std::int32_t result;
  std::vector<std::string> judged;  // every field whose widget shows n6
  const char* lastJudged;           // gSigReason afterwards ("" when none)
};

TEST_F(FieldWalkTest, JudgesSignatureFieldsInTheirOrder) {
  using H = QPDFObjectHandle;
  const WalkCase cases[] = {
      {"top-level fields in array order",
       [](QPDF& pdf) { return H::newArray({SignatureField(pdf, "A"), SignatureField(pdf, "B")}); }, 0, {"A", "B"},
       "B"},
      {"a kid of a field without a field type",
       [](QPDF& pdf) { return H::newArray({ParentField(pdf, "P", H::newArray({SignatureField(pdf, "K")}))}); }, 0,
       {"P.K"}, "K"},
      {"a signature field's kids are not visited",
       [](QPDF& pdf) {
         QPDFObjectHandle field = SignatureField(pdf, "S");
         field.replaceKey("/Kids", H::newArray({SignatureField(pdf, "UnderS")}));
         return H::newArray({field});
       },
       0, {"S"}, "S"},
      {"a field of another type is passed over with its kids",
       [](QPDF& pdf) {
         QPDFObjectHandle text = pdf.makeIndirectObject(H::parse("<< /FT /Tx /T (Text) >>"));
         text.replaceKey("/Kids", H::newArray({SignatureField(pdf, "UnderText")}));
         return H::newArray({text, SignatureField(pdf, "After")});
       },
       0, {"After"}, "After"},
      {"a field of another type after the signature field: its kid is not judged last",
       [](QPDF& pdf) {
         QPDFObjectHandle text = pdf.makeIndirectObject(H::parse("<< /FT /Tx /T (Text) >>"));
         text.replaceKey("/Kids", H::newArray({SignatureField(pdf, "UnderText")}));
         return H::newArray({SignatureField(pdf, "Before"), text});
       },
       0, {"Before"}, "Before"},
      {"values that hold no entries are passed over",
       [](QPDF& pdf) {
         return H::newArray({H::newInteger(7), H::newNull(), H::newName("/Sig"), SignatureField(pdf, "After")});
       },
       0, {"After"}, "After"},
      {"a top-level signature field that is a stream ends the walk",
       [](QPDF& pdf) {
         QPDFObjectHandle stream = FormStream(pdf, "<< /FT /Sig /T (Stream) >>");
         return H::newArray({SignatureField(pdf, "Before"), stream, SignatureField(pdf, "NotReached")});
       },
       -2, {"Before"}, "Before"},
      {"a nested one ends only its own array",
       [](QPDF& pdf) {
         QPDFObjectHandle stream = FormStream(pdf, "<< /FT /Sig /T (Stream) >>");
         QPDFObjectHandle parent =
             ParentField(pdf, "P", H::newArray({stream, SignatureField(pdf, "NotReached")}));
         return H::newArray({parent, SignatureField(pdf, "After")});
       },
       0, {"After"}, "After"},
      {"\"Kids\" that are not an array",
       [](QPDF& pdf) { return H::newArray({ParentField(pdf, "P", H::newInteger(3)), SignatureField(pdf, "A")}); },
       0, {"A"}, "A"},
      {"\"Fields\" that are not an array", [](QPDF&) { return H::newDictionary(); }, -2, {}, ""},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.why);
    ResetValidationState();
    KnowDate();
    DocumentModel::Document& document = Write([&](QPDF& pdf, QPDFObjectHandle catalog) {
      SetFields(catalog, c.fields(pdf));
    });
    EXPECT_EQ(CheckDocumentSignatures(document.AsCosDoc()), c.result);
    std::vector<std::string> judged;
    for (const auto& [name, layer] : Layers(document)) {
      if (layer == "n6") judged.push_back(name);
      else EXPECT_EQ(layer, "unchanged") << name;
    }
    std::vector<std::string> expected = c.judged;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(judged, expected);
    EXPECT_STREQ(gSigReason, c.lastJudged);
    EXPECT_EQ(gSignatureState, c.judged.empty() ? kSignatureUnknown : kSignatureInvalid);
  }
}

TEST_F(FieldWalkTest, NoFormOrNoFieldsChangesNothing) {
  DocumentModel::Document& noForm = Write([](QPDF&, QPDFObjectHandle) {});
  EXPECT_EQ(CheckDocumentSignatures(noForm.AsCosDoc()), -1);
  DocumentModel::Document& formNotDictionary = Write([](QPDF&, QPDFObjectHandle catalog) {
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::newArray());
  });
  EXPECT_EQ(CheckDocumentSignatures(formNotDictionary.AsCosDoc()), -1);
  DocumentModel::Document& noFields = Write([](QPDF&, QPDFObjectHandle catalog) {
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::newDictionary());
  });
  EXPECT_EQ(CheckDocumentSignatures(noFields.AsCosDoc()), -2);
  EXPECT_EQ(gSignatureState, kSignatureUnknown);
  EXPECT_EQ(gDigestReady, 0);
}

// "Kids" that lead back to an ancestor, once and twice per level (which
// without a bound on the number of walks would double at every level): the
// walk ends within its bounds and the field after the loop is judged.
TEST_F(FieldWalkTest, KidsThatLeadBackAreCutOff) {
  for (int width : {1, 2, 3}) {
    SCOPED_TRACE("kids per level: " + std::to_string(width));
    ResetValidationState();
    KnowDate();
    DocumentModel::Document& document = Write([&](QPDF& pdf, QPDFObjectHandle catalog) {
      QPDFObjectHandle kids = pdf.makeIndirectObject(QPDFObjectHandle::newArray());
      QPDFObjectHandle loop = ParentField(pdf, "Loop", kids);
      for (int i = 0; i < width; ++i) kids.appendItem(loop);
      SetFields(catalog, QPDFObjectHandle::newArray({loop, SignatureField(pdf, "After")}));
    });
    host_.ClearCalls();
    EXPECT_EQ(CheckDocumentSignatures(document.AsCosDoc()), 0);
    EXPECT_STREQ(gSigReason, "After");
    const auto& calls = host_.Calls();
    const auto kidsLookups = std::count(calls.begin(), calls.end(), "Cos.21 Kids");
    EXPECT_LE(kidsLookups, static_cast<long>(kMaxKidsWalks) * width + width + 2);
    if (width == 1) {
      EXPECT_EQ(kidsLookups, kMaxKidsDepth + 2) << "one lookup per level, and the last field's";
    }
  }
}

}  // namespace
}  // namespace vl::testing
