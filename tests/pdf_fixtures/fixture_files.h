// Shared by the PDF fixture tests: every variant written once per process,
// the files' bytes, and the external tools (qpdf, pdfsig, pdftoppm, the
// fixture command) that ctest names in the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "fixtures/pdf/expiry_record.h"
#include "fixtures/pdf/pdf_fixtures.h"
#include "tests/temporary_folder.h"

namespace vl::fixtures::pdf::test {

// This process's FixtureWriter, made once.
const FixtureWriter& Writer();

// The variant as Writer() wrote it, once per process.
const WrittenFixture& Fixture(const std::string& name);

using vl::testing::TemporaryFolder;

std::string ReadWholeFile(const std::string& path);

// The program that the environment variable names; fails the test when it
// is not set.
std::string Tool(const char* variable);

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the command did not exit
  std::string output;  // standard output and standard error
};

// Runs `arguments` (the program first) without a shell.
CommandResult RunProgram(const std::vector<std::string>& arguments);

const ExpiryRecordKey& TestExpiryKey();

// The signature fields of the document in field-tree order, found the way
// the checker walks: through "Kids" of fields without "FT", each field once.
std::vector<QPDFObjectHandle> SignatureFields(QPDF& pdf);

// The bytes of `range` pairs of a ByteRange, from the file's bytes.
std::string SignedBytes(const std::string& file, const std::vector<std::int64_t>& byteRange);

}  // namespace vl::fixtures::pdf::test
