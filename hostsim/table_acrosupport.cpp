// The host's "AcroSupport" table: host memory, table versions and the
// reading of a document's file.
#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

void* VL_HOSTCALL SimSupportAllocate(std::uint32_t size) {
  Sim().Log("AcroSupport.1 " + std::to_string(size));
  int& granted = Sim().Policy().allocationsGranted;
  if (granted == 0) return nullptr;
  if (granted > 0) --granted;
  return Sim().Allocate(size);
}

void VL_HOSTCALL SimSupportFree(void* block) {
  Sim().Log("AcroSupport.3");
  Sim().Free(block);
}

std::int32_t VL_HOSTCALL SimSupportTableVersion(host::Table table) {
  Sim().Log("AcroSupport.103 " + Sim().TableName(table));
  return Sim().TableVersion(table);
}

DocumentModel::Document* FileDocument(const char* op, host::File file) {
  DocumentModel::Document* document = Sim().Documents().FindFile(file);
  if (document == nullptr) Sim().Misuse(std::string(op) + " with a value that is no file");
  return document;
}

std::int32_t VL_HOSTCALL SimFilePrepareRead(host::File file) {
  Sim().Log("AcroSupport.33");
  DocumentModel::Document* document = FileDocument("AcroSupport.33", file);
  if (document != nullptr) document->filePrepared = true;
  return 0;
}

// Reads are not logged one by one: a hashing makes one per 4096 bytes.
std::int32_t VL_HOSTCALL SimFileRead(host::File file, void* buffer, std::int32_t count) {
  DocumentModel::Document* document = FileDocument("AcroSupport.34", file);
  if (document == nullptr) return 0;
  if (buffer == nullptr || count < 0) {
    Sim().Misuse("AcroSupport.34 with no buffer or a negative count");
    return 0;
  }
  if (!document->filePrepared) {
    Sim().Problem("AcroSupport.34 before AcroSupport.33 was called on the file");
    document->filePrepared = true;  // reported once
  }
  return document->file->Read(buffer, count);
}

std::int32_t VL_HOSTCALL SimFileSeek(host::File file, std::int64_t position) {
  Sim().Log("AcroSupport.114 " + std::to_string(position));
  DocumentModel::Document* document = FileDocument("AcroSupport.114", file);
  if (document == nullptr) return -1;
  // A position before the start is refused; reads then deliver nothing.
  if (!document->file->Seek(position)) {
    document->file->Seek(document->file->Size());
    return -1;
  }
  return 0;
}

}  // namespace

void InstallAcroSupportTable(TableEntries& entries) {
  Install<host::op::SupportAllocate>(entries, &SimSupportAllocate);
  Install<host::op::SupportFree>(entries, &SimSupportFree);
  Install<host::op::SupportTableVersion>(entries, &SimSupportTableVersion);
  InstallDocumentOperation<host::op::FilePrepareRead, &SimFilePrepareRead>(entries);
  InstallDocumentOperation<host::op::FileRead, &SimFileRead>(entries);
  InstallDocumentOperation<host::op::FileSeek, &SimFileSeek>(entries);
}

}  // namespace vl::hostsim
