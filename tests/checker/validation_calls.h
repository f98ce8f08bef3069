// The host calls of one validation, written out call by call from what the
// checker does, so that a call left out, added or moved shows as a
// difference. Shared by the native tests and the Windows tests of the real
// DLL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vl::testing {

// The host calls of a validation of the "valid" fixture's one field once a
// document digest is held and the date is known: the field walk, the
// signature dictionary (its document's file asked for, though no byte range
// is read), its texts and expiry record, the valid layer switched and the
// valid state's four values put.
inline std::vector<std::string> ExpectedCallsOfValidWithADigestHeld() {
  std::vector<std::string> calls;
  auto call = [&](const char* text) { calls.push_back(text); };
  auto atom = [&](const std::string& name) { calls.push_back("Core.5 \"" + name + "\""); };
  auto get = [&](const std::string& key) {
    atom(key);
    calls.push_back("Cos.21 " + key);
  };
  auto typed = [&](const std::string& key) {
    get(key);
    call("Cos.2");
  };

  // The catalog, which holds entries, its form and the form's fields.
  call("Cos.34");
  call("Cos.2");
  typed("AcroForm");
  typed("Fields");
  call("Cos.29");
  call("Cos.25 0");
  call("Cos.2");  // the field holds entries
  get("FT");
  get("Kids");
  call("Cos.2");   // "FT" is a name,
  call("Cos.19");  // of this atom,
  atom("Sig");     // the signature field type's,
  call("Cos.2");   // and the field is a dictionary

  // Its signature dictionary, a range array of an even count and the file.
  typed("V");
  typed("ByteRange");
  call("Cos.29");
  call("Cos.5");
  call("PDModel.310");
  call("PDModel.79");
  typed("Contents");
  call("Cos.57");
  typed("SubFilter");
  for (const char* text : {"Reason", "Location", "ContactInfo", "M", "Edt"}) {
    typed(text);
    call("Cos.58 260");
  }
  call("Cos.19");
  atom("adbe.pkcs7.sha1");
  atom("adbe.pkcs7.detached");
  call("AcroSupport.3");  // the copy of "Contents" given back

  // The layer of the valid verdict.
  for (const char* step : {"AP", "N", "Resources", "XObject", "FRM", "Resources", "XObject", "n5", "Tp"}) {
    typed(step);
  }
  call("Cos.19");
  atom("V");
  atom("n2");
  call("Cos.22 n2");

  call("ASExtra.52 \"digest\" 7");
  call("ASExtra.52 \"trustFlags\" 65535");
  call("ASExtra.52 \"id\" 4");
  call("ASExtra.52 \"expired\" 6");
  return calls;
}

// Where two call sequences part: empty when they are the same, else the
// first position that differs with both calls (or the end of one).
inline std::string FirstDifference(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < seen.size() || i < expected.size(); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(no more calls)";
    const std::string got = i < seen.size() ? seen[i] : "(no more calls)";
    if (want != got) return "call " + std::to_string(i) + ": expected " + want + ", seen " + got;
  }
  return std::string();
}

}  // namespace vl::testing
