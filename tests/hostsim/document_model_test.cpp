// The simulator's documents over qpdf: Cos handles and type codes, lookups
// and puts, the file reads the checker hashes through, and every misuse the
// host must notice. The operations are called the way the plug-in calls
// them, through the tables the handshake granted.
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/host_binding.h"
#include "hostsim/document_model.h"
#include "tests/hostsim/test_documents.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {
namespace {

using hostsim::DocumentModel;
using hostsim::HostFailure;
namespace op = host::op;

// A catalog entry /Test holding one object of every kind.
void FillKinds(QPDF& pdf, QPDFObjectHandle catalog) {
  QPDFObjectHandle test = QPDFObjectHandle::parse(
      "<< /Int 42 /Big 5000000000 /Real 1.5 /Bool true /Name /Foo /Str (ab\\000c) /Dict << /K 1 >>"
      "   /Arr [1 /Two (3)] /Null null >>");
  test.replaceKey("/Stream", pdf.newStream("stream bytes"));
  test.getKey("/Stream").getDict().replaceKey("/Inside", QPDFObjectHandle::newInteger(7));
  catalog.replaceKey("/Test", pdf.makeIndirectObject(test));
}

class DocumentModelTest : public PlugInTest {
 protected:
  void SetUp() override { LoadFully(); }

  DocumentModel::Document& Open(const std::function<void(QPDF&, QPDFObjectHandle)>& fill = FillKinds) {
    const std::string path = folder_.File("doc" + std::to_string(++opened_) + ".pdf");
    WritePdf(path, fill);
    return host_.Documents().Open(path);
  }

  host::Atom Atom(const char* text) { return CallHost<op::CoreAtomFromString>(text); }
  host::CosObj Get(host::CosObj dict, const char* key) { return CallHost<op::CosDictGet>(dict, Atom(key)); }
  std::int32_t Type(host::CosObj object) { return CallHost<op::CosObjType>(object); }
  host::CosObj TestDict(DocumentModel::Document& document) {
    return Get(CallHost<op::CosDocCatalog>(document.AsCosDoc()), "Test");
  }

  TemporaryFolder folder_;
  int opened_ = 0;
};

TEST_F(DocumentModelTest, TypeCodesOfEveryKind) {
  host::CosObj test = TestDict(Open());
  const struct {
    const char* key;
    std::int32_t code;
  } cases[] = {
      {"Int", host::kCosInteger}, {"Real", hostsim::kCosFixed},     {"Bool", hostsim::kCosBoolean},
      {"Name", host::kCosName},   {"Str", host::kCosString},        {"Dict", host::kCosDict},
      {"Arr", host::kCosArray},   {"Stream", hostsim::kCosStream},  {"Null", host::kCosNull},
      {"Missing", host::kCosNull},
  };
  for (const auto& c : cases) EXPECT_EQ(Type(Get(test, c.key)), c.code) << c.key;
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(DocumentModelTest, ValuesComeBackAsTheDocumentHoldsThem) {
  DocumentModel::Document& document = Open();
  host::CosObj test = TestDict(document);
  EXPECT_EQ(CallHost<op::CosInteger64>(Get(test, "Big")), 5000000000LL);
  EXPECT_EQ(host_.AtomName(CallHost<op::CosNameAtom>(Get(test, "Name"))), "Foo");
  host::CosObj array = Get(test, "Arr");
  ASSERT_EQ(CallHost<op::CosArrayLength>(array), 3);
  EXPECT_EQ(Type(CallHost<op::CosArrayGet>(array, 1)), host::kCosName);
  // A lookup in a stream looks in its dictionary.
  EXPECT_EQ(CallHost<op::CosInteger64>(Get(Get(test, "Stream"), "Inside")), 7);
  EXPECT_EQ(CallHost<op::CosObjDoc>(test), document.AsCosDoc());
  EXPECT_EQ(CallHost<op::ModelDocOf>(document.AsCosDoc()), document.AsDoc());
  EXPECT_EQ(CallHost<op::ModelCosDocOf>(document.AsDoc()), document.AsCosDoc());
  EXPECT_EQ(CallHost<op::ModelFileOf>(document.AsDoc()), document.AsFile());
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(DocumentModelTest, StringCopiesAreTheHostsAndMustBeReleased) {
  host::CosObj string = Get(TestDict(Open()), "Str");
  std::int32_t length = -1;
  char* copy = CallHost<op::CosStringCopy>(string, &length);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(copy, 4), std::string("ab\0c", 4));
  EXPECT_EQ(host_.LiveAllocationsFrom("Cos.57"), 1u);
  CallHost<op::SupportFree>(copy);
  EXPECT_EQ(host_.LiveAllocationsFrom("Cos.57"), 0u);

  // Into a buffer: at most its size is copied, the whole length reported.
  char buffer[3] = {'x', 'x', 'x'};
  length = -1;
  EXPECT_EQ(CallHost<op::CosStringCopyInto>(string, buffer, 2, &length), buffer);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(buffer, 3), "abx");
}

TEST_F(DocumentModelTest, PutsChangeTheDocumentsObjects) {
  DocumentModel::Document& document = Open();
  host::CosDoc cosDoc = document.AsCosDoc();
  host::CosObj test = TestDict(document);
  CallHost<op::CosDictPut>(test, Atom("Type"), CallHost<op::CosNewName>(cosDoc, 0, Atom("XObject")));
  CallHost<op::CosDictPut>(test, Atom("FormType"), CallHost<op::CosNewInteger>(cosDoc, 0, 1));
  host::CosObj matrix = CallHost<op::CosNewArray>(cosDoc, 0, 6);
  for (int i = 0; i < 6; ++i) {
    CallHost<op::CosArrayPut>(matrix, i, CallHost<op::CosNewFixed>(cosDoc, 0, i % 3 == 0 ? host::kFixedOne : 0));
  }
  CallHost<op::CosDictPut>(test, Atom("Matrix"), matrix);
  EXPECT_EQ(CallHost<op::CosDictHas>(test, Atom("Matrix")), 1);
  EXPECT_EQ(CallHost<op::CosDictHas>(test, Atom("Missing")), 0);

  QPDFObjectHandle written = document.Pdf().getRoot().getKey("/Test");
  EXPECT_EQ(written.getKey("/Type").getName(), "/XObject");
  EXPECT_EQ(written.getKey("/FormType").getIntValue(), 1);
  EXPECT_EQ(written.getKey("/Matrix").unparse(), "[ 1 0 0 1 0 0 ]");
  EXPECT_FALSE(written.getKey("/Matrix").isIndirect());
  // An indirect new object is one of the document's numbered objects.
  host::CosObj indirect = CallHost<op::CosNewInteger>(cosDoc, 1, 9);
  CallHost<op::CosDictPut>(test, Atom("Ref"), indirect);
  EXPECT_TRUE(written.getKey("/Ref").isIndirect());
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(DocumentModelTest, ArrayPutsPastTheEndExtendWithNulls) {
  DocumentModel::Document& document = Open();
  host::CosObj array = CallHost<op::CosNewArray>(document.AsCosDoc(), 0, 0);
  CallHost<op::CosArrayPut>(array, 2, CallHost<op::CosNewInteger>(document.AsCosDoc(), 0, 5));
  CallHost<op::CosArrayPut>(array, 0, CallHost<op::CosNewInteger>(document.AsCosDoc(), 0, 4));
  host::CosObj test = TestDict(document);
  CallHost<op::CosDictPut>(test, Atom("Grown"), array);
  EXPECT_EQ(document.Pdf().getRoot().getKey("/Test").getKey("/Grown").unparse(), "[ 4 null 5 ]");
}

TEST_F(DocumentModelTest, LookupsInTheNullObjectAnswerTheNullObject) {
  host::CosObj missing = Get(TestDict(Open()), "Missing");
  EXPECT_EQ(Type(Get(missing, "Resources")), host::kCosNull);
  EXPECT_EQ(Type(CallHost<op::CosNewNull>()), host::kCosNull);
  EXPECT_TRUE(host_.Problems().empty());
}

// Each misuse is recorded and raised into the linked-in plug-in.
TEST_F(DocumentModelTest, MisusesAreRecordedAndRaised) {
  DocumentModel::Document& document = Open();
  DocumentModel::Document& other = Open();
  host::CosObj test = TestDict(document);
  host::CosObj integer = Get(test, "Int");
  host::CosObj fromOther = TestDict(other);
  host::Annot widget = host_.Documents().WrapAnnot(document, document.Pdf().getRoot());
  host::CosObj widgetAsObject{widget.word0, widget.word1};
  const struct {
    const char* what;
    std::function<void()> call;
    const char* problem;
  } cases[] = {
      {"lookup in an integer", [&] { Get(integer, "K"); }, "Cos.21 with integer where a dictionary is needed"},
      {"length of a dictionary", [&] { CallHost<op::CosArrayLength>(test); }, "Cos.29 with dictionary where an array"},
      {"atom of a string", [&] { CallHost<op::CosNameAtom>(Get(test, "Str")); }, "Cos.19 with string where a name"},
      {"integer of a real", [&] { CallHost<op::CosInteger64>(Get(test, "Real")); }, "Cos.78 with real where an integer"},
      {"copy of a name", [&] { CallHost<op::CosStringCopy>(Get(test, "Name"), nullptr); }, "Cos.57 with name"},
      {"element past the end", [&] { CallHost<op::CosArrayGet>(Get(test, "Arr"), 3); }, "Cos.25 with index 3"},
      {"a key that is no atom", [&] { CallHost<op::CosDictGet>(test, 0x7777); }, "Cos.21 with a key that is no atom"},
      {"the null atom as key", [&] { CallHost<op::CosDictGet>(test, host::kNullAtom); }, "Cos.21 with a key that"},
      {"a made-up handle", [&] { Type(host::CosObj{12345, 1}); }, "Cos.2 with an unknown or stale object"},
      {"a widget as an object", [&] { Type(widgetAsObject); }, "Cos.2 with an unknown or stale object"},
      {"a value of another document",
       [&] { CallHost<op::CosDictPut>(test, Atom("X"), fromOther); }, "Cos.22 with a value of another document"},
      {"a document as a Cos document",
       [&] { CallHost<op::CosDocCatalog>(document.AsDoc()); }, "Cos.34 with a value that is no Cos document"},
      {"a Cos document as a document",
       [&] { CallHost<op::ModelFileOf>(document.AsCosDoc()); }, "PDModel.79 with a value that is no document"},
      {"the document of the null object",
       [&] { CallHost<op::CosObjDoc>(CallHost<op::CosNewNull>()); }, "Cos.5 with the null object"},
      {"a file that is no file", [&] { CallHost<op::FileSeek>(document.AsDoc(), 0); }, "AcroSupport.114 with a value"},
  };
  for (const auto& c : cases) {
    const std::size_t before = host_.Problems().size();
    EXPECT_THROW(c.call(), HostFailure) << c.what;
    ASSERT_EQ(host_.Problems().size(), before + 1) << c.what;
    EXPECT_NE(host_.Problems().back().find(c.problem), std::string::npos)
        << c.what << ": " << host_.Problems().back();
  }
}

TEST_F(DocumentModelTest, HandlesOfAClosedDocumentAreStale) {
  DocumentModel::Document& document = Open();
  host::CosObj test = TestDict(document);
  host_.Documents().Close(document);
  EXPECT_THROW(Type(test), HostFailure);
  EXPECT_THROW(CallHost<op::ModelFileOf>(document.AsDoc()), HostFailure);
  EXPECT_EQ(host_.Problems().size(), 2u);
}

TEST_F(DocumentModelTest, MisusesAreOnlyRecordedWhenThePlugInIsNotLinkedIn) {
  host_.Policy().raiseMisuse = false;
  host::CosObj test = TestDict(Open());
  EXPECT_EQ(Type(Get(Get(test, "Int"), "K")), host::kCosNull);
  EXPECT_EQ(host_.Problems().size(), 1u);
}

// qpdf reads objects lazily: an object that cannot be read is met inside an
// operation, and the host answers it as the null object.
TEST_F(DocumentModelTest, AnUnreadableObjectIsTheNullObject) {
  const std::string path = folder_.File("damaged.pdf");
  WritePdf(path, FillKinds);
  // Damage the /Test object's header in place: the cross-reference table
  // still points at it, and qpdf finds no object there.
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t reference = bytes.find("/Test ");
  ASSERT_NE(reference, std::string::npos);
  const std::string number = bytes.substr(reference + 6, bytes.find(' ', reference + 6) - reference - 6);
  const std::size_t header = bytes.find("\n" + number + " 0 obj");
  ASSERT_NE(header, std::string::npos);
  bytes.replace(header + 1 + number.size(), 6, " 0 xyz");
  std::ofstream(path, std::ios::binary) << bytes;

  DocumentModel::Document& document = host_.Documents().Open(path);
  host::CosObj catalog = CallHost<op::CosDocCatalog>(document.AsCosDoc());
  EXPECT_EQ(Type(Get(catalog, "Test")), host::kCosNull);
  EXPECT_EQ(Type(Get(catalog, "Pages")), host::kCosDict);
}

TEST_F(DocumentModelTest, ANonPdfIsAClearErrorWhenOpened) {
  const std::string path = folder_.File("not.pdf");
  std::ofstream(path) << "plain text, no PDF here\n";
  try {
    host_.Documents().Open(path);
    FAIL() << "a text file opened as a PDF";
  } catch (const hostsim::DocumentError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot read " + path + " as a PDF"), std::string::npos) << error.what();
  }
  EXPECT_THROW(host_.Documents().Open(folder_.File("missing.pdf")), hostsim::DocumentError);
}

// Opening reads the cross-reference data and the trailer, not the streams.
TEST_F(DocumentModelTest, OpeningADocumentDoesNotReadItsStreams) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    catalog.replaceKey("/Bulk", pdf.newStream(std::string(16 << 20, 'x')));
  });
  host::CosObj catalog = CallHost<op::CosDocCatalog>(document.AsCosDoc());
  EXPECT_EQ(Type(Get(catalog, "Bulk")), hostsim::kCosStream);
  EXPECT_LT(document.QpdfBytesRead(), 64u * 1024u) << "qpdf read stream data nobody asked for";
}

class FileReadTest : public DocumentModelTest {
 protected:
  std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FileReadTest, ReadsDeliverTheFileFromThePositionSet) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    std::string bulk(3 << 20, '\0');
    for (std::size_t i = 0; i < bulk.size(); ++i) bulk[i] = static_cast<char>(i * 7 + 3);
    catalog.replaceKey("/Bulk", pdf.newStream(bulk));
  });
  const std::string bytes = FileBytes(document.path);
  host::File file = CallHost<op::ModelFileOf>(document.AsDoc());
  CallHost<op::FilePrepareRead>(file);

  // The checker's way: 4096 bytes at a time from an offset, hashed as they
  // come; and reads that end past the reader's buffer, or span several.
  const std::int64_t start = 1000;
  const std::int64_t length = static_cast<std::int64_t>(bytes.size()) - 1000 - 17;
  unsigned char expected[32];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()) + start, static_cast<std::size_t>(length), expected);
  for (const std::int32_t size : {4096, 5000, 200000}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(CallHost<op::FileSeek>(file, start), 0);
    SHA256_CTX context;
    SHA256_Init(&context);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    std::int64_t remaining = length;
    std::uint64_t reads = 0;
    const std::uint64_t systemReadsBefore = document.file->SystemReads();
    while (remaining > 0) {
      ++reads;
      const std::int32_t got = CallHost<op::FileRead>(
          file, buffer.data(), static_cast<std::int32_t>(std::min<std::int64_t>(remaining, size)));
      ASSERT_GT(got, 0);
      SHA256_Update(&context, buffer.data(), static_cast<std::size_t>(got));
      remaining -= got;
    }
    unsigned char got[32];
    SHA256_Final(got, &context);
    EXPECT_EQ(0, std::memcmp(got, expected, 32));
    if (size == 4096) {
      EXPECT_LE(document.file->SystemReads() - systemReadsBefore, reads / 8) << "4096-byte reads each went to the file";
    }
  }

  // Past the end and before the start, reads deliver nothing.
  std::vector<char> buffer(4096);
  EXPECT_EQ(CallHost<op::FileSeek>(file, static_cast<std::int64_t>(bytes.size()) + 10), 0);
  EXPECT_EQ(CallHost<op::FileRead>(file, buffer.data(), 4096), 0);
  EXPECT_EQ(CallHost<op::FileSeek>(file, -1), -1);
  EXPECT_EQ(CallHost<op::FileRead>(file, buffer.data(), 4096), 0);
  EXPECT_TRUE(host_.Problems().empty());
}

TEST_F(FileReadTest, AReadBeforeTheFileWasPreparedIsReported) {
  DocumentModel::Document& document = Open();
  host::File file = CallHost<op::ModelFileOf>(document.AsDoc());
  char buffer[16];
  EXPECT_EQ(CallHost<op::FileRead>(file, buffer, 16), 16);
  ASSERT_EQ(host_.Problems().size(), 1u);
  EXPECT_EQ(host_.Problems()[0], "AcroSupport.34 before AcroSupport.33 was called on the file");
}

TEST_F(DocumentModelTest, WidgetRectangleRotationAndThePageOnView) {
  DocumentModel::Document& document = Open([](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.getKey("/Parent").replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));  // inherited
    QPDFObjectHandle widget = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig1) /Rect [110 20 10 60.5] >>"));
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({widget}));
    catalog.replaceKey("/Field", widget);
  });
  host::CosObj field = Get(CallHost<op::CosDocCatalog>(document.AsCosDoc()), "Field");
  host::Annot widget = CallHost<op::ModelWidgetFromField>(field);
  host::Rect rect{};
  CallHost<op::ModelWidgetRect>(widget, &rect);
  EXPECT_EQ(rect.left, 10 * host::kFixedOne);
  EXPECT_EQ(rect.top, 60 * host::kFixedOne + host::kFixedOne / 2);
  EXPECT_EQ(rect.right, 110 * host::kFixedOne);
  EXPECT_EQ(rect.bottom, 20 * host::kFixedOne);

  host::Page page = CallHost<op::ViewPageOf>(CallHost<op::ViewPageViewOf>(CallHost<op::ViewOfDoc>(document.AsDoc())));
  EXPECT_EQ(CallHost<op::ModelPageRotation>(page), 90);
  EXPECT_THROW(CallHost<op::ModelWidgetRect>(host::Annot{field.word0, field.word1}, &rect), HostFailure);
  document.pageOnView = 3;
  EXPECT_EQ(CallHost<op::ViewPageOf>(document.AsPageView()), nullptr);
  EXPECT_EQ(host_.Problems().back(), "AcroView.109: the page on view, 4, is not a page of the document");
}

}  // namespace
}  // namespace vl::testing
