// vlhost validate over real signed PDFs (written by vl-pdf-fixtures for the
// test run) with the plug-in linked in and a loopback time server: its
// options and usage errors, its report read back as JSON, what it writes and
// renders, and what it reports of a faulty plug-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "checker/checker_state.h"
#include "fixtures/sntp/sntp_responder.h"
#include "host/settings.h"
#include "hostsim/json_reader.h"
#include "hostsim/signature_requests.h"
#include "hostsim/validate_command.h"
#include "nettime/network_time.h"
#include "platform/ansi_code_page.h"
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
  static CommandRun Scripted(const ScriptedValidation& script, const std::string& document) {
    auto module = ScriptedPlugIn(&script);
    hostsim::ValidateOptions options;
    options.document = document;
    options.json = true;
    std::ostringstream out, err;
    const int code = hostsim::RunValidation(options, *module, out, err);
    return Finish(code, out, err, {"--json"});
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
  } cases[] = {
      {"expired", {7, 0xffff, 4, 7}, "n7", 3},
      {"exempt", {7, 0xffff, 4, 6}, "n5", 1},
      {"tampered", {6, 0xffff, 2, 6}, "n6", 2},
      {"other-issuer", {6, 0xffff, 2, 6}, "n6", 2},
      {"org-mismatch", {6, 0xffff, 2, 6}, "n6", 2},
      {"subfilter-refused", {0, 0xffff, 1, 6}, "unchanged", 0},
  };
  for (const auto& c : cases) {
    Reset();
    const CommandRun run = Validate(c.variant);
    EXPECT_EQ(run.code, 0) << c.variant << ": " << run.out;
    const JsonValue& validation = run.json["validations"][0];
    EXPECT_EQ(Values(validation), c.values) << c.variant;
    EXPECT_EQ(validation["layers"]["Signature1"].AsString(), c.layer) << c.variant;
    EXPECT_EQ(validation["state"]["signatureState"].AsInteger(), c.state) << c.variant;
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
  } cases[] = {
      {folder_.File("text.pdf"), "cannot read " + folder_.File("text.pdf") + " as a PDF: "},
      {folder_.File("none.pdf"), "cannot read " + folder_.File("none.pdf") + " as a PDF: "},
  };
  for (const auto& c : cases) {
    Reset();
    CommandRun run = Command({c.path, "--settings", settings_, "--json"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.json["error"].AsString().rfind(c.message, 0), 0u) << run.out;
    EXPECT_GT(run.json["error"].AsString().size(), c.message.size()) << "qpdf's own message follows";
    EXPECT_TRUE(run.json["problems"].Items().empty()) << "the plug-in was unloaded cleanly: " << run.out;
    EXPECT_FALSE(run.json["ok"].AsBool());
    EXPECT_EQ(run.err, "vlhost validate: " + run.json["error"].AsString() + "\n");

    Reset();
    run = Command({c.path, "--settings", settings_});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("\nerror: " + c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 7), "FAILED\n");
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
  }
}

}  // namespace
}  // namespace vl::testing
