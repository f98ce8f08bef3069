// The built-in key against the key file it was built from: the fixture
// tool reads the file and encrypts an expiry record, and the plug-in's
// decoder reads the record back with the built-in key. Prints no key.
//   expiry_key_round_trip KEY_FILE
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "checker/checker_state.h"
#include "checker/expiry_record.h"
#include "fixtures/pdf/expiry_record.h"
#include "host/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: expiry_key_round_trip KEY_FILE\n");
    return 2;
  }
  try {
    const auto file = vl::fixtures::pdf::ExpiryRecordKey::ReadFile(argv[1]);
    const vl::ExpiryRecordKey& builtIn = vl::GetExpiryRecordKey();
    if (!std::equal(file.key().begin(), file.key().end(), builtIn.key.begin(), builtIn.key.end()) ||
        !std::equal(file.iv().begin(), file.iv().end(), builtIn.iv.begin(), builtIn.iv.end())) {
      std::fprintf(stderr, "the built-in key or vector differs from the file's\n");
      return 1;
    }
    const std::string edt =
        vl::fixtures::pdf::EncryptExpiryRecord(vl::fixtures::pdf::ExpiryRecordText("20240101", "20991231", 7), file);
    vl::DecodeExpiryRecord(edt.c_str());
    if (std::strcmp(vl::gExpiryEnd, "20991231") != 0 || vl::gExpiryNumber != 7) {
      std::fprintf(stderr, "the built-in key does not decode the record the file's key encrypted\n");
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());  // names the path, never the values
    return 1;
  }
  std::printf("the built-in key decodes the record\n");
  return 0;
}
