// The host's "PDModel" table: documents and their Cos documents and files,
// widgets and their rectangles, and page rotation.
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>

#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

DocumentModel& Docs() { return Sim().Documents(); }

DocumentModel::Document* DocumentOf(const char* op, host::Doc value) {
  DocumentModel::Document* document = Docs().FindDoc(value);
  if (document == nullptr) Sim().Misuse(std::string(op) + " with a value that is no document");
  return document;
}

host::Fixed ToFixed(double value) {
  const double scaled = std::round(value * 65536.0);
  if (scaled > 2147483647.0) return 0x7fffffff;
  if (scaled < -2147483648.0) return static_cast<host::Fixed>(0x80000000u);
  return static_cast<host::Fixed>(scaled);
}

void VL_HOSTCALL SimModelWidgetRect(host::Annot widget, host::Rect* rect) {
  Sim().Log("PDModel.17");
  auto resolved = Docs().ResolveAnnot(widget);
  if (!resolved) {
    Sim().Misuse("PDModel.17 with a value that is no widget");
    return;
  }
  if (rect == nullptr) {
    Sim().Misuse("PDModel.17 with no rectangle to fill");
    return;
  }
  QPDFObjectHandle box = resolved->object.getKey("/Rect");
  if (!box.isRectangle()) {
    Sim().Problem("PDModel.17: the widget has no rectangle");
    *rect = host::Rect{0, 0, 0, 0};
    return;
  }
  // The host's order: left, top, right, bottom, of the normalised rectangle.
  const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
  rect->left = ToFixed(std::min(r.llx, r.urx));
  rect->top = ToFixed(std::max(r.lly, r.ury));
  rect->right = ToFixed(std::max(r.llx, r.urx));
  rect->bottom = ToFixed(std::min(r.lly, r.ury));
}

host::Annot VL_HOSTCALL SimModelWidgetFromField(host::CosObj field) {
  Sim().Log("PDModel.27");
  auto resolved = Docs().Resolve(field);
  if (!resolved || resolved->document == nullptr || !resolved->object.isDictionary()) {
    Sim().Misuse("PDModel.27 with a value that is no field dictionary");
    return host::Annot{0, 0};
  }
  // A field and its only widget are often one dictionary; else the first kid widget.
  QPDFObjectHandle widget = WidgetOf(resolved->object);
  if (widget.isNull()) {
    Sim().Misuse("PDModel.27 with a field that has no widget");
    return host::Annot{0, 0};
  }
  return Docs().WrapAnnot(*resolved->document, widget);
}

host::CosDoc VL_HOSTCALL SimModelCosDocOf(host::Doc document) {
  Sim().Log("PDModel.78");
  DocumentModel::Document* found = DocumentOf("PDModel.78", document);
  return found == nullptr ? nullptr : found->AsCosDoc();
}

host::File VL_HOSTCALL SimModelFileOf(host::Doc document) {
  Sim().Log("PDModel.79");
  DocumentModel::Document* found = DocumentOf("PDModel.79", document);
  return found == nullptr ? nullptr : found->AsFile();
}

std::int16_t VL_HOSTCALL SimModelPageRotation(host::Page page) {
  Sim().Log("PDModel.142");
  int index = 0;
  DocumentModel::Document* document = Docs().FindPage(page, &index);
  if (document == nullptr) {
    Sim().Misuse("PDModel.142 with a value that is no page");
    return 0;
  }
  const auto pages = document->Pdf().getAllPages();
  QPDFPageObjectHelper helper(pages.at(static_cast<std::size_t>(index)));
  QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
  return rotate.isInteger() ? static_cast<std::int16_t>(rotate.getIntValue()) : 0;
}

host::Doc VL_HOSTCALL SimModelDocOf(host::CosDoc cosDoc) {
  Sim().Log("PDModel.310");
  DocumentModel::Document* found = Docs().FindCosDoc(cosDoc);
  if (found == nullptr) {
    Sim().Misuse("PDModel.310 with a value that is no Cos document");
    return nullptr;
  }
  return found->AsDoc();
}

}  // namespace

void InstallPDModelTable(TableEntries& entries) {
  InstallDocumentOperation<host::op::ModelWidgetRect, &SimModelWidgetRect>(entries);
  InstallDocumentOperation<host::op::ModelWidgetFromField, &SimModelWidgetFromField>(entries);
  InstallDocumentOperation<host::op::ModelCosDocOf, &SimModelCosDocOf>(entries);
  InstallDocumentOperation<host::op::ModelFileOf, &SimModelFileOf>(entries);
  InstallDocumentOperation<host::op::ModelPageRotation, &SimModelPageRotation>(entries);
  InstallDocumentOperation<host::op::ModelDocOf, &SimModelDocOf>(entries);
}

}  // namespace vl::hostsim
