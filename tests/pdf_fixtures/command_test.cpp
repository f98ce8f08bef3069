// The vl-pdf-fixtures command: what it writes and prints, the bulk that
// --size-mib adds as page content, and its refusals.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <sys/stat.h>

#include "tests/pdf_fixtures/fixture_files.h"

namespace vl::fixtures::pdf::test {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(PdfFixtureCommand, WritesTheNamedVariantsWithBulkPageContent) {
  const TemporaryFolder temporary("pdf_command");
  const std::string folder = temporary.String();
  const CommandResult result = RunProgram(
      {Tool("VL_PDF_FIXTURES"), folder, "--only", "valid,two-fields", "--size-mib", "2"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, folder + "/valid.pdf\n" + folder + "/two-fields.pdf\n");

  for (const char* name : {"valid", "two-fields"}) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name + ".pdf";
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle contents = page.getKey("/Contents");
    ASSERT_EQ(contents.getArrayNItems(), 3) << "the visible text and 2 MiB of bulk";
    std::uint64_t bulk = 0;
    for (int i = 1; i < 3; ++i) bulk += contents.getArrayItem(i).getStreamData()->getSize();
    EXPECT_EQ(bulk, 2 * kMiB);

    QPDFObjectHandle range =
        SignatureFields(pdf).back().getKey("/V").getKey("/ByteRange");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(range.getArrayItem(2).getIntValue() +
                                         range.getArrayItem(3).getIntValue()),
              static_cast<std::uint64_t>(info.st_size));
    EXPECT_GT(static_cast<std::uint64_t>(range.getArrayItem(1).getIntValue() +
                                         range.getArrayItem(3).getIntValue()),
              2 * kMiB)
        << "the bulk lies in the signed ranges";

    const CommandResult report = RunProgram({Tool("VL_PDFSIG"), "-nocert", path});
    EXPECT_NE(report.output.find("- Total document signed"), std::string::npos) << report.output;
    EXPECT_EQ(report.output.find("Digest Mismatch"), std::string::npos) << report.output;
  }
}

TEST(PdfFixtureCommand, RefusesBadArgumentsWithoutWriting) {
  const TemporaryFolder temporary("pdf_command_refusals");
  const std::string folder = temporary.String();
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* why;
  } kCases[] = {
      {{}, 2, "no folder"},
      {{folder, "--only", "valid,no-such"}, 2, "unknown variant"},
      {{folder, "--only"}, 2, "--only without names"},
      {{folder, "--size-mib", "1.5"}, 2, "not a whole number"},
      {{folder, "--size-mib", "-1"}, 2, "negative"},
      {{folder, "--size-mib", "99999"}, 2, "too large"},
      {{folder, "--sign-with", "x"}, 2, "unknown option"},
      {{folder, folder}, 2, "two folders"},
      {{folder + "/missing/deeper", "--only", "valid"}, 1, "folder does not exist"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> command = {Tool("VL_PDF_FIXTURES")};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult result = RunProgram(command);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_NE(result.output.find("vl-pdf-fixtures"), std::string::npos) << result.output;
  }
  struct stat info {};
  EXPECT_NE(stat((folder + "/valid.pdf").c_str(), &info), 0);
}

}  // namespace
}  // namespace vl::fixtures::pdf::test
