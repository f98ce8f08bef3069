// The host's "Cos" table: PDF objects of the open documents, as two-word
// handles onto qpdf objects. A handle that is unknown or stale, or an
// object of the wrong kind for an operation, is a misuse; a lookup in the
// null object answers the null object, as the host's does.
#include <cstring>
#include <limits>

#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

using Resolved = DocumentModel::Resolved;

DocumentModel& Docs() { return Sim().Documents(); }

std::string Describe(host::CosObj handle) { return "(" + Hex(handle.word0) + ", " + Hex(handle.word1) + ")"; }

// The object behind a handle; a misuse when there is none.
std::optional<Resolved> Object(const char* op, host::CosObj handle) {
  auto resolved = Docs().Resolve(handle);
  if (!resolved) Sim().Misuse(std::string(op) + " with an unknown or stale object " + Describe(handle));
  return resolved;
}

// The object behind a handle when it is of the kind `test` accepts.
template <typename Test>
std::optional<Resolved> ObjectOfKind(const char* op, host::CosObj handle, const char* kind, Test test) {
  auto resolved = Object(op, handle);
  if (!resolved) return std::nullopt;
  if (!test(resolved->object)) {
    Sim().Misuse(std::string(op) + " with " + resolved->object.getTypeName() + " where " + kind + " is needed");
    return std::nullopt;
  }
  return resolved;
}

// The text of a key atom; a misuse for the null atom or an unknown one.
std::optional<std::string> KeyOf(const char* op, host::Atom key) {
  auto text = Sim().AtomText(key);
  if (!text) Sim().Misuse(std::string(op) + " with a key that is no atom (" + std::to_string(key) + ")");
  return text;
}

DocumentModel::Document* CosDocument(const char* op, host::CosDoc value) {
  DocumentModel::Document* document = Docs().FindCosDoc(value);
  if (document == nullptr) Sim().Misuse(std::string(op) + " with a value that is no Cos document");
  return document;
}

// A new object of a document, direct or indirect as asked.
host::CosObj NewObject(const char* op, host::CosDoc value, host::Bool16 indirect, QPDFObjectHandle object) {
  DocumentModel::Document* document = CosDocument(op, value);
  if (document == nullptr) return host::CosObj{0, 0};
  if (indirect > 1) Sim().Problem(std::string(op) + " with an indirect flag that is neither 0 nor 1");
  if (indirect != 0) object = document->Pdf().makeIndirectObject(object);
  return Docs().Wrap(*document, object);
}

// The value put into another object: of the same document, or the null object.
bool SameDocument(const char* op, const Resolved& target, const Resolved& value) {
  if (value.document == nullptr || value.document == target.document) return true;
  Sim().Misuse(std::string(op) + " with a value of another document");
  return false;
}

// ------------------------------------------------------------ selectors

std::int32_t VL_HOSTCALL SimCosObjType(host::CosObj object) {
  Sim().Log("Cos.2");
  auto resolved = Object("Cos.2", object);
  return resolved ? DocumentModel::TypeCode(resolved->object) : host::kCosNull;
}

host::CosDoc VL_HOSTCALL SimCosObjDoc(host::CosObj object) {
  Sim().Log("Cos.5");
  auto resolved = Object("Cos.5", object);
  if (!resolved) return nullptr;
  if (resolved->document == nullptr) {
    Sim().Misuse("Cos.5 with the null object, which belongs to no document");
    return nullptr;
  }
  return resolved->document->AsCosDoc();
}

host::CosObj VL_HOSTCALL SimCosNewNull() {
  Sim().Log("Cos.6");
  return host::CosObj{0, 0};
}

host::CosObj VL_HOSTCALL SimCosNewInteger(host::CosDoc document, host::Bool16 indirect, std::int32_t value) {
  Sim().Log("Cos.7 " + std::to_string(value));
  return NewObject("Cos.7", document, indirect, QPDFObjectHandle::newInteger(value));
}

host::CosObj VL_HOSTCALL SimCosNewFixed(host::CosDoc document, host::Bool16 indirect, host::Fixed value) {
  Sim().Log("Cos.8 " + Hex(static_cast<std::uint32_t>(value)));
  return NewObject("Cos.8", document, indirect, QPDFObjectHandle::newReal(value / 65536.0, 5, true));
}

host::CosObj VL_HOSTCALL SimCosNewName(host::CosDoc document, host::Bool16 indirect, host::Atom name) {
  Sim().Log("Cos.10 " + Sim().AtomName(name));
  auto text = KeyOf("Cos.10", name);
  if (!text) return host::CosObj{0, 0};
  return NewObject("Cos.10", document, indirect, QPDFObjectHandle::newName("/" + *text));
}

host::CosObj VL_HOSTCALL SimCosNewArray(host::CosDoc document, host::Bool16 indirect, std::int32_t size) {
  Sim().Log("Cos.12 " + std::to_string(size));
  if (size < 0) {
    Sim().Misuse("Cos.12 with a negative size");
    return host::CosObj{0, 0};
  }
  return NewObject("Cos.12", document, indirect, QPDFObjectHandle::newArray());
}

host::Atom VL_HOSTCALL SimCosNameAtom(host::CosObj name) {
  Sim().Log("Cos.19");
  auto resolved = ObjectOfKind("Cos.19", name, "a name", [](auto& o) { return o.isName(); });
  if (!resolved) return host::kNullAtom;
  return Sim().AtomFor(resolved->object.getName().substr(1));
}

// Dictionaries and streams (whose dictionary is searched) can be looked into.
bool IsDictionaryLike(QPDFObjectHandle& object) { return object.isDictionary() || object.isStream(); }

host::CosObj VL_HOSTCALL SimCosDictGet(host::CosObj dict, host::Atom key) {
  Sim().Log("Cos.21 " + Sim().AtomName(key));
  auto resolved = Object("Cos.21", dict);
  auto name = KeyOf("Cos.21", key);
  if (!resolved || !name) return host::CosObj{0, 0};
  if (resolved->document == nullptr) return host::CosObj{0, 0};  // a lookup in the null object
  if (!IsDictionaryLike(resolved->object)) {
    Sim().Misuse(std::string("Cos.21 with ") + resolved->object.getTypeName() + " where a dictionary is needed");
    return host::CosObj{0, 0};
  }
  QPDFObjectHandle value = resolved->object.isStream() ? resolved->object.getDict().getKey("/" + *name)
                                                       : resolved->object.getKey("/" + *name);
  return Docs().Wrap(*resolved->document, value);
}

void VL_HOSTCALL SimCosDictPut(host::CosObj dict, host::Atom key, host::CosObj value) {
  Sim().Log("Cos.22 " + Sim().AtomName(key));
  auto target = ObjectOfKind("Cos.22", dict, "a dictionary", [](auto& o) { return o.isDictionary(); });
  auto name = KeyOf("Cos.22", key);
  auto put = Object("Cos.22", value);
  if (!target || !name || !put || !SameDocument("Cos.22", *target, *put)) return;
  target->object.replaceKey("/" + *name, put->object);
}

host::Bool16 VL_HOSTCALL SimCosDictHas(host::CosObj dict, host::Atom key) {
  Sim().Log("Cos.24 " + Sim().AtomName(key));
  auto target = ObjectOfKind("Cos.24", dict, "a dictionary", [](auto& o) { return o.isDictionary(); });
  auto name = KeyOf("Cos.24", key);
  if (!target || !name) return 0;
  return target->object.hasKey("/" + *name) && !target->object.getKey("/" + *name).isNull() ? 1 : 0;
}

host::CosObj VL_HOSTCALL SimCosArrayGet(host::CosObj array, std::int32_t index) {
  Sim().Log("Cos.25 " + std::to_string(index));
  auto target = ObjectOfKind("Cos.25", array, "an array", [](auto& o) { return o.isArray(); });
  if (!target) return host::CosObj{0, 0};
  if (index < 0 || index >= target->object.getArrayNItems()) {
    Sim().Misuse("Cos.25 with index " + std::to_string(index) + " outside an array of " +
                 std::to_string(target->object.getArrayNItems()));
    return host::CosObj{0, 0};
  }
  return Docs().Wrap(*target->document, target->object.getArrayItem(index));
}

void VL_HOSTCALL SimCosArrayPut(host::CosObj array, std::int32_t index, host::CosObj value) {
  Sim().Log("Cos.26 " + std::to_string(index));
  auto target = ObjectOfKind("Cos.26", array, "an array", [](auto& o) { return o.isArray(); });
  auto put = Object("Cos.26", value);
  if (!target || !put || !SameDocument("Cos.26", *target, *put)) return;
  if (index < 0) {
    Sim().Misuse("Cos.26 with a negative index");
    return;
  }
  // Putting past the end extends the array with null objects, as the host does.
  while (target->object.getArrayNItems() < index) target->object.appendItem(QPDFObjectHandle::newNull());
  if (index == target->object.getArrayNItems()) {
    target->object.appendItem(put->object);
  } else {
    target->object.setArrayItem(index, put->object);
  }
}

std::int32_t VL_HOSTCALL SimCosArrayLength(host::CosObj array) {
  Sim().Log("Cos.29");
  auto target = ObjectOfKind("Cos.29", array, "an array", [](auto& o) { return o.isArray(); });
  return target ? target->object.getArrayNItems() : 0;
}

host::CosObj VL_HOSTCALL SimCosStreamDict(host::CosObj stream) {
  Sim().Log("Cos.31");
  auto target = ObjectOfKind("Cos.31", stream, "a stream", [](auto& o) { return o.isStream(); });
  if (!target) return host::CosObj{0, 0};
  return Docs().Wrap(*target->document, target->object.getDict());
}

host::CosObj VL_HOSTCALL SimCosDocCatalog(host::CosDoc document) {
  Sim().Log("Cos.34");
  DocumentModel::Document* found = CosDocument("Cos.34", document);
  if (found == nullptr) return host::CosObj{0, 0};
  return Docs().Wrap(*found, found->Pdf().getRoot());
}

char* VL_HOSTCALL SimCosStringCopy(host::CosObj string, std::int32_t* lengthOut) {
  Sim().Log("Cos.57");
  auto target = ObjectOfKind("Cos.57", string, "a string", [](auto& o) { return o.isString(); });
  if (!target) return nullptr;
  const std::string bytes = target->object.getStringValue();
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) {
    Sim().Misuse("Cos.57 with a string too long for the host");
    return nullptr;
  }
  // The copy ends in a zero byte that its length does not count.
  auto* copy = static_cast<char*>(Sim().Allocate(static_cast<std::uint32_t>(bytes.size() + 1), "Cos.57"));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  if (lengthOut != nullptr) *lengthOut = static_cast<std::int32_t>(bytes.size());
  return copy;
}

char* VL_HOSTCALL SimCosStringCopyInto(host::CosObj string, char* buffer, std::int32_t size, std::int32_t* lengthOut) {
  Sim().Log("Cos.58 " + std::to_string(size));
  auto target = ObjectOfKind("Cos.58", string, "a string", [](auto& o) { return o.isString(); });
  if (!target) return buffer;
  if (buffer == nullptr || size < 0) {
    Sim().Misuse("Cos.58 with no buffer or a negative size");
    return buffer;
  }
  const std::string bytes = target->object.getStringValue();
  const std::size_t copied = std::min(bytes.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, bytes.data(), copied);
  if (lengthOut != nullptr) {
    *lengthOut = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::int32_t>::max()));
  }
  return buffer;
}

std::int64_t VL_HOSTCALL SimCosInteger64(host::CosObj integer) {
  Sim().Log("Cos.78");
  auto target = ObjectOfKind("Cos.78", integer, "an integer", [](auto& o) { return o.isInteger(); });
  return target ? target->object.getIntValue() : 0;
}

}  // namespace

void InstallCosTable(TableEntries& entries) {
  InstallDocumentOperation<host::op::CosObjType, &SimCosObjType>(entries);
  InstallDocumentOperation<host::op::CosObjDoc, &SimCosObjDoc>(entries);
  InstallDocumentOperation<host::op::CosNewNull, &SimCosNewNull>(entries);
  InstallDocumentOperation<host::op::CosNewInteger, &SimCosNewInteger>(entries);
  InstallDocumentOperation<host::op::CosNewFixed, &SimCosNewFixed>(entries);
  InstallDocumentOperation<host::op::CosNewName, &SimCosNewName>(entries);
  InstallDocumentOperation<host::op::CosNewArray, &SimCosNewArray>(entries);
  InstallDocumentOperation<host::op::CosNameAtom, &SimCosNameAtom>(entries);
  InstallDocumentOperation<host::op::CosDictGet, &SimCosDictGet>(entries);
  InstallDocumentOperation<host::op::CosDictPut, &SimCosDictPut>(entries);
  InstallDocumentOperation<host::op::CosDictHas, &SimCosDictHas>(entries);
  InstallDocumentOperation<host::op::CosArrayGet, &SimCosArrayGet>(entries);
  InstallDocumentOperation<host::op::CosArrayPut, &SimCosArrayPut>(entries);
  InstallDocumentOperation<host::op::CosArrayLength, &SimCosArrayLength>(entries);
  InstallDocumentOperation<host::op::CosStreamDict, &SimCosStreamDict>(entries);
  InstallDocumentOperation<host::op::CosDocCatalog, &SimCosDocCatalog>(entries);
  InstallDocumentOperation<host::op::CosStringCopy, &SimCosStringCopy>(entries);
  InstallDocumentOperation<host::op::CosStringCopyInto, &SimCosStringCopyInto>(entries);
  InstallDocumentOperation<host::op::CosInteger64, &SimCosInteger64>(entries);
}

}  // namespace vl::hostsim
