#include "hostsim/document_model.h"

#include <qpdf/FileInputSource.hh>
#include <qpdf/InputSource.hh>

#include <filesystem>

namespace vl::hostsim {

// qpdf's view of the file, counting the bytes qpdf reads, so that a run can
// show that opening a document reads its cross-reference data and not its
// streams.
class DocumentModel::CountingSource final : public InputSource {
 public:
  explicit CountingSource(const std::string& path) : file_(std::make_shared<FileInputSource>(path.c_str())) {}

  qpdf_offset_t findAndSkipNextEOL() override {
    const qpdf_offset_t before = file_->tell();
    const qpdf_offset_t after = file_->findAndSkipNextEOL();
    if (after > before) bytes_ += static_cast<std::uint64_t>(after - before);
    return after;
  }
  std::string const& getName() const override { return file_->getName(); }
  qpdf_offset_t tell() override { return file_->tell(); }
  void seek(qpdf_offset_t offset, int whence) override { file_->seek(offset, whence); }
  void rewind() override { file_->rewind(); }
  size_t read(char* buffer, size_t length) override {
    const size_t got = file_->read(buffer, length);
    bytes_ += got;
    last_offset = file_->getLastOffset();
    return got;
  }
  void unreadCh(char ch) override { file_->unreadCh(ch); }

  std::uint64_t Bytes() const { return bytes_; }

 private:
  std::shared_ptr<FileInputSource> file_;
  std::uint64_t bytes_ = 0;
};

namespace {

// The top byte of a handle's second word tells a Cos object from a widget.
constexpr std::uint32_t kCosKind = 0x4300'0000;
constexpr std::uint32_t kAnnotKind = 0x5700'0000;
constexpr std::uint32_t kKindMask = 0xff00'0000;

}  // namespace

QPDFObjectHandle WidgetOf(QPDFObjectHandle field) {
  auto isWidget = [](QPDFObjectHandle object) {
    return object.isDictionary() && object.getKey("/Subtype").isNameAndEquals("/Widget");
  };
  if (isWidget(field)) return field;
  QPDFObjectHandle kids = field.getKey("/Kids");
  if (kids.isArray()) {
    for (auto& kid : kids.aitems()) {
      if (isWidget(kid)) return kid;
    }
  }
  return QPDFObjectHandle::newNull();
}

DocumentModel::DocumentModel() : nextTag_(0x0000'1001) {}
DocumentModel::~DocumentModel() = default;

DocumentModel::Document& DocumentModel::Open(const std::string& path) {
  auto document = std::make_unique<Document>();
  document->path = path;
  document->qpdf = std::make_unique<QPDF>();
  document->qpdf->setSuppressWarnings(true);
  document->qpdf->setAttemptRecovery(false);
  std::error_code failed;
  if (std::filesystem::is_directory(path, failed)) {
    throw DocumentError("cannot read " + path + " as a PDF: it is a directory");
  }
  try {
    document->source = std::make_shared<CountingSource>(path);
    document->qpdf->processInputSource(document->source);
    document->file = std::make_unique<FileReader>(path);
  } catch (const std::exception& e) {
    throw DocumentError(std::string("cannot read ") + path + " as a PDF: " + e.what());
  }
  documents_.push_back(std::move(document));
  return *documents_.back();
}

void DocumentModel::Close(Document& document) {
  if (!document.open) return;
  document.open = false;
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i].document != &document) continue;
    handles_[i].document = nullptr;
    handles_[i].object = QPDFObjectHandle();
    freeHandles_.push_back(static_cast<std::uint32_t>(i));
  }
  document.file.reset();
  document.qpdf.reset();
  document.source.reset();
  closed_.push_back(&document);
  if (closed_.size() > kClosedDocumentsKept) {
    Document* oldest = closed_.front();
    closed_.pop_front();
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
      if (it->get() == oldest) {
        documents_.erase(it);
        break;
      }
    }
  }
}

std::uint64_t DocumentModel::Document::QpdfBytesRead() const { return source ? source->Bytes() : 0; }

DocumentModel::Document* DocumentModel::FindDoc(host::Doc value) {
  for (auto& d : documents_) if (d->open && d->AsDoc() == value) return d.get();
  return nullptr;
}

DocumentModel::Document* DocumentModel::FindCosDoc(host::CosDoc value) {
  for (auto& d : documents_) if (d->open && d->AsCosDoc() == value) return d.get();
  return nullptr;
}

DocumentModel::Document* DocumentModel::FindFile(host::File value) {
  for (auto& d : documents_) if (d->open && d->AsFile() == value) return d.get();
  return nullptr;
}

DocumentModel::Document* DocumentModel::FindView(host::View value) {
  for (auto& d : documents_) if (d->open && d->AsView() == value) return d.get();
  return nullptr;
}

DocumentModel::Document* DocumentModel::FindPageView(host::PageView value) {
  for (auto& d : documents_) if (d->open && d->AsPageView() == value) return d.get();
  return nullptr;
}

DocumentModel::Document* DocumentModel::FindPage(host::Page value, int* index) {
  for (auto& d : documents_) {
    if (!d->open) continue;
    for (int& page : d->pageValues) {
      if (&page == value) {
        *index = page;
        return d.get();
      }
    }
  }
  return nullptr;
}

host::Page DocumentModel::PageValue(Document& document, int index) {
  for (int& page : document.pageValues) {
    if (page == index) return &page;
  }
  document.pageValues.push_back(index);
  return &document.pageValues.back();
}

std::pair<std::uint32_t, std::uint32_t> DocumentModel::Add(Document& document, QPDFObjectHandle object,
                                                           std::uint32_t kind) {
  const std::uint32_t tag = kind | (nextTag_++ & ~kKindMask);
  if (!freeHandles_.empty()) {
    const std::uint32_t index = freeHandles_.back();
    freeHandles_.pop_back();
    handles_[index] = Handle{&document, std::move(object), tag};
    return {index + 1, tag};
  }
  handles_.push_back(Handle{&document, std::move(object), tag});
  return {static_cast<std::uint32_t>(handles_.size()), tag};
}

std::optional<DocumentModel::Resolved> DocumentModel::Lookup(std::uint32_t word0, std::uint32_t word1,
                                                             std::uint32_t kind) const {
  if (word0 == 0 || word0 > handles_.size()) return std::nullopt;
  const Handle& handle = handles_[word0 - 1];
  if (handle.document == nullptr || handle.tag != word1 || (word1 & kKindMask) != kind || !handle.document->open) {
    return std::nullopt;
  }
  return Resolved{handle.document, handle.object};
}

host::CosObj DocumentModel::Wrap(Document& document, QPDFObjectHandle object) {
  if (!object.isInitialized() || object.isNull()) return host::CosObj{0, 0};
  auto [word0, word1] = Add(document, std::move(object), kCosKind);
  return host::CosObj{word0, word1};
}

std::optional<DocumentModel::Resolved> DocumentModel::Resolve(host::CosObj handle) const {
  if (IsNullHandle(handle)) return Resolved{nullptr, QPDFObjectHandle::newNull()};
  return Lookup(handle.word0, handle.word1, kCosKind);
}

host::Annot DocumentModel::WrapAnnot(Document& document, QPDFObjectHandle widget) {
  auto [word0, word1] = Add(document, std::move(widget), kAnnotKind);
  return host::Annot{word0, word1};
}

std::optional<DocumentModel::Resolved> DocumentModel::ResolveAnnot(host::Annot handle) const {
  return Lookup(handle.word0, handle.word1, kAnnotKind);
}

std::int32_t DocumentModel::TypeCode(QPDFObjectHandle object) {
  if (!object.isInitialized() || object.isNull()) return host::kCosNull;
  if (object.isInteger()) return host::kCosInteger;
  if (object.isReal()) return kCosFixed;
  if (object.isBool()) return kCosBoolean;
  if (object.isName()) return host::kCosName;
  if (object.isString()) return host::kCosString;
  if (object.isStream()) return kCosStream;
  if (object.isDictionary()) return host::kCosDict;
  if (object.isArray()) return host::kCosArray;
  return kCosOther;
}

}  // namespace vl::hostsim
