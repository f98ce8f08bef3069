// SelectAppearanceLayer over widgets with the layered appearance: the layer
// of each state, and every way the structure or the marks can keep "n2"
// as it was.
#include <gtest/gtest.h>

#include "checker/appearance_layer.h"
#include "hostsim/signature_requests.h"
#include "tests/checker/checker_fixture.h"
#include "tests/checker/small_documents.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;

// The layer dictionary of a field made by LayeredAppearance.
QPDFObjectHandle Layers(QPDFObjectHandle field) {
  return field.getKey("/AP").getKey("/N").getDict().getKey("/Resources").getKey("/XObject").getKey("/FRM")
      .getDict().getKey("/Resources").getKey("/XObject");
}

class AppearanceLayerTest : public CheckerTest {
 protected:
  // Writes a field with the layered appearance, changed by `change`, and
  // switches it with `state`; answers the layer shown afterwards.
  std::string Switch(std::int32_t state, const std::function<void(QPDF&, QPDFObjectHandle field)>& change) {
    DocumentModel::Document& document = Write([&](QPDF& pdf, QPDFObjectHandle catalog) {
      QPDFObjectHandle field = SignatureField(pdf, "Signature1");
      change(pdf, field);
      SetFields(catalog, QPDFObjectHandle::newArray({field}));
    });
    field_ = document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
    gSignatureState = state;
    SelectAppearanceLayer(host_.Documents().Wrap(document, field_));
    return hostsim::LayerShown(field_);
  }
  QPDFObjectHandle field_;
};

TEST_F(AppearanceLayerTest, PointsN2AtThePreparedLayerOfTheState) {
  const auto keep = [](QPDF&, QPDFObjectHandle) {};
  EXPECT_EQ(Switch(kSignatureValid, keep), "n5");
  QPDFObjectHandle layers = Layers(field_);
  EXPECT_TRUE(layers.getKey("/n2").isSameObjectAs(layers.getKey("/n5"))) << "the same object, not a copy";
  EXPECT_EQ(Switch(kSignatureInvalid, keep), "n6");
  EXPECT_EQ(Switch(kSignatureExpired, keep), "n7");
  EXPECT_EQ(Switch(kSignatureUnknown, keep), "unchanged");
  EXPECT_EQ(Switch(4, keep), "unchanged");
}

TEST_F(AppearanceLayerTest, LeavesN2WhenTheStructureOrTheMarkDoesNotFit) {
  struct Case {
    const char* why;
    std::int32_t state;
    std::function<void(QPDF&, QPDFObjectHandle)> change;
  };
  using H = QPDFObjectHandle;
  const Case cases[] = {
      {"no n5", kSignatureValid, [](QPDF&, H f) { Layers(f).removeKey("/n5"); }},
      {"n5 marked I", kSignatureValid, [](QPDF&, H f) { Layers(f).getKey("/n5").getDict().replaceKey("/Tp", H::newName("/I")); }},
      {"n5 marked by a string", kSignatureValid,
       [](QPDF&, H f) { Layers(f).getKey("/n5").getDict().replaceKey("/Tp", H::newString("V")); }},
      {"n5 without a mark", kSignatureValid, [](QPDF&, H f) { Layers(f).getKey("/n5").getDict().removeKey("/Tp"); }},
      {"n5 an integer", kSignatureValid, [](QPDF&, H f) { Layers(f).replaceKey("/n5", H::newInteger(5)); }},
      {"invalid with only n5 and n7", kSignatureInvalid, [](QPDF&, H f) { Layers(f).removeKey("/n6"); }},
      {"AP not a dictionary", kSignatureValid, [](QPDF&, H f) { f.replaceKey("/AP", H::newInteger(1)); }},
      {"no AP: the widget is a kid", kSignatureValid, [](QPDF&, H f) { f.removeKey("/AP"); }},
      {"N an integer", kSignatureValid, [](QPDF&, H f) { f.getKey("/AP").replaceKey("/N", H::newInteger(1)); }},
      {"N without Resources", kSignatureValid,
       [](QPDF&, H f) { f.getKey("/AP").getKey("/N").getDict().removeKey("/Resources"); }},
      {"FRM without XObject", kSignatureValid, [](QPDF&, H f) {
         f.getKey("/AP").getKey("/N").getDict().getKey("/Resources").getKey("/XObject").getKey("/FRM").getDict()
             .getKey("/Resources").removeKey("/XObject");
       }},
      {"no FRM", kSignatureValid, [](QPDF&, H f) {
         f.getKey("/AP").getKey("/N").getDict().getKey("/Resources").getKey("/XObject").removeKey("/FRM");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Switch(c.state, c.change), "unchanged");
  }
}

TEST_F(AppearanceLayerTest, AFieldSwitchedAgainShowsTheLaterState) {
  DocumentModel::Document& document = Write([](QPDF& pdf, QPDFObjectHandle catalog) {
    SetFields(catalog, QPDFObjectHandle::newArray({SignatureField(pdf, "Signature1")}));
  });
  QPDFObjectHandle field = document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
  const host::CosObj handle = host_.Documents().Wrap(document, field);
  QPDFObjectHandle n5 = Layers(field).getKey("/n5");
  for (std::int32_t state : {kSignatureExpired, kSignatureValid, kSignatureValid}) {
    gSignatureState = state;
    SelectAppearanceLayer(handle);
  }
  EXPECT_EQ(hostsim::LayerShown(field), "n5");
  EXPECT_TRUE(Layers(field).getKey("/n5").isSameObjectAs(n5)) << "the prepared layers never change";
  EXPECT_EQ(Layers(field).getKey("/n7").getDict().getKey("/Tp").getName(), "/E");
}

}  // namespace
}  // namespace vl::testing
