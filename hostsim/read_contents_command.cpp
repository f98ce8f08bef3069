#include "hostsim/read_contents_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include "hostsim/ansi_text.h"
#include "hostsim/command_line.h"
#include "hostsim/json_writer.h"
#include "sigcontent/signature_contents.h"
#include "sigcontent/signature_info.h"

namespace vl::hostsim {

const char kReadContentsUsage[] =
    "vlhost read-contents FILE.der [--json]\n"
    "  runs the plug-in's CMS contents reader over the file (a signature's \"Contents\" bytes, zero\n"
    "  padding allowed) and prints the signer, token and timestamp records it fills\n"
    "  --json  print the records as JSON\n";

namespace {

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
      err << "vlhost read-contents: unexpected argument '" << arg << "'\n";
      PrintUsage(err, kReadContentsUsage);
      return false;
    }
  }
  if (options.path.empty()) {
    err << "vlhost read-contents: which file?\n";
    PrintUsage(err, kReadContentsUsage);
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  error = DirectoryInsteadOfFile(path);
  if (!error.empty()) return false;
  std::ifstream file(path, std::ios::binary);
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// A reader that recognised nothing leaves the three records as cleared.
template <typename Record>
bool IsCleared(const Record& record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  return std::all_of(bytes, bytes + sizeof record, [](std::uint8_t byte) { return byte == 0; });
}

// The records keep digests whole but not their lengths: these come from the
// digest algorithm identifiers of the signature itself, as OpenSSL decodes
// it. 0 where it cannot tell.
struct DigestLengths {
  std::size_t signer = 0;   // the signer information's digest algorithm
  std::size_t token = 0;    // the token's signer information's
  std::size_t imprint = 0;  // the TSTInfo's message imprint's
};

std::size_t LengthOfDigest(const X509_ALGOR* algorithm) {
  if (algorithm == nullptr) return 0;
  const ASN1_OBJECT* identifier = nullptr;
  X509_ALGOR_get0(&identifier, nullptr, nullptr, algorithm);
  const EVP_MD* digest = identifier != nullptr ? EVP_get_digestbyobj(identifier) : nullptr;
  const int size = digest != nullptr ? EVP_MD_get_size(digest) : 0;
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

std::size_t LengthOfFirstSigner(CMS_ContentInfo* cms, CMS_SignerInfo** signer) {
  STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms);
  *signer = sk_CMS_SignerInfo_num(signers) > 0 ? sk_CMS_SignerInfo_value(signers, 0) : nullptr;
  if (*signer == nullptr) return 0;
  X509_ALGOR* digest = nullptr;
  CMS_SignerInfo_get0_algs(*signer, nullptr, nullptr, &digest, nullptr);
  return LengthOfDigest(digest);
}

// The token and its TSTInfo's imprint, from the first timeStampToken
// attribute of `signer`.
void AddTokenLengths(CMS_SignerInfo* signer, DigestLengths& lengths) {
  const int at = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
  const ASN1_TYPE* value =
      at >= 0 ? X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, at), 0) : nullptr;
  if (value == nullptr || value->type != V_ASN1_SEQUENCE) return;
  const unsigned char* p = value->value.sequence->data;
  CMS_ContentInfo* token = d2i_CMS_ContentInfo(nullptr, &p, value->value.sequence->length);
  if (token == nullptr) return;
  CMS_SignerInfo* tokenSigner = nullptr;
  lengths.token = LengthOfFirstSigner(token, &tokenSigner);
  if (ASN1_OCTET_STRING** content = CMS_get0_content(token); content != nullptr && *content != nullptr) {
    const unsigned char* q = ASN1_STRING_get0_data(*content);
    if (TS_TST_INFO* info = d2i_TS_TST_INFO(nullptr, &q, ASN1_STRING_length(*content))) {
      lengths.imprint = LengthOfDigest(TS_MSG_IMPRINT_get_algo(TS_TST_INFO_get_msg_imprint(info)));
      TS_TST_INFO_free(info);
    }
  }
  CMS_ContentInfo_free(token);
}

DigestLengths FindDigestLengths(const std::vector<std::uint8_t>& bytes) {
  DigestLengths lengths;
  ERR_set_mark();  // what does not decode leaves no error behind
  const unsigned char* p = bytes.data();
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(bytes.size()));
  if (cms == nullptr) {
    ERR_pop_to_mark();
    return lengths;
  }
  CMS_SignerInfo* signer = nullptr;
  lengths.signer = LengthOfFirstSigner(cms, &signer);
  STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms);
  for (int i = 0; i < sk_CMS_SignerInfo_num(signers) && lengths.token == 0; ++i) {
    AddTokenLengths(sk_CMS_SignerInfo_value(signers, i), lengths);
  }
  CMS_ContentInfo_free(cms);
  ERR_pop_to_mark();
  return lengths;
}

// Hex of a digest field: `length` bytes, else the length that the algorithm
// name gives, else the bytes up to the last one that is not zero; nothing
// when no byte was stored.
template <std::size_t N>
std::string DigestHex(const std::uint8_t (&field)[N], std::size_t length, const char* algorithmName) {
  std::size_t stored = N;
  while (stored > 0 && field[stored - 1] == 0) --stored;
  if (stored == 0) return {};
  std::size_t count = length;
  if (count == 0 && std::strcmp(algorithmName, "SHA 512") == 0) count = 64;
  if (count == 0 && std::strcmp(algorithmName, "SHA 256") == 0) count = 32;
  if (count == 0) count = stored;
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

void PrintSignedData(std::ostream& out, const char* title, const SignedDataInfo& info,
                     std::size_t digestLength) {
  out << title << ":\n";
  PrintSubject(out, "  ", info.subject);
  out << "  digest algorithm: " << info.digestAlgorithmName << "\n"
      << "  message digest: " << DigestHex(info.messageDigest, digestLength, info.digestAlgorithmName)
      << "\n"
      << "  certificates length: " << info.certificatesLength << "\n";
}

void PrintTimestamp(std::ostream& out, const TimestampInfo& info, std::size_t imprintLength) {
  out << "timestamp:\n"
      << "  version: " << static_cast<unsigned>(info.version) << "\n"
      << "  policy identifier: " << info.policyIdentifier << "\n"
      << "  hash algorithm: " << info.hashAlgorithmName << "\n"
      << "  hashed message: " << DigestHex(info.hashedMessage, imprintLength, info.hashAlgorithmName)
      << "\n"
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

void WriteSignedData(JsonWriter& json, const char* key, const SignedDataInfo& info,
                     std::size_t digestLength) {
  json.Key(key).BeginObject();
  WriteSubject(json, "subject", info.subject);
  json.Field("digestAlgorithm", std::string(info.digestAlgorithmName))
      .Field("messageDigest", DigestHex(info.messageDigest, digestLength, info.digestAlgorithmName))
      .Field("certificatesLength", info.certificatesLength)
      .EndObject();
}

void WriteTimestamp(JsonWriter& json, const TimestampInfo& info, std::size_t imprintLength) {
  json.Key("timestamp")
      .BeginObject()
      .Field("version", info.version)
      .Field("policyIdentifier", std::string(info.policyIdentifier))
      .Field("hashAlgorithm", std::string(info.hashAlgorithmName))
      .Field("hashedMessage", DigestHex(info.hashedMessage, imprintLength, info.hashAlgorithmName))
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
  if (AsksForHelp(args)) {
    PrintUsage(out, kReadContentsUsage);
    return 0;
  }
  ReadContentsOptions options;
  if (!ParseOptions(args, options, err)) return 2;

  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFile(options.path, bytes, error)) {
    err << "vlhost read-contents: " << error << "\n";
    return 1;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    err << "vlhost read-contents: " << options.path << " is too large for a signature\n";
    return 1;
  }
  ReadSignatureContents(bytes.empty() ? nullptr : bytes.data(),
                        static_cast<std::int32_t>(bytes.size()));
  const DigestLengths lengths = FindDigestLengths(bytes);
  const bool recognised = !IsCleared(gSignerInfo) || !IsCleared(gTokenInfo) || !IsCleared(gTimestampInfo);

  if (!recognised) {
    err << "vlhost read-contents: nothing recognised in " << options.path
        << ": it does not begin with CMS signed data that the contents reader walks\n";
  }
  if (options.json) {
    JsonWriter json(out);
    json.BeginObject().Field("recognised", recognised);
    WriteSignedData(json, "signer", gSignerInfo, lengths.signer);
    WriteSignedData(json, "token", gTokenInfo, lengths.token);
    WriteTimestamp(json, gTimestampInfo, lengths.imprint);
    json.EndObject();
  } else if (recognised) {
    PrintSignedData(out, "signer", gSignerInfo, lengths.signer);
    PrintSignedData(out, "token", gTokenInfo, lengths.token);
    PrintTimestamp(out, gTimestampInfo, lengths.imprint);
  }
  return recognised ? 0 : 1;
}

}  // namespace vl::hostsim
