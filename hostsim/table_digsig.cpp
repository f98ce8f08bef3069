// The host's "DigSigHFT" table: the signature appearance functions. As a
// host would, they build real form XObjects in the document: selector 33 a
// text layer that draws the given text in its bounding box, selector 42 the
// layered appearance that draws each non-null layer with its matrix. The
// layered appearance is left without "Type", "Subtype" and "FormType",
// which the handler completes. Both check the records they are handed
// field by field, and selector 42 checks that the widget records of Forms
// selectors 38 and 40 come back unchanged, each in its own field.
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

constexpr int kAppearanceLayers = 4;
constexpr int kTextLayerIndex = 1;
constexpr int kMaxLayers = 16;
constexpr double kFontWidthPerCharacter = 0.56;  // Helvetica, a little above its average advance

DocumentModel& Docs() { return Sim().Documents(); }

bool IsNull(host::CosObj object) { return DocumentModel::IsNullHandle(object); }

std::string Number(double value) {
  std::ostringstream out;
  out.precision(6);
  out << std::fixed << value;
  std::string text = out.str();
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

double FromFixed(host::Fixed value) { return value / 65536.0; }

// A PDF literal string of the text's bytes.
std::string LiteralString(const std::string& text) {
  std::string out = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

std::string BoundingBox(double width, double height) {
  return "[0 0 " + Number(width) + " " + Number(height) + "]";
}

// The widget's width and height as PDModel selector 17 gives them.
bool WidgetSize(host::Annot widget, host::Fixed* width, host::Fixed* height) {
  auto resolved = Docs().ResolveAnnot(widget);
  if (!resolved) return false;
  QPDFObjectHandle box = resolved->object.getKey("/Rect");
  if (!box.isRectangle()) return false;
  const auto r = box.getArrayAsRectangle();
  auto fixed = [](double v) { return static_cast<host::Fixed>(std::lround(v * 65536.0)); };
  *width = static_cast<host::Fixed>(static_cast<std::uint32_t>(fixed(std::max(r.llx, r.urx))) -
                                    static_cast<std::uint32_t>(fixed(std::min(r.llx, r.urx))));
  *height = static_cast<host::Fixed>(static_cast<std::uint32_t>(fixed(std::max(r.lly, r.ury))) -
                                     static_cast<std::uint32_t>(fixed(std::min(r.lly, r.ury))));
  return true;
}

std::int16_t RotationOnView(DocumentModel::Document& document) {
  auto pages = document.Pdf().getAllPages();
  if (document.pageOnView < 0 || static_cast<std::size_t>(document.pageOnView) >= pages.size()) return 0;
  QPDFPageObjectHelper page(pages[static_cast<std::size_t>(document.pageOnView)]);
  QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
  return rotate.isInteger() ? static_cast<std::int16_t>(rotate.getIntValue()) : 0;
}

// ------------------------------------------------------------ selector 33

host::CosObj VL_HOSTCALL SimDigSigTextLayer(host::CosDoc cosDoc, const host::TextLayerRecord* record,
                                            const host::Rect* bounds, std::uint32_t word12, std::uint32_t word16,
                                            host::CosObj field) {
  Sim().Log("DigSigHFT.33 " + Hex(word12) + " " + Hex(word16));
  DocumentModel::Document* document = Docs().FindCosDoc(cosDoc);
  if (document == nullptr) {
    Sim().Misuse("DigSigHFT.33 with a value that is no Cos document");
    return host::CosObj{0, 0};
  }
  if (record == nullptr || bounds == nullptr) {
    Sim().Misuse("DigSigHFT.33 without a text record or a bounding box");
    return host::CosObj{0, 0};
  }
  const HostSimulator::TextEntry* text = Sim().FindText(record->text);
  if (text == nullptr) {
    Sim().Misuse("DigSigHFT.33 with a text record whose text is no host text");
    return host::CosObj{0, 0};
  }
  if (record->zero != 0 || record->one != host::kFixedOne) {
    Sim().Problem("DigSigHFT.33 with a text record that is not 0, 1.0, text");
  }
  auto fieldObject = Docs().Resolve(field);
  if (!fieldObject || fieldObject->document != document || !fieldObject->object.isDictionary()) {
    Sim().Misuse("DigSigHFT.33 with a field that is no dictionary of the document");
    return host::CosObj{0, 0};
  }
  if (const auto& request = Sim().Appearances().request;
      request && (request->word12 != word12 || request->word16 != word16 || request->field.word0 != field.word0 ||
                  request->field.word1 != field.word1)) {
    Sim().Problem("DigSigHFT.33 without the request's words at positions 12 to 24");
  }
  if (bounds->left != 0 || bounds->bottom != 0 || bounds->top <= 0 || bounds->right <= 0) {
    Sim().Problem("DigSigHFT.33 with a bounding box that is not 0, height, width, 0");
  }

  const double width = std::max(FromFixed(bounds->right - bounds->left), 1.0);
  const double height = std::max(FromFixed(bounds->top - bounds->bottom), 1.0);
  const double margin = std::min(2.0, width / 10);
  const std::size_t characters = std::max<std::size_t>(text->bytes.size(), 1);
  const double fitting = (width - 2 * margin) / (kFontWidthPerCharacter * static_cast<double>(characters));
  const double size = std::max(std::min(height * 0.7, fitting), 0.5);
  const double baseline = (height - size * 0.7) / 2;
  const std::string content = "q\nBT\n/F1 " + Number(size) + " Tf\n" + Number(margin) + " " + Number(baseline) +
                              " Td\n" + LiteralString(text->bytes) + " Tj\nET\nQ\n";

  QPDF& pdf = document->Pdf();
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  dict.replaceKey("/BBox", QPDFObjectHandle::parse(BoundingBox(width, height)));
  dict.replaceKey("/Resources", QPDFObjectHandle::parse(
                                    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                    "/Encoding /WinAnsiEncoding >> >> >>"));
  const host::CosObj layer = Docs().Wrap(*document, pdf.makeIndirectObject(stream));
  Sim().Appearances().textLayers.push_back({layer, text->bytes, *bounds});
  return layer;
}

// ------------------------------------------------------------ selector 42

bool IsIdentity(const host::Fixed (&matrix)[6]) {
  return matrix[0] == host::kFixedOne && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == host::kFixedOne &&
         matrix[4] == 0 && matrix[5] == 0;
}

// A widget record handed back: record `argument` of those Forms selector
// `selector` filled, unchanged. Answers its widget.
std::optional<host::Annot> CheckWidgetRecord(const void* address, std::uint32_t selector, int argument,
                                             const char* which) {
  const SignatureAppearances::FilledRecord* record = Sim().Appearances().FindRecord(address);
  if (record == nullptr || record->selector != selector) {
    Sim().Problem(std::string("DigSigHFT.42: the ") + which + " is not a record Forms." + std::to_string(selector) +
                  " filled");
    return std::nullopt;
  }
  if (record->argument != argument) {
    Sim().Problem(std::string("DigSigHFT.42: the ") + which + " is record " + std::to_string(record->argument) +
                  " of Forms." + std::to_string(selector) + ", not record " + std::to_string(argument));
  }
  if (std::memcmp(address, record->pattern.data(), record->pattern.size()) != 0) {
    Sim().Problem(std::string("DigSigHFT.42: the ") + which + " came back changed");
  }
  return record->widget;
}

bool SameAnnot(host::Annot a, host::Annot b) { return a.word0 == b.word0 && a.word1 == b.word1; }

// Checks every field of the appearance record; answers the document.
DocumentModel::Document* CheckAppearanceRecord(const host::AppearanceRecord& record) {
  DocumentModel::Document* document = Docs().FindCosDoc(record.document);
  if (document == nullptr) {
    Sim().Misuse("DigSigHFT.42 with a value that is no Cos document");
    return nullptr;
  }
  if (record.layerCount < 0 || record.layerCount > kMaxLayers || record.layers == nullptr ||
      record.matrices == nullptr) {
    Sim().Misuse("DigSigHFT.42 with no layers, or " + std::to_string(record.layerCount) + " of them");
    return nullptr;
  }
  if (record.layerCount != kAppearanceLayers) {
    Sim().Problem("DigSigHFT.42 with " + std::to_string(record.layerCount) + " layers, not 4");
  }
  for (std::int32_t i = 0; i < record.layerCount; ++i) {
    const host::CosObj layer = record.layers[i];
    const bool textLayer = Sim().Appearances().FindTextLayer(layer) != nullptr;
    if (i == kTextLayerIndex ? !textLayer : !IsNull(layer)) {
      Sim().Problem("DigSigHFT.42: layer " + std::to_string(i) + " is not " +
                    (i == kTextLayerIndex ? "the text layer of DigSigHFT.33" : "the null object"));
    }
    if (!IsIdentity(record.matrices[i])) {
      Sim().Problem("DigSigHFT.42: matrix " + std::to_string(i) + " is not the identity");
    }
  }
  if (record.zero != 0 || record.zeroHalf != 0) Sim().Problem("DigSigHFT.42: fields 4 and 11 are not 0");
  if (record.scale == nullptr || record.scale[0] != 0 || record.scale[1] != host::kFixedOne) {
    Sim().Problem("DigSigHFT.42: field 12 is not a record of 0 and 1.0");
  }

  const auto second = CheckWidgetRecord(record.widgetRecord32, 38, 1, "32-byte widget record");
  const auto firstA = CheckWidgetRecord(record.widgetRecord20a, 40, 1, "first 20-byte widget record");
  const auto firstB = CheckWidgetRecord(record.widgetRecord20b, 40, 2, "second 20-byte widget record");
  if (second && firstA && firstB) {
    if (!SameAnnot(*second, *firstA) || !SameAnnot(*second, *firstB)) {
      Sim().Problem("DigSigHFT.42: the widget records belong to different widgets");
    }
    host::Fixed width = 0, height = 0;
    if (WidgetSize(*second, &width, &height) && (record.width != width || record.height != height)) {
      Sim().Problem("DigSigHFT.42: width and height are not the widget's (" + Number(FromFixed(record.width)) +
                    " by " + Number(FromFixed(record.height)) + " for " + Number(FromFixed(width)) + " by " +
                    Number(FromFixed(height)) + ")");
    }
  }
  const std::int16_t rotation = RotationOnView(*document);
  if (record.rotation != rotation) {
    Sim().Problem("DigSigHFT.42: rotation " + std::to_string(record.rotation) + " is not the page's, " +
                  std::to_string(rotation));
  }
  return document;
}

host::CosObj VL_HOSTCALL SimDigSigAppearance(const host::AppearanceRecord* record) {
  Sim().Log("DigSigHFT.42");
  if (record == nullptr) {
    Sim().Misuse("DigSigHFT.42 without an appearance record");
    return host::CosObj{0, 0};
  }
  DocumentModel::Document* document = CheckAppearanceRecord(*record);
  if (document != nullptr) {
    SignatureAppearances::AppearanceSeen seen{*record, {}, {}, {}};
    for (std::int32_t i = 0; i < record->layerCount; ++i) {
      seen.layers.push_back(record->layers[i]);
      std::array<host::Fixed, 6> matrix;
      std::copy(std::begin(record->matrices[i]), std::end(record->matrices[i]), matrix.begin());
      seen.matrices.push_back(matrix);
    }
    if (record->scale != nullptr) seen.scale = {record->scale[0], record->scale[1]};
    Sim().Appearances().appearanceRecords.push_back(std::move(seen));
  }
  if (document == nullptr || Sim().Appearances().answerNullAppearance) return host::CosObj{0, 0};

  QPDF& pdf = document->Pdf();
  QPDFObjectHandle layers = QPDFObjectHandle::newDictionary();
  std::string content;
  for (std::int32_t i = 0; i < record->layerCount; ++i) {
    if (IsNull(record->layers[i])) continue;
    auto layer = Docs().Resolve(record->layers[i]);
    if (!layer || layer->document != document || !layer->object.isStream()) {
      Sim().Misuse("DigSigHFT.42: layer " + std::to_string(i) + " is no stream of the document");
      return host::CosObj{0, 0};
    }
    const std::string name = "/L" + std::to_string(i);
    layers.replaceKey(name, layer->object);
    content += "q\n";
    for (host::Fixed value : record->matrices[i]) content += Number(FromFixed(value)) + " ";
    content += "cm\n" + name + " Do\nQ\n";
  }
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/BBox", QPDFObjectHandle::parse(BoundingBox(FromFixed(record->width), FromFixed(record->height))));
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", layers);
  dict.replaceKey("/Resources", resources);
  if (const auto& matrix = Sim().Appearances().appearanceMatrix) {
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (double value : *matrix) array.appendItem(QPDFObjectHandle::newReal(value, 5, true));
    dict.replaceKey("/Matrix", array);
  }
  const host::CosObj appearance = Docs().Wrap(*document, pdf.makeIndirectObject(stream));
  Sim().Appearances().appearancesMade.push_back(appearance);
  return appearance;
}

}  // namespace

void InstallDigSigTable(TableEntries& entries) {
  InstallDocumentOperation<host::op::DigSigTextLayer, &SimDigSigTextLayer>(entries);
  InstallDocumentOperation<host::op::DigSigAppearance, &SimDigSigAppearance>(entries);
}

}  // namespace vl::hostsim
