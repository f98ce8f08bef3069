// What the host's signature framework does around a validation: it finds
// the document's signature fields, makes a validation request for each field
// whose signature names the handler (with the host's own digest of the
// signed byte ranges and the signature's "Contents"), and afterwards looks at
// which appearance layer each widget shows.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/document_model.h"
#include "hostsim/host_simulator.h"

namespace vl::hostsim {

inline constexpr char kHandlerFilter[] = "/TVRL:Veltrum";

struct SignatureField {
  std::string name;           // fully qualified: the "T" of its ancestors and its own, joined by "."
  QPDFObjectHandle field;     // the field dictionary, which is also its widget
  bool namesHandler = false;  // "V" is a dictionary whose "Filter" is the handler's name
};

// The signature fields in the order the checker visits them: "Fields" in
// array order; the "Kids" of a field without a name "FT" are visited in
// place; a field whose "FT" is /Sig is a signature field and its kids are
// not visited; other fields are passed over. A field met again (a "Kids"
// cycle) is not visited twice. A document without a form has none.
std::vector<SignatureField> FindSignatureFields(QPDF& pdf);

struct RequestOptions {
  std::int32_t format = host::kFormatCms;
  std::int32_t digestMethod = host::kDigestSha256;
};

// The digest the host hands over for a field: SHA-256 (methods 3 and 5) or
// SHA-1 (method 2) over the "ByteRange" pairs in their order, taking the
// bytes of each range that exist in the file and ignoring an odd last
// element and pairs that are not two non-negative integers; empty for
// method 0 and any other method.
std::vector<std::uint8_t> HostDigest(const std::string& path, QPDFObjectHandle signature,
                                     std::int32_t digestMethod);

// Where the signed bytes end: the furthest end of the "ByteRange" pairs that
// HostDigest hashes (an end past the end of the file as stated); nothing
// when there is no such pair.
std::optional<std::int64_t> SignedRangesEnd(QPDFObjectHandle signature);

// One validation request, with the buffers it points to and a fresh result
// container. The request is the host's: the callback may only read it.
class ValidationCall {
 public:
  ValidationCall(HostSimulator& host, DocumentModel::Document& document, const SignatureField& field,
                 RequestOptions options);
  ValidationCall(const ValidationCall&) = delete;
  ValidationCall& operator=(const ValidationCall&) = delete;

  host::ValidationRequest* Request() { return &request_; }
  host::Container Results() const { return request_.results; }
  const std::vector<std::uint8_t>& Digest() const { return digest_; }
  const std::vector<std::uint8_t>& Value() const { return value_; }
  bool HasValue() const { return hasValue_; }

  // Reports a problem when the callback changed the request or its buffers.
  void CheckUntouched(HostSimulator& host) const;

 private:
  std::vector<std::uint8_t> digest_;
  std::vector<std::uint8_t> value_;
  bool hasValue_ = false;
  host::ValidationRequest request_{};
  host::ValidationRequest original_{};
  std::vector<std::uint8_t> originalDigest_;
  std::vector<std::uint8_t> originalValue_;
};

// Which prepared layer the widget's "n2" refers to: "n5", "n6", "n7", or
// "unchanged" when it is none of them (also when the layers are missing).
std::string LayerShown(QPDFObjectHandle field);

}  // namespace vl::hostsim
