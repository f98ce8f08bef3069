// The handler's appearance, property, certificate and signature-value
// callbacks in the real VLHandler.api, called across the DLL boundary as
// the host calls them: what comes back must equal what this program's own
// copy of the plug-in's code holds, byte for byte.
#include <gtest/gtest.h>

#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <string>

#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"
#include "hostsim/plugin_module.h"
#include "hostsim/plugin_session.h"
#include "hostsim/properties_report.h"
#include "plugin/appearance_names.h"
#include "plugin/appearance_templates.h"
#include "plugin/built_in_signer_certificate.h"
#include "tests/hostsim/test_documents.h"
#include "tests/wine/loaded_plugin.h"
#include "tests/wine/plugin_file_main.h"

namespace vl::testing {
namespace {

namespace hf = host::handler;

class HandlerDllTest : public ::testing::Test {
 protected:
  void Load(const char* language) {
    std::string error;
    module_ = hostsim::PlugInModule::Open(gPlugInPath, error);
    ASSERT_TRUE(module_) << error;
    ASSERT_TRUE(plugin_.Start(*module_, language));
    ASSERT_NE(plugin_.host->Handler(), nullptr);
  }
  void TearDown() override {
    plugin_.Stop();
    EXPECT_EQ(plugin_.FirstProblem(), "");
    plugin_.session.reset();
    plugin_.host.reset();
    module_.reset();
  }
  const host::SignatureHandlerRecord& Record() const { return *plugin_.host->Handler(); }

  std::unique_ptr<hostsim::PlugInModule> module_;
  LoadedPlugIn plugin_;
};

struct Expected {
  const char* name;
  const char* english;
  const char* korean;
  const host::Rect* bounds;
};

const Expected kExpected[] = {
    {kValidAppearanceName, english::VLValid, korean::VLValid, &kValidAppearanceBounds},
    {kUnknownAppearanceName, VLUnknown, VLUnknown, &kUnknownAppearanceBounds},
    {kInvalidAppearanceName, english::VLInvalid, korean::VLInvalid, &kInvalidAppearanceBounds},
    {kExpiredAppearanceName, english::VLExpired, korean::VLExpired, &kExpiredAppearanceBounds},
};

TEST_F(HandlerDllTest, TemplatesCrossTheBoundaryByteForByteInBothLanguages) {
  for (const char* language : {"ENU", "KOR"}) {
    SCOPED_TRACE(language);
    Load(language);
    for (const Expected& e : kExpected) {
      SCOPED_TRACE(e.name);
      const char* text = nullptr;
      const host::Rect* bounds = nullptr;
      plugin_.host->Invoke<hf::GetAppearanceTemplateFn>(Record().getAppearanceTemplate, plugin_.host->AtomFor(e.name), &text,
                                                 &bounds);
      ASSERT_NE(text, nullptr);
      ASSERT_NE(bounds, nullptr);
      const char* native = std::strcmp(language, "KOR") == 0 ? e.korean : e.english;
      EXPECT_EQ(std::strlen(text), std::strlen(native));
      EXPECT_EQ(std::memcmp(text, native, std::strlen(native) + 1), 0);
      EXPECT_EQ(std::memcmp(bounds, e.bounds, sizeof(host::Rect)), 0);
    }
    TearDown();
  }
}

TEST_F(HandlerDllTest, StateNamesComeFromTheResultContainer) {
  Load("ENU");
  host::Container results = plugin_.host->Containers().Make();
  for (auto [key, value] : {std::pair<const char*, int>{"digest", 7}, {"expired", 7}}) {
    hostsim::ContainerPut put;
    put.key = key;
    put.integer = value;
    plugin_.host->Containers().Put(results, put);
  }
  auto name = [&](std::int32_t layer) {
    return plugin_.host->AtomName(plugin_.host->Invoke<hf::GetAppearanceStateNameFn>(Record().getAppearanceStateName, results, layer));
  };
  EXPECT_EQ(name(1), "Veltrum Signature Expired");
  EXPECT_EQ(name(3), "(no atom)");
}

TEST_F(HandlerDllTest, CertificateAndSignatureValueReachTheHostIntact) {
  Load("ENU");
  host::CertificateTypeRecord typeRecord{};
  typeRecord.typeContainer = plugin_.host->Containers().Make();
  host::SignerCertificateRequest request{};
  request.certificates = plugin_.host->Containers().Make();
  request.typeRecord = &typeRecord;
  ASSERT_EQ(plugin_.host->Invoke<hf::PutSignerCertificateFn>(Record().putSignerCertificate, nullptr, &request), 1);
  const hostsim::ContainerPut* certificate = plugin_.host->Containers().Find(request.certificates, "0");
  ASSERT_NE(certificate, nullptr);
  ASSERT_EQ(certificate->bytes.size(), kBuiltInSignerCertificateSize);
  EXPECT_EQ(std::memcmp(certificate->bytes.data(), kBuiltInSignerCertificate, kBuiltInSignerCertificateSize), 0);
  const unsigned char* cursor = certificate->bytes.data();
  X509* parsed = d2i_X509(nullptr, &cursor, static_cast<long>(certificate->bytes.size()));
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(X509_verify(parsed, X509_get0_pubkey(parsed)), 1);
  X509_free(parsed);
  const hostsim::ContainerPut* type = plugin_.host->Containers().Find(typeRecord.typeContainer, "type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(std::string(type->bytes.begin(), type->bytes.end()), "Velt");

  std::uint8_t digest[20];
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(0xc0 + i);
  host::SignatureValueRequest value{};
  value.format = 1;
  value.digestMethod = 2;
  value.digest = digest;
  value.make = 1;
  ASSERT_EQ(plugin_.host->Invoke<hf::MakeSignatureValueFn>(Record().makeSignatureValue, nullptr, &value), 1);
  EXPECT_EQ(value.recordSize, 139);
  ASSERT_NE(value.record, nullptr);
  std::uint8_t expected[139] = {0x04, 0x81, 0x80};
  std::memcpy(expected + 3, digest, 20);
  EXPECT_EQ(std::memcmp(value.record, expected, sizeof expected), 0);
  plugin_.host->Free(value.record);
}

TEST_F(HandlerDllTest, PropertiesAndTheLastErrorAcrossTheBoundary) {
  Load("ENU");
  plugin_.host->Appearances().stored = {"Office stamp", "Blue ink"};
  const auto answers = hostsim::AskProperties(*plugin_.host, hostsim::PropertyCallbacks::Of(*plugin_.host, Record()));
  auto answer = [&](const std::string& callback, const std::string& key, const std::string& argument) {
    std::string found = "(not asked)";
    for (const auto& a : answers) {
      if (a.callback == callback && a.key == key && a.argument == argument) found = a.answer;
    }
    return found;
  };
  EXPECT_EQ(answer("bool", "signPKCS1", "default 0"), "1");
  EXPECT_EQ(answer("bool", "signPKCS7", "default 1"), "0");
  EXPECT_EQ(answer("atom", "PubSecHandlerName", ""), "\"TVRL:Veltrum\"");
  EXPECT_EQ(answer("int", "appearances", "default -1"), "2");
  EXPECT_EQ(answer("text", "appearances", "index 1"), "\"Blue ink\"");
  EXPECT_EQ(answer("text", "exception", "index -1"), "\"A parameter had an incorrect value. \"");
  EXPECT_EQ(plugin_.host->Appearances().ListsLeftOpen(), 0u);
}

TEST_F(HandlerDllTest, AppearanceXObjectOverARealDocument) {
  Load("ENU");
  TemporaryFolder folder;
  const std::string path = folder.File("field.pdf");
  WritePdf(path, [](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
    QPDFObjectHandle widget = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [10 20 110 60] >>"));
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({widget}));
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::newDictionary());
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({widget}));
  });
  hostsim::DocumentModel::Document& document = plugin_.host->Documents().Open(path);
  host::AppearanceRequest request{};
  request.document = document.AsDoc();
  request.field = plugin_.host->Documents().Wrap(
      document, document.Pdf().getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0));
  host::CosObj result{};
  ASSERT_EQ(plugin_.host->Invoke<hf::CreateAppearanceXObjectFn>(Record().createAppearanceXObject, nullptr, &result, &request),
            1);
  auto resolved = plugin_.host->Documents().Resolve(result);
  ASSERT_TRUE(resolved && resolved->object.isStream());
  QPDFObjectHandle dict = resolved->object.getDict();
  EXPECT_TRUE(dict.getKey("/Subtype").isNameAndEquals("/Form"));
  EXPECT_EQ(dict.getKey("/FormType").getIntValue(), 1);
  EXPECT_EQ(dict.getKey("/Matrix").unparse(), "[ 1 0 0 1 0 0 ]");
  ASSERT_EQ(plugin_.host->Appearances().textLayers.size(), 1u);
  EXPECT_EQ(plugin_.host->Appearances().textLayers[0].bounds.top, 100 * 65536);  // quarter turn: swapped
  EXPECT_EQ(plugin_.host->Appearances().appearanceRecords.at(0).record.rotation, 90);
}

}  // namespace
}  // namespace vl::testing

int main(int argc, char** argv) {
  return vl::testing::RunPlugInFileTests(argc, argv, vl::testing::PlugInFileArguments::kPlugIn);
}
