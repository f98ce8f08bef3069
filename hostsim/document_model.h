// The host's documents, over qpdf. A document is opened lazily: qpdf reads
// the cross-reference data and parses objects when they are asked for, and
// no stream's data is read unless someone asks for it. The document, its
// Cos document, its file, its view and page view are distinct host values;
// a Cos object is a two-word handle onto a qpdf object, which goes stale
// when its document is closed.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/file_reader.h"

namespace vl::hostsim {

// Type codes of Cos selector 2 beyond those the plug-in tests.
constexpr std::int32_t kCosFixed = 2;
constexpr std::int32_t kCosBoolean = 3;
constexpr std::int32_t kCosStream = 8;
constexpr std::int32_t kCosOther = 9;  // operators and other tokens no document holds as values

// A document that qpdf cannot read, or a file that cannot be opened.
struct DocumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The widget of a field: the field itself when it is one, else its first
// kid that is one; the null object when it has none.
QPDFObjectHandle WidgetOf(QPDFObjectHandle field);

class DocumentModel {
  class CountingSource;

 public:
  struct Document {
    std::string path;
    std::unique_ptr<QPDF> qpdf;
    std::unique_ptr<FileReader> file;
    bool open = true;
    bool filePrepared = false;  // AcroSupport selector 33 was called on the file
    int pageOnView = 0;         // the page the document's view shows, from 0
    std::deque<int> pageValues; // their addresses are the host's page values
    // Their addresses are the host's values of this document.
    char doc = 0, cosDoc = 0, fileValue = 0, view = 0, pageView = 0;

    host::Doc AsDoc() { return &doc; }
    host::CosDoc AsCosDoc() { return &cosDoc; }
    host::File AsFile() { return &fileValue; }
    host::View AsView() { return &view; }
    host::PageView AsPageView() { return &pageView; }
    QPDF& Pdf() { return *qpdf; }
    // The bytes qpdf has read of the file so far.
    std::uint64_t QpdfBytesRead() const;

    std::shared_ptr<CountingSource> source;
  };

  // What a Cos handle stands for. The null object belongs to no document.
  struct Resolved {
    Document* document;
    QPDFObjectHandle object;
  };

  DocumentModel();
  ~DocumentModel();
  DocumentModel(const DocumentModel&) = delete;
  DocumentModel& operator=(const DocumentModel&) = delete;

  // Opens `path`; throws DocumentError with qpdf's own message when qpdf
  // cannot read it (qpdf's recovery of damaged files is switched off, so a
  // damaged document is an error, not a guess).
  Document& Open(const std::string& path);
  // Every handle onto the document goes stale; its host values are unknown.
  // What qpdf and the file held is given back at once, and so are the
  // handles' places, which later handles take with new tags. The closed
  // Document itself stays for the next kClosedDocumentsKept closes, so that
  // a new document does not get the host values of one closed just now.
  void Close(Document& document);
  static constexpr std::size_t kClosedDocumentsKept = 64;

  Document* FindDoc(host::Doc value);
  Document* FindCosDoc(host::CosDoc value);
  Document* FindFile(host::File value);
  Document* FindView(host::View value);
  Document* FindPageView(host::PageView value);
  // The document and page index of a page value.
  Document* FindPage(host::Page value, int* index);
  host::Page PageValue(Document& document, int index);

  // A new handle onto `object` of `document`; the null object for a null.
  host::CosObj Wrap(Document& document, QPDFObjectHandle object);
  // The object behind a handle; nothing when the handle is unknown or stale.
  std::optional<Resolved> Resolve(host::CosObj handle) const;
  static bool IsNullHandle(host::CosObj handle) { return handle.word0 == 0 && handle.word1 == 0; }
  static std::int32_t TypeCode(QPDFObjectHandle object);

  // Widget annotations: handles of their own kind onto the widget's object.
  host::Annot WrapAnnot(Document& document, QPDFObjectHandle widget);
  std::optional<Resolved> ResolveAnnot(host::Annot handle) const;

 private:
  struct Handle {
    Document* document;
    QPDFObjectHandle object;
    std::uint32_t tag;
  };
  std::optional<Resolved> Lookup(std::uint32_t word0, std::uint32_t word1, std::uint32_t kind) const;
  std::pair<std::uint32_t, std::uint32_t> Add(Document& document, QPDFObjectHandle object, std::uint32_t kind);

  std::deque<std::unique_ptr<Document>> documents_;
  std::deque<Document*> closed_;  // oldest first
  std::vector<Handle> handles_;   // a closed document's are free: document null
  std::vector<std::uint32_t> freeHandles_;
  std::uint32_t nextTag_;
};

}  // namespace vl::hostsim
