#include "hostsim/read_contents_command.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "hostsim/json_writer.h"
#include "platform/ansi_code_page.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"

namespace vl::hostsim {

namespace {

const char kUsage[] = "usage: vlhost read-contents FILE.der [--json]\n";

constexpr std::size_t kSha256Length = 32;
constexpr std::size_t kSha512Length = 64;

struct ReadContentsOptions {
  std::string path;
  bool json = false;
};

bool ParseOptions(const std::vector<std::string>& args, ReadContentsOptions& options,
                  std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--json") {
      options.json = true;
    } else if (options.path.empty() && !arg.empty() && arg[0] != '-') {
      options.path = arg;
    } else {
      err << "vlhost read-contents: unexpected argument '" << arg << "'\n" << kUsage;
      return false;
    }
  }
  if (options.path.empty()) {
    err << kUsage;
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// A zero-terminated ANSI field as UTF-8.
template <std::size_t N>
std::string Utf8Of(const char (&field)[N]) {
  const std::size_t length = strnlen(field, N);
  if (length == 0) return {};
  char16_t wide[N];
  const int units = platform::MultiByteToWide(platform::CodePage::kAnsi, field,
                                              static_cast<int>(length), wide, static_cast<int>(N));
  char utf8[3 * N];
  const int bytes = units > 0 ? platform::WideToMultiByte(platform::CodePage::kUtf8, wide, units,
                                                          utf8, static_cast<int>(sizeof utf8))
                              : 0;
  return std::string(utf8, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
}

// Hex of a digest field, which keeps no length: 64 bytes for "SHA 512",
// else 32, and nothing when no byte was stored.
template <std::size_t N>
std::string DigestHex(const std::uint8_t (&field)[N], const char* algorithmName) {
  bool stored = false;
  for (std::uint8_t byte : field) stored = stored || byte != 0;
  if (!stored) return {};
  const std::size_t count = std::strcmp(algorithmName, "SHA 512") == 0 ? kSha512Length : kSha256Length;
  std::string hex;
  char pair[3];
  for (std::size_t i = 0; i < count && i < N; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", field[i]);
    hex += pair;
  }
  return hex;
}

std::string AccuracyText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", seconds);
  return text;
}

void PrintSubject(std::ostream& out, const char* indent, const CertSubject& subject) {
  out << indent << "country: " << Utf8Of(subject.country) << "\n"
      << indent << "organization: " << Utf8Of(subject.organization) << "\n"
      << indent << "organizational unit: " << Utf8Of(subject.organizationalUnit) << "\n"
      << indent << "common name: " << Utf8Of(subject.commonName) << "\n";
}

void PrintSignedData(std::ostream& out, const char* title, const SignedDataInfo& info) {
  out << title << ":\n";
  PrintSubject(out, "  ", info.subject);
  out << "  digest algorithm: " << info.digestAlgorithmName << "\n"
      << "  message digest: " << DigestHex(info.messageDigest, info.digestAlgorithmName) << "\n"
      << "  certificates length: " << info.certificatesLength << "\n";
}

void PrintTimestamp(std::ostream& out, const TimestampInfo& info) {
  out << "timestamp:\n"
      << "  version: " << static_cast<unsigned>(info.version) << "\n"
      << "  policy identifier: " << info.policyIdentifier << "\n"
      << "  hash algorithm: " << info.hashAlgorithmName << "\n"
      << "  hashed message: " << DigestHex(info.hashedMessage, info.hashAlgorithmName) << "\n"
      << "  serial number: " << info.serialNumber << "\n"
      << "  generation time: " << Utf8Of(info.generationTime) << "\n"
      << "  accuracy: " << AccuracyText(info.accuracy) << "\n"
      << "  ordering: " << (info.ordering != 0 ? "true" : "false") << "\n"
      << "  tsa name:\n";
  PrintSubject(out, "    ", info.tsaName);
}

void WriteSubject(JsonWriter& json, const char* key, const CertSubject& subject) {
  json.Key(key)
      .BeginObject()
      .Field("country", Utf8Of(subject.country))
      .Field("organization", Utf8Of(subject.organization))
      .Field("organizationalUnit", Utf8Of(subject.organizationalUnit))
      .Field("commonName", Utf8Of(subject.commonName))
      .EndObject();
}

void WriteSignedData(JsonWriter& json, const char* key, const SignedDataInfo& info) {
  json.Key(key).BeginObject();
  WriteSubject(json, "subject", info.subject);
  json.Field("digestAlgorithm", std::string(info.digestAlgorithmName))
      .Field("messageDigest", DigestHex(info.messageDigest, info.digestAlgorithmName))
      .Field("certificatesLength", info.certificatesLength)
      .EndObject();
}

void WriteTimestamp(JsonWriter& json, const TimestampInfo& info) {
  json.Key("timestamp")
      .BeginObject()
      .Field("version", info.version)
      .Field("policyIdentifier", std::string(info.policyIdentifier))
      .Field("hashAlgorithm", std::string(info.hashAlgorithmName))
      .Field("hashedMessage", DigestHex(info.hashedMessage, info.hashAlgorithmName))
      .Field("serialNumber", info.serialNumber)
      .Field("generationTime", Utf8Of(info.generationTime))
      .Field("accuracy", info.accuracy)
      .Field("ordering", info.ordering != 0);
  WriteSubject(json, "tsaName", info.tsaName);
  json.EndObject();
}

}  // namespace

int RunReadContentsCommand(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
  ReadContentsOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::vector<std::uint8_t> bytes;
  if (!ReadFile(options.path, bytes)) {
    err << "vlhost read-contents: cannot read " << options.path << "\n";
    return 1;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    err << "vlhost read-contents: " << options.path << " is too large for a signature\n";
    return 1;
  }
  ReadSignatureContents(bytes.empty() ? nullptr : bytes.data(),
                        static_cast<std::int32_t>(bytes.size()));

  if (options.json) {
    JsonWriter json(out);
    json.BeginObject();
    WriteSignedData(json, "signer", gSignerInfo);
    WriteSignedData(json, "token", gTokenInfo);
    WriteTimestamp(json, gTimestampInfo);
    json.EndObject();
  } else {
    PrintSignedData(out, "signer", gSignerInfo);
    PrintSignedData(out, "token", gTokenInfo);
    PrintTimestamp(out, gTimestampInfo);
  }
  return 0;
}

}  // namespace vl::hostsim
