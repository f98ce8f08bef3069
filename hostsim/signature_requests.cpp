#include "hostsim/signature_requests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

#include "hostsim/file_reader.h"

namespace vl::hostsim {

namespace {

// Depth first in array order, with a stack of its own: a document can nest
// "Kids" deeper than any thread's stack would take.
void Visit(QPDFObjectHandle fields, std::vector<SignatureField>& found) {
  struct Level {
    QPDFObjectHandle array;
    int next;
    std::string prefix;
  };
  std::set<QPDFObjGen> seen;
  std::vector<Level> levels;
  if (fields.isArray()) levels.push_back(Level{fields, 0, std::string()});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next >= level.array.getArrayNItems()) {
      levels.pop_back();
      continue;
    }
    QPDFObjectHandle field = level.array.getArrayItem(level.next++);
    if (field.isIndirect() && !seen.insert(field.getObjGen()).second) continue;
    if (!field.isDictionary()) continue;
    QPDFObjectHandle title = field.getKey("/T");
    std::string name = title.isString() ? title.getUTF8Value() : std::string();
    if (!level.prefix.empty()) name = name.empty() ? level.prefix : level.prefix + "." + name;
    QPDFObjectHandle type = field.getKey("/FT");
    if (!type.isName()) {
      QPDFObjectHandle kids = field.getKey("/Kids");
      if (kids.isArray()) levels.push_back(Level{kids, 0, std::move(name)});  // `level` is stale now
      continue;
    }
    if (type.getName() != "/Sig") continue;
    SignatureField signature{name, field, false};
    QPDFObjectHandle value = field.getKey("/V");
    signature.namesHandler = value.isDictionary() && value.getKey("/Filter").isNameAndEquals(kHandlerFilter);
    found.push_back(std::move(signature));
  }
}

// Each step looks into a dictionary only: qpdf warns of a lookup in anything
// else, and its warnings are the document's, reported as such.
QPDFObjectHandle LayerDictionary(QPDFObjectHandle field) {
  QPDFObjectHandle node = field;
  for (const char* key : {"/AP", "/N", "/Resources", "/XObject", "/FRM", "/Resources", "/XObject"}) {
    if (node.isStream()) node = node.getDict();
    if (!node.isDictionary()) return QPDFObjectHandle::newNull();
    node = node.getKey(key);
  }
  return node;
}

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::vector<SignatureField> FindSignatureFields(QPDF& pdf) {
  std::vector<SignatureField> found;
  QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
  if (form.isDictionary()) Visit(form.getKey("/Fields"), found);
  return found;
}

std::vector<std::uint8_t> HostDigest(const std::string& path, QPDFObjectHandle signature,
                                     std::int32_t digestMethod) {
  const EVP_MD* algorithm = nullptr;
  if (digestMethod == host::kDigestSha256 || digestMethod == host::kDigestSha256Alternate) algorithm = EVP_sha256();
  if (digestMethod == host::kDigestSha1) algorithm = EVP_sha1();
  if (algorithm == nullptr) return {};

  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1) {
    throw std::runtime_error("the host's digest cannot be started");
  }
  QPDFObjectHandle ranges = signature.isDictionary() ? signature.getKey("/ByteRange") : signature;
  if (ranges.isArray()) {
    FileReader file(path);
    std::vector<char> buffer(1 << 16);
    const int pairs = ranges.getArrayNItems() / 2;
    for (int p = 0; p < pairs; ++p) {
      QPDFObjectHandle offset = ranges.getArrayItem(2 * p);
      QPDFObjectHandle length = ranges.getArrayItem(2 * p + 1);
      if (!offset.isInteger() || !length.isInteger()) continue;
      const long long start = offset.getIntValue();
      long long remaining = length.getIntValue();
      if (start < 0 || remaining < 0 || !file.Seek(start)) continue;
      while (remaining > 0) {
        const auto want = static_cast<std::int32_t>(std::min<long long>(remaining, buffer.size()));
        const std::int32_t got = file.Read(buffer.data(), want);
        if (got <= 0) break;
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got));
        remaining -= got;
      }
    }
  }
  std::vector<std::uint8_t> digest(static_cast<std::size_t>(EVP_MD_get_size(algorithm)));
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &size);
  digest.resize(size);
  return digest;
}

std::optional<std::int64_t> SignedRangesEnd(QPDFObjectHandle signature) {
  QPDFObjectHandle ranges = signature.isDictionary() ? signature.getKey("/ByteRange") : signature;
  if (!ranges.isArray()) return std::nullopt;
  std::optional<std::int64_t> end;
  const int pairs = ranges.getArrayNItems() / 2;
  for (int p = 0; p < pairs; ++p) {
    QPDFObjectHandle offset = ranges.getArrayItem(2 * p);
    QPDFObjectHandle length = ranges.getArrayItem(2 * p + 1);
    if (!offset.isInteger() || !length.isInteger()) continue;
    const std::int64_t start = offset.getIntValue();
    const std::int64_t count = length.getIntValue();
    if (start < 0 || count < 0) continue;
    const std::int64_t rangeEnd =
        count > std::numeric_limits<std::int64_t>::max() - start ? std::numeric_limits<std::int64_t>::max()
                                                                 : start + count;
    end = std::max(end.value_or(0), rangeEnd);
  }
  return end;
}

ValidationCall::ValidationCall(HostSimulator& host, DocumentModel::Document& document, const SignatureField& field,
                               RequestOptions options) {
  QPDFObjectHandle fieldObject = field.field;
  QPDFObjectHandle signature = fieldObject.getKey("/V");
  digest_ = HostDigest(document.path, signature, options.digestMethod);
  QPDFObjectHandle contents = signature.isDictionary() ? signature.getKey("/Contents") : QPDFObjectHandle::newNull();
  if (contents.isString()) {
    const std::string bytes = contents.getStringValue();
    value_.assign(bytes.begin(), bytes.end());
    hasValue_ = true;
  }
  request_.format = options.format;
  request_.digestMethod = options.digestMethod;
  request_.digest = digest_.empty() ? nullptr : digest_.data();
  request_.value = hasValue_ ? value_.data() : nullptr;
  request_.valueLength = static_cast<std::int32_t>(value_.size());
  request_.results = host.Containers().Make();
  request_.document = document.AsCosDoc();
  // The host's own words are a pattern the callback must leave alone.
  request_.host0 = 0x484f5354;
  for (auto& word : request_.host24) word = 0x484f5354;
  for (auto& word : request_.host40) word = 0x484f5354;
  original_ = request_;
  originalDigest_ = digest_;
  originalValue_ = value_;
}

void ValidationCall::CheckUntouched(HostSimulator& host) const {
  if (std::memcmp(&request_, &original_, sizeof request_) != 0 || digest_ != originalDigest_ ||
      value_ != originalValue_) {
    host.Problem("the validation callback changed its request");
  }
}

std::string LayerShown(QPDFObjectHandle field) {
  QPDFObjectHandle layers = LayerDictionary(field);
  if (!layers.isDictionary()) return "unchanged";
  QPDFObjectHandle shown = layers.getKey("/n2");
  for (const char* layer : {"n5", "n6", "n7"}) {
    QPDFObjectHandle prepared = layers.getKey(std::string("/") + layer);
    if (!prepared.isNull() && shown.isSameObjectAs(prepared)) return layer;
  }
  return "unchanged";
}

}  // namespace vl::hostsim
