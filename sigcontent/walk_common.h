// What the content walks share: identifier tables, matched as dotted text,
// and the store of name values.
#pragma once

#include <cstddef>
#include <cstring>

#include "sigcontent/der_cursor.h"
#include "sigcontent/signature_info.h"

namespace vl {

// What an identifier does besides setting the context code.
enum class IdentifierEffect {
  kNone,
  kSignedData,  // the walk moves to the next record and enters the signed data
  kSha256,      // the digest or hash algorithm name becomes "SHA 256"
  kSha512,      // ... "SHA 512"
};

struct IdentifierRow {
  const char* dottedText;
  ContextCode code;
  IdentifierEffect effect;
};

// The first row whose text equals `text`, or null.
template <std::size_t N>
const IdentifierRow* FindIdentifier(const IdentifierRow (&table)[N], const char* text) {
  for (const IdentifierRow& row : table) {
    if (std::strcmp(row.dottedText, text) == 0) return &row;
  }
  return nullptr;
}

// Writes the algorithm name of a kSha256 or kSha512 row; other effects leave
// `name` alone.
void CopyDigestName(IdentifierEffect effect, char (&name)[kDigestNameWidth]);

// Hands a UTF8String (converted to ANSI), PrintableString or IA5String (only
// without bytes of 0x80 or above) to StoreNameField; other values are not
// name texts and are left alone.
void StoreNameValue(ReaderMode mode, ContextCode code, const DerHeader& header);

}  // namespace vl
