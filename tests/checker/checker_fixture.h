// What the checker's tests start from: a loaded plug-in in a strict host,
// the checker's and the content reader's state as at load, the date
// 2024-07-15 known, and the test configuration's settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "checker/checker_state.h"
#include "host/settings.h"
#include "hostsim/document_model.h"
#include "nettime/network_time.h"
#include "sigcontent/signature_info.h"
#include "tests/hostsim/test_documents.h"
#include "tests/plugin/plugin_fixture.h"

namespace vl::testing {

inline void ResetValidationState() {
  ResetCheckerStateForTesting();
  ClearSignatureInfo();
  ResetNetworkTimeForTesting();
}

// The folder of the fixture variants, written by vl-pdf-fixtures before the
// tests run: VL_PDF_FIXTURES, else the one the build names; empty when none.
inline std::string FixtureFolder() {
  const char* folder = std::getenv("VL_PDF_FIXTURES");
  if (folder != nullptr) return folder;
#ifdef VL_DEFAULT_PDF_FIXTURES
  return VL_DEFAULT_PDF_FIXTURES;
#else
  return std::string();
#endif
}

inline std::string FixturePath(const std::string& variant) { return FixtureFolder() + "/" + variant + ".pdf"; }

class CheckerTest : public PlugInTest {
 protected:
  void SetUp() override {
    ResetValidationState();
    RestoreBuiltInSettings();
    LoadFully();
    KnowDate();
  }
  void TearDown() override {
    ResetValidationState();
    RestoreBuiltInSettings();
    EXPECT_TRUE(host_.Problems().empty()) << "first problem: " << host_.Problems().front();
  }

  // The date the checker compares end dates with, as a time query leaves it.
  static void KnowDate() {
    gNetworkTime = SYSTEMTIME{2024, 7, 1, 15, 21, 34, 56, 789};
    gTimeKnown = 1;
  }

  hostsim::DocumentModel::Document& Write(const std::function<void(QPDF&, QPDFObjectHandle)>& fill) {
    const std::string path = folder_.File("doc" + std::to_string(++written_) + ".pdf");
    WritePdf(path, fill);
    return host_.Documents().Open(path);
  }

  // A fixture variant with a change made through qpdf, written anew.
  hostsim::DocumentModel::Document& Changed(const std::string& variant,
                                            const std::function<void(QPDF&)>& change) {
    QPDF pdf;
    pdf.processFile(FixturePath(variant).c_str());
    change(pdf);
    const std::string path = folder_.File(variant + "-changed" + std::to_string(++written_) + ".pdf");
    QPDFWriter writer(pdf, path.c_str());
    writer.setStaticID(true);
    writer.write();
    return host_.Documents().Open(path);
  }

  hostsim::DocumentModel::Document& Fixture(const std::string& variant) {
    return host_.Documents().Open(FixturePath(variant));
  }

  TemporaryFolder folder_;
  int written_ = 0;
};

}  // namespace vl::testing
