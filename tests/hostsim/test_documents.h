// Small PDFs for the simulator's own tests, written with qpdf into a
// temporary folder that goes away with the test.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <functional>
#include <string>

#include "tests/temporary_folder.h"

namespace vl::testing {

// A one-page PDF whose catalog the caller fills before it is written, with
// streams left uncompressed so that tests can find bytes in the file.
inline void WritePdf(const std::string& path, const std::function<void(QPDF&, QPDFObjectHandle catalog)>& fill) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Page /MediaBox [0 0 200 200] /Resources << >> >>"));
  page.replaceKey("/Contents", pdf.newStream("0 0 1 rg 10 10 50 50 re f"));
  pdf.addPage(page, false);
  fill(pdf, pdf.getRoot());
  QPDFWriter writer(pdf, path.c_str());
  writer.setStaticID(true);
  writer.setCompressStreams(false);
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.write();
}

}  // namespace vl::testing
