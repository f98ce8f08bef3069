// The structure that the checker relies on, read back with qpdf from every
// variant: fields and widgets, appearance layers, signature dictionary
// entries, byte ranges and the expiry record.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

#include <fstream>
#include <set>

#include "tests/pdf_fixtures/fixture_files.h"

namespace vl::fixtures::pdf::test {
namespace {

using Handle = QPDFObjectHandle;

class EveryVariant : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    written_ = &Fixture(GetParam().name);
    pdf_.processFile(written_->path.c_str());
    fields_ = SignatureFields(pdf_);
  }
  const Variant& variant() const { return GetParam(); }

  const WrittenFixture* written_ = nullptr;
  QPDF pdf_;
  std::vector<Handle> fields_;
};

std::string StreamText(Handle stream) {
  std::shared_ptr<Buffer> data = stream.getStreamData();
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::vector<std::int64_t> Integers(Handle array) {
  std::vector<std::int64_t> values;
  for (Handle item : array.aitems()) values.push_back(item.getIntValue());
  return values;
}

TEST_P(EveryVariant, QpdfCheckAcceptsIt) {
  const CommandResult check = RunProgram({Tool("VL_QPDF"), "--check", written_->path});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos)
      << check.output;
  EXPECT_FALSE(pdf_.anyWarnings());
  EXPECT_EQ(pdf_.getAllPages().size(), 1u);
}

TEST_P(EveryVariant, SignatureFieldsAreWidgetsOnPageOne) {
  ASSERT_EQ(fields_.size(), variant().signatures.size());
  Handle acroForm = pdf_.getRoot().getKey("/AcroForm");
  EXPECT_EQ(acroForm.getKey("/SigFlags").getIntValue(), 3);
  Handle page = pdf_.getAllPages().at(0);
  std::set<QPDFObjGen> annotations;
  for (Handle annotation : page.getKey("/Annots").aitems()) {
    annotations.insert(annotation.getObjGen());
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    Handle field = fields_[i];
    SCOPED_TRACE(variant().signatures[i].fieldName);
    EXPECT_EQ(field.getKey("/T").getUTF8Value(), variant().signatures[i].fieldName);
    EXPECT_TRUE(field.getKey("/FT").isNameAndEquals("/Sig"));
    EXPECT_TRUE(field.getKey("/Type").isNameAndEquals("/Annot"));
    EXPECT_TRUE(field.getKey("/Subtype").isNameAndEquals("/Widget"));
    EXPECT_TRUE(field.getKey("/Rect").isRectangle());
    EXPECT_EQ(field.getKey("/F").getIntValue(), 4);
    EXPECT_EQ(field.getKey("/P").getObjGen(), page.getObjGen());
    EXPECT_EQ(annotations.count(field.getObjGen()), 1u);
    EXPECT_TRUE(field.getKey("/V").isDictionary());
  }
}

TEST_P(EveryVariant, FieldTreeHasTheVariantsShape) {
  Handle fields = pdf_.getRoot().getKey("/AcroForm").getKey("/Fields");
  const FieldPlacement placement = variant().signatures.front().placement;
  switch (placement) {
    case FieldPlacement::kTopLevel:
      EXPECT_EQ(fields.getArrayNItems(), static_cast<int>(variant().signatures.size()));
      EXPECT_TRUE(fields.getArrayItem(0).getKey("/FT").isName());
      break;
    case FieldPlacement::kKidOfParent: {
      ASSERT_EQ(fields.getArrayNItems(), 1);
      Handle approvals = fields.getArrayItem(0);
      EXPECT_FALSE(approvals.hasKey("/FT"));
      ASSERT_EQ(approvals.getKey("/Kids").getArrayNItems(), 1);
      Handle kid = approvals.getKey("/Kids").getArrayItem(0);
      EXPECT_TRUE(kid.getKey("/FT").isNameAndEquals("/Sig"));
      EXPECT_EQ(kid.getKey("/Parent").getObjGen(), approvals.getObjGen());
      break;
    }
    case FieldPlacement::kBesideCycle: {
      ASSERT_EQ(fields.getArrayNItems(), 2);
      Handle loop = fields.getArrayItem(0);
      EXPECT_FALSE(loop.hasKey("/FT"));
      Handle loopKid = loop.getKey("/Kids").getArrayItem(0);
      EXPECT_FALSE(loopKid.hasKey("/FT"));
      EXPECT_EQ(loopKid.getKey("/Kids").getArrayItem(0).getObjGen(), loop.getObjGen())
          << "the kid's Kids lead back to its ancestor";
      EXPECT_TRUE(fields.getArrayItem(1).getKey("/FT").isNameAndEquals("/Sig"));
      break;
    }
  }
}

TEST_P(EveryVariant, AppearanceHoldsTheLayersTheCheckerSwitches) {
  for (Handle field : fields_) {
    SCOPED_TRACE(field.getKey("/T").getUTF8Value());
    Handle normal = field.getKey("/AP").getKey("/N");
    ASSERT_TRUE(normal.isStream());
    EXPECT_NE(StreamText(normal).find("/FRM Do"), std::string::npos);
    Handle frm = normal.getDict().getKey("/Resources").getKey("/XObject").getKey("/FRM");
    ASSERT_TRUE(frm.isStream());
    const std::string drawn = StreamText(frm);
    EXPECT_NE(drawn.find("/n0 Do"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("/n2 Do"), std::string::npos) << drawn;

    Handle layers = frm.getDict().getKey("/Resources").getKey("/XObject");
    ASSERT_TRUE(layers.isDictionary());
    const struct {
      const char* layer;
      const char* tp;  // nullptr: no "Tp"
    } kLayers[] = {{"/n0", nullptr}, {"/n2", nullptr}, {"/n5", "/V"}, {"/n6", "/I"}, {"/n7", "/E"}};
    std::set<QPDFObjGen> objects;
    std::set<std::string> drawings;
    for (const auto& expected : kLayers) {
      SCOPED_TRACE(expected.layer);
      Handle layer = layers.getKey(expected.layer);
      ASSERT_TRUE(layer.isStream());
      EXPECT_TRUE(layer.isIndirect());
      EXPECT_TRUE(layer.getDict().getKey("/Subtype").isNameAndEquals("/Form"));
      Handle tp = layer.getDict().getKey("/Tp");
      if (expected.tp == nullptr) {
        EXPECT_TRUE(tp.isNull());
      } else {
        EXPECT_TRUE(tp.isNameAndEquals(expected.tp)) << tp.unparse();
      }
      objects.insert(layer.getObjGen());
      drawings.insert(StreamText(layer));
    }
    EXPECT_EQ(objects.size(), 5u) << "each layer its own object";
    EXPECT_EQ(drawings.size(), 5u) << "each layer draws something else";
  }
}

// A text entry as the variant names it: its characters, and UTF-16BE with
// the byte order mark or else plain ASCII.
void ExpectText(Handle entry, const PdfText& expected) {
  ASSERT_TRUE(entry.isString());
  EXPECT_EQ(entry.getUTF8Value(), expected.utf8);
  const std::string bytes = entry.getStringValue();
  if (expected.utf16) {
    EXPECT_EQ(bytes.compare(0, 2, "\xFE\xFF"), 0) << "no byte order mark";
  } else {
    EXPECT_EQ(bytes, expected.utf8);
  }
}

TEST_P(EveryVariant, SignatureDictionaryHasTheServicesEntries) {
  ASSERT_EQ(fields_.size(), variant().signatures.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const VariantSignature& expected = variant().signatures[i];
    SCOPED_TRACE(expected.fieldName);
    Handle v = fields_[i].getKey("/V");
    EXPECT_TRUE(v.getKey("/Type").isNameAndEquals("/Sig"));
    EXPECT_TRUE(v.getKey("/Filter").isNameAndEquals("/TVRL:Veltrum"));
    EXPECT_TRUE(v.getKey("/SubFilter").isNameAndEquals("/" + expected.subFilter));
    ExpectText(v.getKey("/Reason"), expected.reason);
    ExpectText(v.getKey("/Location"), expected.location);
    ExpectText(v.getKey("/ContactInfo"), expected.contactInfo);
    EXPECT_EQ(v.getKey("/M").getStringValue(), expected.signingDate);
    EXPECT_EQ(v.getKey("/Contents").isString(), expected.withContents);
    for (const char* key : {"/Reason", "/Location", "/ContactInfo", "/M"}) {
      // Within the checker's 40-byte texts, also in code page 949.
      EXPECT_LT(v.getKey(key).getUTF8Value().size(), 40u) << key;
    }
  }
}

TEST_P(EveryVariant, ExpiryRecordDecryptsToTheIntendedText) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const VariantSignature& expected = variant().signatures[i];
    SCOPED_TRACE(expected.fieldName);
    const std::string edt = fields_[i].getKey("/V").getKey("/Edt").getStringValue();
    EXPECT_EQ(edt.size(), 44u) << "two AES blocks in base64";
    EXPECT_EQ(edt.back(), '=');
    EXPECT_EQ(DecryptExpiryRecord(edt, TestExpiryKey()), expected.ExpiryText());
  }
}

TEST_P(EveryVariant, ByteRangeCoversEverythingButContents) {
  const std::string file = ReadWholeFile(written_->path);
  ASSERT_EQ(file.size(), written_->size);
  ASSERT_EQ(written_->signatures.size(), fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const VariantSignature& expected = variant().signatures[i];
    const WrittenSignature& signature = written_->signatures[i];
    SCOPED_TRACE(expected.fieldName);
    Handle v = fields_[i].getKey("/V");
    const std::vector<std::int64_t> range = Integers(v.getKey("/ByteRange"));
    EXPECT_EQ(range, signature.byteRange);
    // The revision this signature closes ends after the (i+1)-th "%%EOF".
    std::size_t revisionEnd = 0;
    for (std::size_t n = 0; n <= i; ++n) revisionEnd = file.find("%%EOF\n", revisionEnd) + 6;
    if (i + 1 == fields_.size()) {
      EXPECT_EQ(revisionEnd, file.size());
    }
    if (!expected.withContents) {
      EXPECT_EQ(range, (std::vector<std::int64_t>{0, static_cast<std::int64_t>(file.size())}));
      continue;
    }
    const std::size_t open = static_cast<std::size_t>(signature.contentsStart);
    const std::size_t close = static_cast<std::size_t>(signature.contentsEnd);
    ASSERT_EQ(file[open], '<');
    ASSERT_EQ(file[close - 1], '>');
    EXPECT_EQ(file.find_first_not_of("0123456789abcdef", open + 1), close - 1);
    EXPECT_EQ(close - open, 2 * kContentsRoom + 2);
    std::vector<std::int64_t> around = {0, static_cast<std::int64_t>(open),
                                        static_cast<std::int64_t>(close),
                                        static_cast<std::int64_t>(revisionEnd - close)};
    switch (expected.byteRange) {
      case ByteRangeForm::kAroundContents:
        EXPECT_EQ(range, around);
        break;
      case ByteRangeForm::kThreeElements:
        around.pop_back();
        EXPECT_EQ(range, around);
        break;
      case ByteRangeForm::kPastEnd:
        around.back() += 1;
        EXPECT_EQ(range, around);
        EXPECT_EQ(static_cast<std::size_t>(range[2] + range[3]), file.size() + 1);
        break;
    }
    // The signature sits at the start of Contents, zero padded after it.
    const std::string hex = file.substr(open + 1, close - open - 2);
    const std::string digits = hex.substr(0, 2 * signature.cms.size());
    EXPECT_EQ(QUtil::hex_decode(digits),
              std::string(signature.cms.begin(), signature.cms.end()));
    EXPECT_EQ(hex.find_first_not_of('0', digits.size()), std::string::npos);
    EXPECT_EQ(v.getKey("/Contents").getStringValue().substr(0, signature.cms.size()),
              std::string(signature.cms.begin(), signature.cms.end()));
  }
}

std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(PdfFixtures, EveryVariant, ::testing::ValuesIn(Variants()), VariantName);

TEST(PdfFixtureTwoFields, TheSecondSignatureIsAnIncrementalUpdateOverTheFirstRevision) {
  const WrittenFixture& written = Fixture("two-fields");
  const std::string file = ReadWholeFile(written.path);
  const auto& first = written.signatures.at(0).byteRange;
  const auto& second = written.signatures.at(1).byteRange;
  const std::size_t firstRevision = static_cast<std::size_t>(first[2] + first[3]);
  EXPECT_EQ(file.compare(firstRevision - 6, 6, "%%EOF\n"), 0);
  EXPECT_EQ(file.find("%%EOF"), firstRevision - 6) << "the first revision ends there";
  EXPECT_GT(static_cast<std::size_t>(second[1]), firstRevision)
      << "the second Contents lies in the update";
  EXPECT_EQ(static_cast<std::size_t>(second[2] + second[3]), file.size());
  EXPECT_NE(file.find("/Prev ", firstRevision), std::string::npos);
}

TEST(PdfFixtureWriter, AFailedWriteLeavesNoFile) {
  const TemporaryFolder folder("pdf_failed");
  const std::string path = folder.File("broken.pdf");
  std::ofstream(path) << "an older file";
  Variant broken = *FindVariant("two-fields");
  broken.signatures.back().expiryStart = std::string(40, '2');  // too long to encrypt
  EXPECT_THROW(Writer().Write(broken, path), std::invalid_argument);
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_THROW(Writer().Write("no-such-variant", path), std::invalid_argument);
}

TEST(PdfFixtureTampered, OnlyTheDigitOfThePageContentDiffers) {
  const std::string file = ReadWholeFile(Fixture("tampered").path);
  EXPECT_EQ(file.find(kTamperedText), std::string::npos);
  EXPECT_NE(file.find("Amount due: 9,000,000 KRW"), std::string::npos);
  const auto& range = Fixture("tampered").signatures.at(0).byteRange;
  const std::size_t at = file.find("Amount due: 9");
  EXPECT_TRUE(at >= static_cast<std::size_t>(range[2]) || at < static_cast<std::size_t>(range[1]))
      << "the change is inside a signed range";
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
