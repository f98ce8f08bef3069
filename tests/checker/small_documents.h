// Small signature documents written with qpdf for the checker's structural
// tests: signature fields with the layered appearance the checker switches,
// and signature dictionaries that are judged without a real signature (an
// empty "ByteRange" and a "Contents" that is no CMS: against the empty
// message digest of a process that read no contents, the verdict is invalid).
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace vl::testing {

// A form stream.
inline QPDFObjectHandle FormStream(QPDF& pdf, const std::string& dictionary = "<< >>") {
  QPDFObjectHandle stream = pdf.newStream("% layer");
  QPDFObjectHandle entries = QPDFObjectHandle::parse(dictionary);
  for (const std::string& key : entries.getKeys()) stream.getDict().replaceKey(key, entries.getKey(key));
  return stream;
}

// "AP" > "N" > "Resources" > "XObject" > "FRM" > "Resources" > "XObject"
// with "n0", "n2" and the prepared layers "n5" /V, "n6" /I and "n7" /E.
inline QPDFObjectHandle LayeredAppearance(QPDF& pdf) {
  QPDFObjectHandle layers = QPDFObjectHandle::newDictionary();
  layers.replaceKey("/n0", FormStream(pdf));
  layers.replaceKey("/n2", FormStream(pdf));
  layers.replaceKey("/n5", FormStream(pdf, "<< /Tp /V >>"));
  layers.replaceKey("/n6", FormStream(pdf, "<< /Tp /I >>"));
  layers.replaceKey("/n7", FormStream(pdf, "<< /Tp /E >>"));
  QPDFObjectHandle frame = FormStream(pdf);
  QPDFObjectHandle frameResources = QPDFObjectHandle::newDictionary();
  frameResources.replaceKey("/XObject", layers);
  frame.getDict().replaceKey("/Resources", frameResources);
  QPDFObjectHandle normal = FormStream(pdf);
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  xobjects.replaceKey("/FRM", frame);
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  normal.getDict().replaceKey("/Resources", resources);
  QPDFObjectHandle appearance = QPDFObjectHandle::newDictionary();
  appearance.replaceKey("/N", normal);
  return appearance;
}

// A signature dictionary that is judged invalid, whose "Reason" is `reason`.
inline QPDFObjectHandle JudgedSignature(const std::string& reason) {
  QPDFObjectHandle signature = QPDFObjectHandle::parse(
      "<< /Type /Sig /Filter /TVRL:Veltrum /SubFilter /adbe.pkcs7.detached /ByteRange [] /Contents <3000> >>");
  signature.replaceKey("/Reason", QPDFObjectHandle::newString(reason));
  return signature;
}

// A signature field (its own widget) named `name` whose value is a judged
// signature with that name as its reason.
inline QPDFObjectHandle SignatureField(QPDF& pdf, const std::string& name) {
  QPDFObjectHandle field = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /FT /Sig /Type /Annot /Subtype /Widget /Rect [0 0 100 50] >>"));
  field.replaceKey("/T", QPDFObjectHandle::newString(name));
  field.replaceKey("/V", JudgedSignature(name));
  field.replaceKey("/AP", LayeredAppearance(pdf));
  return field;
}

// A field without a field type over `kids`.
inline QPDFObjectHandle ParentField(QPDF& pdf, const std::string& name, QPDFObjectHandle kids) {
  QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  field.replaceKey("/T", QPDFObjectHandle::newString(name));
  field.replaceKey("/Kids", kids);
  return field;
}

inline void SetFields(QPDFObjectHandle catalog, QPDFObjectHandle fields) {
  QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
  form.replaceKey("/Fields", fields);
  catalog.replaceKey("/AcroForm", form);
}

}  // namespace vl::testing
