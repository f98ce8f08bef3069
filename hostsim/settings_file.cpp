#include "hostsim/settings_file.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "hostsim/json_reader.h"
#include "platform/ansi_code_page.h"

namespace vl::hostsim {

namespace {

// Larger files are no settings file nor certificate of ours.
constexpr std::uintmax_t kLargestSettingsFile = 64 * 1024;
constexpr std::uintmax_t kLargestCertificateFile = 1024 * 1024;
// Unknown key names are shown, cut to this many bytes.
constexpr std::size_t kLongestKeyShown = 40;

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

bool ReadWholeFile(const std::filesystem::path& path, const std::string& shown, std::uintmax_t largest,
                   std::string& bytes, std::string& fault) {
  std::error_code failed;
  if (std::filesystem::is_directory(path, failed)) {
    fault = "cannot read " + shown + ": it is a directory";
    return false;
  }
  if (!std::filesystem::is_regular_file(path, failed)) {
    fault = "cannot read " + shown + ": no such file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (failed || size > largest) {
    fault = "cannot read " + shown + (failed ? ": " + failed.message() : ": larger than any such file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    fault = "cannot read " + shown;
    return false;
  }
  return true;
}

// PEM first, then DER, as the checker reads the issuing certificate.
bool IsCertificate(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  std::unique_ptr<BIO, BioFree> pem(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (pem && std::unique_ptr<X509, X509Free>(PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr))) return true;
  ERR_clear_error();
  const auto* der = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool read = std::unique_ptr<X509, X509Free>(d2i_X509(nullptr, &der, static_cast<long>(bytes.size()))) != nullptr;
  ERR_clear_error();
  return read;
}

// A key name as it may be shown: printable ASCII, cut short.
std::string ShownKey(const std::string& key) {
  std::string shown;
  for (char c : key.substr(0, kLongestKeyShown)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  return '"' + shown + (key.size() > kLongestKeyShown ? "...\"" : "\"");
}

std::string WrongType(const char* key, const char* wanted, const JsonValue& value) {
  return std::string("\"") + key + "\" must be " + wanted + ", not " + JsonValue::KindName(value.kind());
}

bool IsPrintableAscii(const std::string& text) {
  for (char c : text) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// A host name or a dotted IPv4 address: printable ASCII without quotes or
// backslashes.
bool IsServerName(const std::string& text) {
  return !text.empty() && IsPrintableAscii(text) && text.find_first_of("\"\\") == std::string::npos;
}

// UTF-8 in the ANSI code page; false when it has characters the page lacks.
bool ToAnsi(const std::string& utf8, std::string& ansi) {
  if (utf8.empty()) {
    ansi.clear();
    return true;
  }
  const int length = static_cast<int>(utf8.size());
  std::vector<char16_t> wide(utf8.size());
  const int units = platform::MultiByteToWide(platform::CodePage::kUtf8, utf8.data(), length, wide.data(),
                                              static_cast<int>(wide.size()));
  if (units <= 0) return false;
  std::vector<char> bytes(static_cast<std::size_t>(units) * 2);
  const int count =
      platform::WideToMultiByte(platform::CodePage::kAnsi, wide.data(), units, bytes.data(), static_cast<int>(bytes.size()));
  if (count <= 0) return false;
  ansi.assign(bytes.data(), static_cast<std::size_t>(count));
  // The page puts its default character for what it lacks.
  std::vector<char16_t> back(static_cast<std::size_t>(count));
  const int backUnits = platform::MultiByteToWide(platform::CodePage::kAnsi, ansi.data(), count, back.data(),
                                                  static_cast<int>(back.size()));
  return backUnits == units && std::equal(back.begin(), back.begin() + backUnits, wide.begin());
}

// The fault of one member, or empty when it is accepted into `settings`.
std::string TakeMember(const std::string& key, const JsonValue& value, const std::filesystem::path& folder,
                       PlugInSettingsFile& settings) {
  if (key == "organization") {
    if (!value.IsString()) return WrongType("organization", "a string", value);
    if (value.AsString().empty()) return "\"organization\" must not be empty";
    std::string ansi;
    if (!ToAnsi(value.AsString(), ansi)) return "\"organization\" has characters the ANSI code page lacks";
    settings.organization = ansi;
    return {};
  }
  if (key == "issuing_certificate") {
    if (!value.IsString()) return WrongType("issuing_certificate", "a string (a file path)", value);
    if (value.AsString().empty()) return "\"issuing_certificate\" must name a file";
    std::filesystem::path path = std::filesystem::u8path(value.AsString());
    if (path.is_relative()) path = folder / path;
    const std::string shown = path.u8string();
    std::string bytes, fault;
    if (!ReadWholeFile(path, shown, kLargestCertificateFile, bytes, fault)) return "\"issuing_certificate\": " + fault;
    if (!IsCertificate(bytes)) return "\"issuing_certificate\": " + shown + " is not an X.509 certificate (PEM or DER)";
    settings.certificatePath = shown;
    settings.issuingCertificate = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return {};
  }
  if (key == "expiry_key" || key == "expiry_iv") {
    const bool isKey = key == "expiry_key";
    const std::size_t size = isKey ? kExpiryKeySize : kExpiryIvSize;
    const std::string wanted = std::to_string(size) + " printable ASCII characters";
    if (!value.IsString()) return WrongType(key.c_str(), ("a string of " + wanted).c_str(), value);
    // Neither the value nor its length is shown.
    if (value.AsString().size() != size || !IsExpiryKeyText(value.AsString())) {
      return "\"" + key + "\" must be " + wanted;
    }
    (isKey ? settings.expiryKey : settings.expiryIv) = value.AsString();
    return {};
  }
  if (key == "time_servers") {
    const char* wanted = "an array of two host names or dotted IPv4 addresses [PRIMARY, FALLBACK]";
    if (!value.IsArray()) return WrongType("time_servers", wanted, value);
    const auto& items = value.Items();
    if (items.size() != 2 || !items[0].IsString() || !items[1].IsString() || !IsServerName(items[0].AsString()) ||
        !IsServerName(items[1].AsString())) {
      return std::string("\"time_servers\" must be ") + wanted;
    }
    settings.timeServers = TimeServerSettings{items[0].AsString(), items[1].AsString()};
    return {};
  }
  return "unknown key " + ShownKey(key) +
         " (known: organization, issuing_certificate, expiry_key, expiry_iv, time_servers)";
}

}  // namespace

std::optional<PlugInSettingsFile> ReadSettingsFile(const std::string& path, std::string& error) {
  std::string text, fault;
  if (!ReadWholeFile(std::filesystem::path(path), path, kLargestSettingsFile, text, fault)) {
    error = path + ": " + fault;
    return std::nullopt;
  }
  JsonParseError parseError;
  std::optional<JsonValue> document = ParseJson(text, &parseError);
  if (!document) {
    // The position only: the text around it may hold a secret.
    error = path + ": not JSON: " + parseError.message + " at line " + std::to_string(parseError.line) +
            ", column " + std::to_string(parseError.column);
    return std::nullopt;
  }
  if (!document->IsObject()) {
    error = path + ": the settings must be a JSON object, not " + JsonValue::KindName(document->kind());
    return std::nullopt;
  }
  PlugInSettingsFile settings;
  settings.path = path;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (const auto& [key, value] : document->Members()) {
    fault = TakeMember(key, value, folder, settings);
    if (!fault.empty()) {
      error = path + ": " + fault;
      return std::nullopt;
    }
  }
  return settings;
}

void ApplySettingsFile(const PlugInSettingsFile& settings) {
  if (settings.timeServers) SetTimeServerSettings(*settings.timeServers);
  if (settings.organization) SetExpectedOrganization(*settings.organization);
  if (settings.issuingCertificate) SetIssuingCertificate(*settings.issuingCertificate);
  if (settings.expiryKey || settings.expiryIv) {
    // The one left out keeps the value in force.
    const ExpiryRecordKey& current = GetExpiryRecordKey();
    const std::string key = settings.expiryKey ? *settings.expiryKey : std::string(current.key.begin(), current.key.end());
    const std::string iv = settings.expiryIv ? *settings.expiryIv : std::string(current.iv.begin(), current.iv.end());
    SetExpiryRecordKey(key, iv);
  }
}

bool UseSettingsFile(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  std::optional<PlugInSettingsFile> settings = ReadSettingsFile(path, error);
  if (!settings) return false;
  ApplySettingsFile(*settings);
  return true;
}

}  // namespace vl::hostsim
