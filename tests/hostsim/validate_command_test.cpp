// vlhost validate over real signed PDFs (written by vl-pdf-fixtures for the
// test run) with the plug-in linked in and a loopback time server: its
// options and usage errors, its report read back as JSON, what it writes and
// renders, and what it reports of a faulty plug-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "checker/checker_state.h"
#include "fixtures/sntp/sntp_responder.h"
#include "host/settings.h"
#include "fixtures/pdf/incremental_update.h"
#include "hostsim/containers.h"
#include "hostsim/json_reader.h"
#include "hostsim/signature_requests.h"
#include "hostsim/time_failure.h"
#include "hostsim/validate_command.h"
#include "hostsim/validation_report.h"
#include "nettime/network_time.h"
#include "platform/ansi_code_page.h"
#include "platform/error_codes.h"
#include "plugin/plugin_state.h"
#include "tests/hostsim/scripted_plugin.h"
#include "tests/hostsim/test_documents.h"

namespace vl::testing {
namespace {

using hostsim::JsonValue;

const std::string kTestCa = std::string(VL_SOURCE_DIR) + "/fixtures/keys/test-issuing-ca.pem";

std::string FixtureFolder() {
  const char* folder = std::getenv("VL_PDF_FIXTURES");
  return folder != nullptr ? folder : "";
}

struct CommandRun {
  int code = -1;
  std::string out, err;
  JsonValue json;  // the report, when --json was given and it parsed
};

std::string LastLine(const std::string& text) {
  if (text.empty() || text.back() != '\n') return "<no line feed at the end>";
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1, text.size() - 1 - (start + 1));
}

// The line of the text report that follows `line`.
std::string LineAfter(const std::string& text, const std::string& line) {
  const std::size_t at = text.find(line + "\n");
  if (at == std::string::npos) return "<no line " + line + ">";
  const std::size_t start = at + line.size() + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// A copy of `from` with `original` replaced by `replacement`, a text of the
// same length, so that every offset of the file stays right.
void CopyReplacing(const std::string& from, const std::string& to, const std::string& original,
                   const std::string& replacement) {
  ASSERT_EQ(original.size(), replacement.size());
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = bytes.find(original);
  ASSERT_NE(at, std::string::npos) << original << " is not in " << from;
  bytes.replace(at, original.size(), replacement);
  std::ofstream(to, std::ios::binary) << bytes;
}

class ValidateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FixtureFolder().empty()) << "VL_PDF_FIXTURES names no folder: run the tests through ctest";
    Reset();
    responder_ = fixtures::SntpResponder::OnFreeAddress({});
    settings_ = folder_.File("settings.json");
    std::ofstream(settings_) << "{\"time_servers\": [\"" << responder_->address() << "\", \"" << responder_->address()
                             << "\"], \"issuing_certificate\": \"" << kTestCa << "\"}";
  }
  void TearDown() override {
    Reset();
    platform::SetAnsiCodePage(1252);
  }
  static void Reset() {
    ResetPlugInCoreForTesting();
    ResetCheckerStateForTesting();
    ResetNetworkTimeForTesting();
    RestoreBuiltInSettings();
  }

  static std::string Fixture(const std::string& variant) { return FixtureFolder() + "/" + variant + ".pdf"; }

  static CommandRun Finish(int code, const std::ostringstream& out, const std::ostringstream& err,
                    const std::vector<std::string>& args) {
    CommandRun run{code, out.str(), err.str(), {}};
    if (std::find(args.begin(), args.end(), "--json") != args.end() && !run.out.empty()) {
      hostsim::JsonParseError error;
      auto json = hostsim::ParseJson(run.out, &error);
      EXPECT_TRUE(json) << "the report is no JSON: " << error.message << "\n" << run.out;
      if (json) run.json = std::move(*json);
    }
    return run;
  }

  // The command as vlhost runs it.
  static CommandRun Command(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = hostsim::RunValidateCommand(args, out, err);
    return Finish(code, out, err, args);
  }

  // A variant validated with the loopback settings.
  CommandRun Validate(const std::string& variant, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {Fixture(variant), "--settings", settings_, "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return Command(args);
  }

  // A run with the tests' scripted plug-in in place of the real one.
  static CommandRun Scripted(const ScriptedValidation& script, const std::string& document, bool json = true) {
    auto module = ScriptedPlugIn(&script);
    hostsim::ValidateOptions options;
    options.document = document;
    options.json = json;
    std::ostringstream out, err;
    const int code = hostsim::RunValidation(options, *module, out, err);
    return Finish(code, out, err, json ? std::vector<std::string>{"--json"} : std::vector<std::string>{});
  }

  // A settings file with the test issuing CA and these time servers.
  std::string SettingsWithTimeServers(const std::string& primary, const std::string& fallback) {
    const std::string path = folder_.File("servers.json");
    std::ofstream(path) << "{\"time_servers\": [\"" << primary << "\", \"" << fallback
                        << "\"], \"issuing_certificate\": \"" << kTestCa << "\"}";
    return path;
  }

  static std::vector<std::int64_t> Values(const JsonValue& validation) {
    std::vector<std::int64_t> values;
    for (const char* key : {"digest", "trustFlags", "id", "expired"}) {
      const JsonValue* value = validation["values"].Find(key);
      values.push_back(value == nullptr ? -1 : value->AsInteger());
    }
    return values;
  }

  TemporaryFolder folder_;
  std::unique_ptr<fixtures::SntpResponder> responder_;
  std::string settings_;
};

TEST_F(ValidateCommandTest, RefusesBadArgumentsBeforeAnythingRuns) {
  const std::string valid = Fixture("valid");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "which document?"},
      {{valid, valid}, "unexpected argument '" + valid + "'"},
      {{valid, "--verbose"}, "unexpected argument '--verbose'"},
      {{valid, "--format"}, "--format needs a value"},
      {{valid, "--format", "four"}, "--format needs a whole number, not 'four'"},
      {{valid, "--method", "3x"}, "--method needs a whole number, not '3x'"},
      {{valid, "--method", "4294967296"}, "--method needs a whole number, not '4294967296'"},
      {{valid, "--out", ""}, "--out needs a value"},
      {{valid, "--out", "a.pdf", "--out", "b.pdf"}, "--out is given twice"},
      {{valid, "--settings", settings_, "--plugin", "VLHandler.api"},
       "--settings cannot be used with --plugin: a plug-in file has its settings built in"},
      {{valid, "--out", FixtureFolder() + "/../" + std::filesystem::path(FixtureFolder()).filename().string() +
                            "/valid.pdf"},
       "--out and --png must not name the document itself"},
      {{valid, "--out", "same.pdf", "--png", "same.pdf"}, "--out and --png must name two files"},
      {{valid, "--out", FixtureFolder()}, "--out: " + FixtureFolder() + " is a directory"},
      {{valid, "--png", FixtureFolder() + "/"}, "--png: " + FixtureFolder() + "/ is a directory"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Command(c.args);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_EQ(run.err.rfind("vlhost validate: " + c.message + "\nusage: vlhost validate FILE.pdf", 0), 0u) << run.err;
  }
  EXPECT_TRUE(responder_->Requests().empty()) << "nothing asked for the time";
}

TEST_F(ValidateCommandTest, ASettingsFileThatCannotBeUsedStopsTheRunFirst) {
  std::ofstream(folder_.File("bad.json")) << "{\"organisation\": \"Veltrum\"}";
  // Checked before the document, which does not exist either.
  const CommandRun run = Command({folder_.File("none.pdf"), "--settings", folder_.File("bad.json"), "--json"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vlhost validate: " + folder_.File("bad.json") +
                         ": unknown key \"organisation\" (known: organization, issuing_certificate, expiry_key, "
                         "expiry_iv, time_servers)\n");
}

TEST_F(ValidateCommandTest, ReportsAValidSignature) {
  const CommandRun run = Validate("valid");
  EXPECT_EQ(run.code, 0) << run.err << run.out;
  const JsonValue& report = run.json;
  EXPECT_EQ(report["document"].AsString(), Fixture("valid"));
  EXPECT_EQ(report["plugin"].AsString(), "the plug-in linked into vlhost");
  EXPECT_EQ(report["settings"].AsString(), settings_);
  EXPECT_TRUE(report["error"].IsNull());
  ASSERT_EQ(report["fields"].Items().size(), 1u);
  EXPECT_EQ(report["fields"][0]["name"].AsString(), "Signature1");
  EXPECT_TRUE(report["fields"][0]["namesHandler"].AsBool());
  EXPECT_EQ(report["fields"][0]["layer"].AsString(), "unchanged");

  ASSERT_EQ(report["validations"].Items().size(), 1u);
  const JsonValue& validation = report["validations"][0];
  EXPECT_EQ(validation["field"].AsString(), "Signature1");
  EXPECT_EQ(validation["verdict"].AsString(), "VALID");
  EXPECT_EQ(validation["layer"].AsString(), "n5");
  EXPECT_TRUE(validation["noDate"].IsNull()) << "the date came";
  EXPECT_EQ(validation["bytesAfterSignedRanges"].AsInteger(), 0) << "the signed ranges reach the end of the file";
  EXPECT_TRUE(report["warnings"].Items().empty());
  EXPECT_EQ(validation["format"].AsInteger(), 4);
  EXPECT_EQ(validation["digestMethod"].AsInteger(), 3);
  EXPECT_EQ(validation["digestLength"].AsInteger(), 32);
  EXPECT_EQ(validation["valueLength"].AsInteger(), 16384) << "Contents with its zero padding";
  EXPECT_EQ(validation["result"].AsInteger(), 1);
  EXPECT_EQ(Values(validation), (std::vector<std::int64_t>{7, 0xffff, 4, 6}));
  std::vector<std::string> order;
  for (const JsonValue& put : validation["puts"].Items()) order.push_back(put["key"].AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"digest", "trustFlags", "id", "expired"}));
  EXPECT_EQ(validation["layers"]["Signature1"].AsString(), "n5");

  const JsonValue& state = validation["state"];
  EXPECT_EQ(state["signatureState"].AsInteger(), 1);
  EXPECT_EQ(state["name"].AsString(), "valid");
  EXPECT_TRUE(state["digestReady"].AsBool());
  EXPECT_EQ(state["reason"].AsString(), "Document approved");
  EXPECT_EQ(state["location"].AsString(), "Seoul, KR");
  EXPECT_EQ(state["contactInfo"].AsString(), "signing@veltrum.test");
  EXPECT_EQ(state["date"].AsString(), "20240715093000+09'00'");
  EXPECT_EQ(state["expiryEnd"].AsString(), "20991231");
  EXPECT_EQ(state["expiryNumber"].AsInteger(), 1);
  EXPECT_EQ(validation["appearance"]["layer1"].AsString(), "Veltrum Signature Valid");
  EXPECT_TRUE(validation["problems"].Items().empty());
  EXPECT_TRUE(report["problems"].Items().empty());
  EXPECT_TRUE(report["ok"].AsBool());
  EXPECT_EQ(responder_->Requests().size(), 1u) << "the date came from the loopback server";
}

// The steps' seconds go to the error output only: the report stays as it is.
TEST_F(ValidateCommandTest, TimingsAreOneLineOfTheErrorOutput) {
  const CommandRun plain = Validate("valid");
  const CommandRun timed = Validate("valid", {"--timings"});
  EXPECT_EQ(timed.code, 0) << timed.err;
  EXPECT_TRUE(plain.err.empty()) << plain.err;
  EXPECT_EQ(timed.json["validations"][0]["result"].AsInteger(), 1);
  EXPECT_TRUE(std::regex_match(timed.err, std::regex("timings: load [0-9.]+ s open [0-9.]+ s "
                                                     "validation [0-9.]+ s unload [0-9.]+ s\n")))
      << timed.err;
}

TEST_F(ValidateCommandTest, ReportsWhatTheCheckerJudgedForEachVariant) {
  const struct {
    const char* variant;
    std::vector<std::int64_t> values;  // -1: not put
    const char* layer;
    std::int64_t state;
    const char* verdict;
  } cases[] = {
      {"expired", {7, 0xffff, 4, 7}, "n7", 3, "EXPIRED"},
      {"exempt", {7, 0xffff, 4, 6}, "n5", 1, "VALID"},
      {"tampered", {6, 0xffff, 2, 6}, "n6", 2, "INVALID"},
      {"other-issuer", {6, 0xffff, 2, 6}, "n6", 2, "INVALID"},
      {"org-mismatch", {6, 0xffff, 2, 6}, "n6", 2, "INVALID"},
      {"subfilter-refused", {0, 0xffff, 1, 6}, "unchanged", 0, "UNKNOWN"},
  };
  for (const auto& c : cases) {
    Reset();
    const CommandRun run = Validate(c.variant);
    EXPECT_EQ(run.code, 0) << c.variant << ": " << run.out;
    const JsonValue& validation = run.json["validations"][0];
    EXPECT_EQ(Values(validation), c.values) << c.variant;
    EXPECT_EQ(validation["layers"]["Signature1"].AsString(), c.layer) << c.variant;
    EXPECT_EQ(validation["state"]["signatureState"].AsInteger(), c.state) << c.variant;
    EXPECT_EQ(validation["verdict"].AsString(), c.verdict) << c.variant;
    EXPECT_TRUE(validation["noDate"].IsNull()) << c.variant << ": the unknown state of a judged field had a date";
  }
}

TEST_F(ValidateCommandTest, ValidatesFieldAfterFieldInOneProcess) {
  const CommandRun run = Validate("two-fields");
  EXPECT_EQ(run.code, 0) << run.out;
  const auto& validations = run.json["validations"].Items();
  ASSERT_EQ(validations.size(), 2u);
  EXPECT_EQ(validations[0]["field"].AsString(), "Signature1");
  EXPECT_EQ(validations[1]["field"].AsString(), "Signature2");
  for (const JsonValue& validation : validations) {
    // Each walk judges both fields; the last one judged decides the values.
    EXPECT_EQ(validation["layers"]["Signature1"].AsString(), "n7");
    EXPECT_EQ(validation["layers"]["Signature2"].AsString(), "n5");
    EXPECT_EQ(Values(validation), (std::vector<std::int64_t>{7, 0xffff, 4, 6}));
    EXPECT_EQ(validation["state"]["reason"].AsString(), "Second approval");
  }
  EXPECT_EQ(responder_->Requests().size(), 1u) << "the date, once known, is not asked again";
}

TEST_F(ValidateCommandTest, NamesNestedFieldsAndHandsOverWhatTheOptionsSay) {
  CommandRun run = Validate("nested-kids");
  EXPECT_EQ(run.json["validations"][0]["field"].AsString(), "Approvals.Signature1");
  EXPECT_EQ(run.json["validations"][0]["layers"]["Approvals.Signature1"].AsString(), "n5");

  const struct {
    std::vector<std::string> options;
    std::int64_t format, method, digestLength;
  } cases[] = {
      {{"--method", "2"}, 4, 2, 20},
      {{"--method", "5"}, 4, 5, 32},
      {{"--method", "0"}, 4, 0, 0},
      {{"--format", "1", "--method", "3"}, 1, 3, 32},
  };
  for (const auto& c : cases) {
    Reset();
    run = Validate("valid", c.options);
    const JsonValue& validation = run.json["validations"][0];
    EXPECT_EQ(validation["format"].AsInteger(), c.format);
    EXPECT_EQ(validation["digestMethod"].AsInteger(), c.method);
    EXPECT_EQ(validation["digestLength"].AsInteger(), c.digestLength);
    EXPECT_EQ(validation["result"].AsInteger(), 1);
  }

  Reset();
  run = Validate("no-contents");
  EXPECT_TRUE(run.json["validations"][0]["valueLength"].IsNull()) << "no Contents string: no value";
  EXPECT_EQ(run.json["validations"][0]["layers"]["Signature1"].AsString(), "unchanged");
}

TEST_F(ValidateCommandTest, ShowsTheCheckersAnsiTextsInUtf8) {
  ASSERT_TRUE(platform::SetAnsiCodePage(949));
  const CommandRun run = Validate("korean-texts");
  EXPECT_EQ(run.code, 0) << run.out;
  const JsonValue& state = run.json["validations"][0]["state"];
  EXPECT_EQ(state["reason"].AsString(), "서명 승인");
  EXPECT_EQ(state["contactInfo"].AsString(), "담당자 김민수");
}

TEST_F(ValidateCommandTest, ListsFieldsThatDoNotNameTheHandlerWithoutValidatingThem) {
  const std::string path = folder_.File("other-handler.pdf");
  WritePdf(path, [](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle field = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /FT /Sig /T (Other) /V << /Filter /Adobe.PPKLite /Contents <00> >> >>"));
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
  });
  const CommandRun run = Command({path, "--settings", settings_, "--json"});
  EXPECT_EQ(run.code, 0) << run.out;
  ASSERT_EQ(run.json["fields"].Items().size(), 1u);
  EXPECT_FALSE(run.json["fields"][0]["namesHandler"].AsBool());
  EXPECT_TRUE(run.json["validations"].Items().empty());
  EXPECT_TRUE(responder_->Requests().empty());
}

TEST_F(ValidateCommandTest, SaysWhyADocumentCannotBeRead) {
  std::ofstream(folder_.File("text.pdf")) << "This is not a PDF.\n";
  const struct {
    std::string path;
    std::string message;
    bool qpdfSaysWhy;  // qpdf's own message follows
  } cases[] = {
      {folder_.File("text.pdf"), "cannot read " + folder_.File("text.pdf") + " as a PDF: ", true},
      {folder_.File("none.pdf"), "cannot read " + folder_.File("none.pdf") + " as a PDF: ", true},
      {FixtureFolder(), "cannot read " + FixtureFolder() + " as a PDF: it is a directory", false},
  };
  for (const auto& c : cases) {
    Reset();
    CommandRun run = Command({c.path, "--settings", settings_, "--json"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.json["error"].AsString().rfind(c.message, 0), 0u) << run.out;
    if (c.qpdfSaysWhy) EXPECT_GT(run.json["error"].AsString().size(), c.message.size()) << "qpdf's own message";
    EXPECT_TRUE(run.json["problems"].Items().empty()) << "the plug-in was unloaded cleanly: " << run.out;
    EXPECT_FALSE(run.json["ok"].AsBool());
    EXPECT_EQ(run.err, "vlhost validate: " + run.json["error"].AsString() + "\n");

    const std::string error = run.json["error"].AsString();
    Reset();
    run = Command({c.path, "--settings", settings_});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("\nerror: " + c.message), std::string::npos) << run.out;
    EXPECT_EQ(LastLine(run.out), "FAILED: " + error);
  }
}

TEST_F(ValidateCommandTest, WritesTheDocumentWithTheLayersItReported) {
  const std::string out = folder_.File("switched.pdf");
  CommandRun run = Validate("expired", {"--out", out});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.json["written"].AsString(), out);
  const std::string reported = run.json["validations"][0]["layers"]["Signature1"].AsString();
  EXPECT_EQ(reported, "n7");

  QPDF written;
  written.processFile(out.c_str());
  const auto fields = hostsim::FindSignatureFields(written);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(hostsim::LayerShown(fields[0].field), reported);

  // The text report says what became of the signatures.
  Reset();
  run = Command({Fixture("tampered"), "--settings", settings_, "--out", out});
  EXPECT_NE(run.out.find("written: " + out + " (its signatures no longer cover it)\n"), std::string::npos) << run.out;

  Reset();
  run = Validate("valid", {"--out", folder_.File("no-such-folder/out.pdf")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.json["error"].AsString().find("cannot write " + folder_.File("no-such-folder/out.pdf")),
            std::string::npos);
}

TEST_F(ValidateCommandTest, RendersTheSwitchedFirstPage) {
  const std::string artifacts = std::string(VL_ARTIFACTS_DIR) + "/vlhost-validate";
  std::filesystem::create_directories(artifacts);
  for (const char* variant : {"valid", "expired", "tampered"}) {
    Reset();
    const std::string png = artifacts + "/" + variant + ".png";
    std::filesystem::remove(png);
    const CommandRun run = Validate(variant, {"--png", png});
    EXPECT_EQ(run.code, 0) << run.err << run.out;
    EXPECT_EQ(run.json["rendered"].AsString(), png);
    EXPECT_TRUE(run.json["written"].IsNull()) << "without --out the document is not kept";
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), "\x89PNG\r\n\x1a\n") << png;
  }
}

TEST_F(ValidateCommandTest, ReportsWhatTheHostNoticedOfAFaultyPlugIn) {
  const std::string valid = Fixture("valid");
  ScriptedValidation clean;
  CommandRun run = Scripted(clean, valid);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.json["plugin"].AsString(), "the tests' scripted plug-in");
  EXPECT_EQ(Values(run.json["validations"][0]), (std::vector<std::int64_t>{6, 0xffff, 2, 6}));
  EXPECT_TRUE(run.json["validations"][0]["state"].IsNull()) << "no checker state of a plug-in that is not linked in";

  const struct {
    ScriptedValidation script;
    const char* problem;
    bool duringRequest;
  } cases[] = {
      {{true, true, false, false, false, false}, "1 string copy made by Cos.57 never released with AcroSupport.3", false},
      {{true, false, true, false, false, false}, "1 block allocated with AcroSupport.1 never freed", false},
      {{true, false, false, true, false, false}, "ASExtra.52 with a value that is no container", true},
      {{true, false, false, false, true, false}, "the validation callback changed its request", true},
      {{true, false, false, false, false, true}, "the signature handler is still registered after unload", false},
  };
  for (const auto& c : cases) {
    run = Scripted(c.script, valid);
    EXPECT_EQ(run.code, 1) << c.problem;
    EXPECT_FALSE(run.json["ok"].AsBool());
    ASSERT_EQ(run.json["problems"].Items().size(), 1u) << run.out;
    EXPECT_EQ(run.json["problems"][0].AsString(), c.problem);
    EXPECT_EQ(run.json["validations"][0]["problems"].Items().size(), c.duringRequest ? 1u : 0u) << c.problem;
    run = Scripted(c.script, valid, false);
    EXPECT_EQ(LastLine(run.out), "FAILED: 1 problem was recorded") << run.out;
  }
  run = Scripted(clean, valid, false);
  EXPECT_EQ(LastLine(run.out), "ok: no misuse of a host value was recorded") << run.out;
}


// What the values of a request tell the host, read back as the host reads
// them: only "digest" and "expired" count, each with its default.
TEST(VerdictTest, TheValuesTellTheHostItsVerdict) {
  using hostsim::ContainerPut;
  using hostsim::Verdict;
  const struct {
    std::vector<std::pair<const char*, std::int32_t>> puts;  // in order
    Verdict verdict;
    const char* why;
  } cases[] = {
      {{}, Verdict::kNone, "no values at all"},
      {{{"digest", 0}, {"trustFlags", 0xffff}, {"id", 1}}, Verdict::kUnknown, "no date: no expired"},
      {{{"digest", 0}, {"trustFlags", 0xffff}, {"id", 1}, {"expired", 6}}, Verdict::kUnknown, "the unknown state"},
      {{{"digest", 2}, {"expired", 7}}, Verdict::kUnknown, "0 to 2, whatever expired says"},
      {{{"trustFlags", 0xffff}}, Verdict::kUnknown, "digest missing counts as 0"},
      {{{"digest", 7}, {"trustFlags", 0xffff}, {"id", 4}, {"expired", 6}}, Verdict::kValid, "the valid state"},
      {{{"digest", 4}}, Verdict::kValid, "expired missing counts as 6"},
      {{{"digest", 7}, {"trustFlags", 0xffff}, {"id", 4}, {"expired", 7}}, Verdict::kExpired, "the expired state"},
      {{{"digest", 5}, {"expired", 0}}, Verdict::kExpired, "any expired but 6"},
      {{{"digest", 6}, {"trustFlags", 0xffff}, {"id", 2}, {"expired", 6}}, Verdict::kInvalid, "the invalid state"},
      {{{"digest", 3}}, Verdict::kInvalid, "3 is invalid too"},
      {{{"digest", 6}, {"expired", 7}}, Verdict::kExpired, "an invalid digest with another expired"},
      {{{"digest", 7}, {"digest", 6}}, Verdict::kInvalid, "the last put under a key counts"},
      {{{"digest", -1}}, Verdict::kNone, "no appearance for a negative digest"},
      {{{"digest", 8}, {"expired", 6}}, Verdict::kNone, "nor for one above 7"},
  };
  for (const auto& c : cases) {
    hostsim::ContainerStore store;
    const host::Container results = store.Make();
    for (const auto& [key, value] : c.puts) {
      ContainerPut put;
      put.key = key;
      put.integer = value;
      store.Put(results, put);
    }
    EXPECT_EQ(hostsim::VerdictOf(store, results), c.verdict) << c.why;
  }
  // A text under "digest" is no integer: the host reads the default.
  hostsim::ContainerStore store;
  const host::Container results = store.Make();
  ContainerPut text;
  text.key = "digest";
  text.kind = ContainerPut::Kind::kText;
  text.bytes = {'7'};
  store.Put(results, text);
  EXPECT_EQ(hostsim::VerdictOf(store, results), Verdict::kUnknown);
}

// Each validation's block starts with the field, its verdict and its layer;
// the values and the state follow as before.
TEST_F(ValidateCommandTest, EachValidationStartsWithTheFieldItsVerdictAndItsLayer) {
  const struct {
    const char* variant;
    std::vector<std::string> options;
    const char* headline;
  } cases[] = {
      {"valid", {}, "Signature1: VALID (n5)"},
      {"tampered", {}, "Signature1: INVALID (n6)"},
      {"expired", {}, "Signature1: EXPIRED (n7)"},
      {"subfilter-refused", {}, "Signature1: UNKNOWN (layer unchanged)"},
      {"valid", {"--format", "2", "--method", "2"}, "Signature1: no verdict (layer unchanged)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headline);
    Reset();
    std::vector<std::string> args = {Fixture(c.variant), "--settings", settings_};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CommandRun run = Command(args);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(LineAfter(run.out, c.headline), "  validation 1: \"Signature1\", format " +
                                                  std::string(c.options.empty() ? "4" : "2") + ", digest method " +
                                                  (c.options.empty() ? "3 (32" : "2 (20") +
                                                  " bytes), value of 16384 bytes")
        << run.out;
    EXPECT_EQ(LastLine(run.out), "ok: no misuse of a host value was recorded");
  }

  // Each walk judges both fields and the values tell the last one's verdict,
  // which is not the one the first field's widget shows.
  Reset();
  const CommandRun run = Command({Fixture("two-fields"), "--settings", settings_});
  EXPECT_EQ(LineAfter(run.out, "Signature1: VALID (n7)"), "  note: the widget shows n7, not the layer of VALID (n5)")
      << run.out;
  EXPECT_NE(run.out.find("\nSignature2: VALID (n5)\n  validation 2: "), std::string::npos) << run.out;
}

// Without a date the plug-in puts the unknown state's values but no
// "expired": the report says so, with the time servers and the time client's
// error.
TEST_F(ValidateCommandTest, SaysWhenTheVerdictIsUnknownForWantOfADate) {
  const std::string unresolvable = std::string(64, 'x') + ".invalid";  // refused without asking anyone
  const std::string alsoUnresolvable = std::string(64, 'y') + ".invalid";
  CommandRun run = Command({Fixture("valid"), "--settings", SettingsWithTimeServers(unresolvable, alsoUnresolvable),
                            "--json"});
  EXPECT_EQ(run.code, 0) << run.out;
  const JsonValue& noDate = run.json["validations"][0]["noDate"];
  ASSERT_FALSE(noDate.IsNull()) << run.out;
  ASSERT_EQ(noDate["timeServers"].Items().size(), 2u);
  EXPECT_EQ(noDate["timeServers"][0].AsString(), unresolvable);
  EXPECT_EQ(noDate["timeServers"][1].AsString(), alsoUnresolvable);
  EXPECT_TRUE(noDate["serverAsked"].IsNull());
  const std::int64_t error = noDate["error"].AsInteger();
  EXPECT_GE(error, platform::kWsaHostNotFound);
  EXPECT_LE(error, platform::kWsaNoData);
  EXPECT_EQ(noDate["reason"].AsString(), hostsim::TimeFailureText(static_cast<std::uint32_t>(error)));
  EXPECT_EQ(run.json["validations"][0]["verdict"].AsString(), "UNKNOWN");

  Reset();
  run = Command({Fixture("valid"), "--settings", SettingsWithTimeServers(unresolvable, alsoUnresolvable)});
  EXPECT_EQ(LineAfter(run.out, "Signature1: UNKNOWN (layer unchanged)"),
            "  no date could be had: the time servers " + unresolvable + " and " + alsoUnresolvable +
                " could not be reached: error " + std::to_string(error) + " (" +
                hostsim::TimeFailureText(static_cast<std::uint32_t>(error)) + ")")
      << run.out;

  // A server that answers with a kiss-o'-death: asked, and no date.
  fixtures::SntpResponder::Options kiss;
  kiss.shape = [](fixtures::Datagram& reply) {
    reply[1] = 0;
    std::memcpy(&reply[12], "RATE", 4);
  };
  auto kissing = fixtures::SntpResponder::OnFreeAddress(kiss);
  Reset();
  run = Command({Fixture("valid"), "--settings", SettingsWithTimeServers(kissing->address(), kissing->address())});
  EXPECT_EQ(LineAfter(run.out, "Signature1: UNKNOWN (layer unchanged)"),
            "  no date could be had: the time server " + kissing->address() +
                " gave none: error 13 (the reply is not a synchronized server's answer to the request)")
      << run.out;
  EXPECT_EQ(kissing->Requests().size(), 1u);

  // A plug-in file's own servers are not the host's to know; its error is
  // the thread's last error as the callback left it.
  ScriptedValidation noDateScript;
  noDateScript.noDate = true;
  run = Scripted(noDateScript, Fixture("valid"), false);
  EXPECT_EQ(LineAfter(run.out, "Signature1: UNKNOWN (layer unchanged)"),
            "  no date could be had: the plug-in file's own time servers gave none: error 10060 (no reply within 5 "
            "seconds)")
      << run.out;
  run = Scripted(noDateScript, Fixture("valid"));
  EXPECT_TRUE(run.json["validations"][0]["noDate"]["timeServers"].IsNull()) << run.out;
  EXPECT_EQ(run.json["validations"][0]["noDate"]["error"].AsInteger(), 10060);
}

// The host tells its user when a document was changed after signing: the
// bytes after the end of the last signed range, whatever the plug-in judged.
TEST_F(ValidateCommandTest, CountsTheBytesAfterTheSignedRanges) {
  // The valid document with an update appended after signing, which
  // changes what its page shows.
  const std::string updated = folder_.File("updated.pdf");
  std::filesystem::copy_file(Fixture("valid"), updated);
  const auto signedSize = static_cast<std::int64_t>(std::filesystem::file_size(updated));
  {
    QPDF pdf;
    pdf.processFile(updated.c_str());
    const int sizeWhenRead = pdf.getTrailer().getKey("/Size").getIntValueAsInt();
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/Contents", pdf.newStream("BT /F1 12 Tf 20 20 Td (Amount due: 9000) Tj ET"));
    std::vector<QPDFObjectHandle> changed = fixtures::pdf::ObjectsMadeSince(pdf, sizeWhenRead);
    changed.push_back(page);
    fixtures::pdf::AppendIncrementalUpdate(updated, pdf, changed);
  }
  const std::int64_t appended = static_cast<std::int64_t>(std::filesystem::file_size(updated)) - signedSize;
  ASSERT_GT(appended, 0);

  CommandRun run = Command({updated, "--settings", settings_, "--json"});
  const JsonValue& validation = run.json["validations"][0];
  EXPECT_EQ(validation["verdict"].AsString(), "VALID") << "the plug-in's verdict stands";
  EXPECT_EQ(validation["bytesAfterSignedRanges"].AsInteger(), appended);
  Reset();
  run = Command({updated, "--settings", settings_});
  EXPECT_EQ(LineAfter(run.out, "Signature1: VALID (n5)"),
            "  " + std::to_string(appended) +
                " bytes of the file follow the end of the last signed range: the document was changed after signing")
      << run.out;

  // The first of two signatures: the second was added after it.
  Reset();
  run = Command({Fixture("two-fields"), "--settings", settings_, "--json"});
  QPDF twoFields;
  twoFields.processFile(Fixture("two-fields").c_str());
  QPDFObjectHandle firstRanges = hostsim::FindSignatureFields(twoFields).at(0).field.getKey("/V").getKey("/ByteRange");
  const std::int64_t firstEnd = firstRanges.getArrayItem(2).getIntValue() + firstRanges.getArrayItem(3).getIntValue();
  EXPECT_EQ(run.json["validations"][0]["bytesAfterSignedRanges"].AsInteger(),
            static_cast<std::int64_t>(std::filesystem::file_size(Fixture("two-fields"))) - firstEnd);
  EXPECT_EQ(run.json["validations"][1]["bytesAfterSignedRanges"].AsInteger(), 0);

  // No range at all: nothing is known to be signed.
  const std::string noRanges = folder_.File("no-ranges.pdf");
  WritePdf(noRanges, [](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle field = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /FT /Sig /T (Signature1) /V << /Filter /TVRL:Veltrum /Contents <00> >> >>"));
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
  });
  Reset();
  run = Command({noRanges, "--settings", settings_, "--json"});
  EXPECT_TRUE(run.json["validations"][0]["bytesAfterSignedRanges"].IsNull()) << run.out;
  Reset();
  run = Command({noRanges, "--settings", settings_});
  EXPECT_NE(run.out.find("\n  the signature's ByteRange names no range of the file\n"), std::string::npos) << run.out;
}

// qpdf's warnings are reported: a number too large for qpdf makes the object
// that holds it unreadable, whether the host's field walk meets it or the
// plug-in's reads do.
TEST_F(ValidateCommandTest, ReportsTheWarningsOfQpdf) {
  const std::string placeholder = "1111111111111111111";  // fits in 64 bits
  const std::string tooLarge = "9999999999999999999";     // does not
  const std::string written = folder_.File("written.pdf");
  const std::string damaged = folder_.File("damaged.pdf");

  // The signature dictionary itself: the field no longer names the handler.
  WritePdf(written, [&](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle signature = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Filter /TVRL:Veltrum /ByteRange [0 10 20 " + placeholder + "] /Contents <00> >>"));
    QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Sig /T (Signature1) >>"));
    field.replaceKey("/V", signature);
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
  });
  CopyReplacing(written, damaged, placeholder, tooLarge);
  CommandRun run = Command({damaged, "--settings", settings_, "--json"});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_FALSE(run.json["fields"][0]["namesHandler"].AsBool());
  ASSERT_EQ(run.json["warnings"].Items().size(), 1u) << run.out;
  const std::string warning = run.json["warnings"][0].AsString();
  EXPECT_NE(warning.find(tooLarge), std::string::npos) << warning;
  run = Command({damaged, "--settings", settings_});
  EXPECT_NE(run.out.find("\nwarning: " + warning + "\n"), std::string::npos) << run.out;

  // An entry only the plug-in reads: the warning belongs to its request.
  WritePdf(written, [&](QPDF& pdf, QPDFObjectHandle catalog) {
    QPDFObjectHandle subFilter = pdf.makeIndirectObject(QPDFObjectHandle::parse(placeholder));
    QPDFObjectHandle signature =
        QPDFObjectHandle::parse("<< /Filter /TVRL:Veltrum /ByteRange [0 10 20 10] /Contents <00> >>");
    signature.replaceKey("/SubFilter", subFilter);
    QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Sig /T (Signature1) >>"));
    field.replaceKey("/V", signature);
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse("<< >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
  });
  CopyReplacing(written, damaged, placeholder, tooLarge);
  Reset();
  run = Command({damaged, "--settings", settings_, "--json"});
  EXPECT_TRUE(run.json["warnings"].Items().empty()) << run.out;
  ASSERT_EQ(run.json["validations"].Items().size(), 1u) << run.out;
  ASSERT_EQ(run.json["validations"][0]["warnings"].Items().size(), 1u) << run.out;
  EXPECT_NE(run.json["validations"][0]["warnings"][0].AsString().find(tooLarge), std::string::npos);
  Reset();
  run = Command({damaged, "--settings", settings_});
  EXPECT_NE(run.out.find("\n  warning: "), std::string::npos) << run.out;

  // The host's own lookups warn of nothing: a document without a form.
  WritePdf(written, [](QPDF&, QPDFObjectHandle) {});
  Reset();
  run = Command({written, "--settings", settings_, "--json"});
  EXPECT_TRUE(run.json["fields"].Items().empty());
  EXPECT_TRUE(run.json["warnings"].Items().empty()) << run.out;
}

// A render that fails leaves nothing behind, and its message names the
// user's path, not a file of vlhost's own.
TEST_F(ValidateCommandTest, ARenderThatFailsLeavesNothingBehind) {
  const std::string temporary = folder_.File("tmp");
  std::filesystem::create_directories(temporary);
  const char* oldTemporary = std::getenv("TMPDIR");
  const std::string savedTemporary = oldTemporary != nullptr ? oldTemporary : "";
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  const std::string emptyFolder = folder_.File("no-tools");
  std::filesystem::create_directories(emptyFolder);

  const struct {
    const char* why;
    std::string png;
    std::string path;     // PATH for the run
    std::string tmpdir;   // TMPDIR for the run
    std::string reason;
  } cases[] = {
      {"no such folder", folder_.File("missing/valid.png"), savedPath, temporary, ""},
      {"no pdftoppm", folder_.File("valid.png"), emptyFolder, temporary, "cannot run pdftoppm: "},
      {"no temporary folder", folder_.File("valid.png"), savedPath, folder_.File("no-tmp"), "no temporary folder: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Reset();
    setenv("PATH", c.path.c_str(), 1);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    const CommandRun run = Validate("valid", {"--png", c.png});
    setenv("PATH", savedPath.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    EXPECT_EQ(run.code, 1);
    const std::string error = run.json["error"].AsString();
    EXPECT_EQ(error.rfind("cannot render page 1 to " + c.png + ": " + c.reason, 0), 0u) << error;
    EXPECT_EQ(error.find(temporary), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(c.png));
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "left in the temporary folder";
  }
  // A render that works leaves only the image.
  Reset();
  const CommandRun run = Validate("valid", {"--png", folder_.File("valid.png")});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder_.File("valid.png")));
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  if (oldTemporary != nullptr) {
    setenv("TMPDIR", savedTemporary.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace vl::testing
