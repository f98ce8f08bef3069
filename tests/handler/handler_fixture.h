// A plug-in loaded through its real entry points, with its registered
// handler record at hand, and small documents written with qpdf.
#pragma once

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

#include "hostsim/document_model.h"
#include "tests/hostsim/test_documents.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {

class HandlerTest : public PlugInTest {
 protected:
  explicit HandlerTest(hostsim::HostPolicy policy = hostsim::HostPolicy::Current()) : PlugInTest(std::move(policy)) {}

  void SetUp() override {
    LoadFully();
    ASSERT_NE(host_.Handler(), nullptr);
  }

  const host::SignatureHandlerRecord& Record() const { return *host_.Handler(); }

  // The host's calls since the last ClearCalls, each cut to "Table.selector".
  std::vector<std::string> Selectors(bool withAtoms = false) const {
    std::vector<std::string> selectors;
    for (const std::string& call : host_.Calls()) {
      std::string selector = call.substr(0, call.find(' '));
      if (!withAtoms && selector == "Core.5") continue;
      selectors.push_back(selector);
    }
    return selectors;
  }
};

// A document with the signature field "Signature1" on its first page, whose
// widget has the rectangle left 10, top 60, right 110, bottom 20; one page
// per entry of `rotations`, each rotated by that many degrees.
inline void WriteSignatureFieldPdf(const std::string& path, const std::vector<int>& rotations = {0}) {
  WritePdf(path, [&](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle widget = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [10 20 110 60] /F 4 >>"));
    widget.replaceKey("/P", page);
    // A grey outline of the widget's rectangle, so that a render shows where it is.
    page.replaceKey("/Contents", pdf.newStream("0.75 G 0.5 w 9.5 19.5 101 41 re S"));
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({widget}));
    for (std::size_t i = 1; i < rotations.size(); ++i) {
      pdf.addPage(pdf.makeIndirectObject(
                      QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] /Resources << >> >>")),
                  false);
    }
    auto all = pdf.getAllPages();
    for (std::size_t i = 0; i < rotations.size(); ++i) {
      if (rotations[i] != 0) all[i].replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotations[i]));
    }
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", QPDFObjectHandle::newArray({widget}));
    form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
    catalog.replaceKey("/AcroForm", form);
  });
}

}  // namespace vl::testing
