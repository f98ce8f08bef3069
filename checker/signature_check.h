// The walk over a document's signature fields and the judgement of each
// signature dictionary.
#pragma once

#include <cstdint>

#include "host/host_api.h"

namespace vl {

// How deep the walk follows "Kids" of fields without a field type, and how
// many such "Kids" arrays it enters in one document. The host's objects have
// no identity the plug-in can compare, so a field tree whose "Kids" lead back
// to an ancestor is cut off by these bounds; a branch cut off is passed over
// like a "Kids" that is not an array.
constexpr int kMaxKidsDepth = 32;
constexpr int kMaxKidsWalks = 10000;

// Judges every signature field of `document` (the Cos document of a
// validation request). 0 when the walk went through; -1 when the catalog has
// no "AcroForm" dictionary; -2 when its "Fields" is not an array or a
// top-level signature field is not a dictionary.
std::int32_t CheckDocumentSignatures(host::CosDoc document);

// Walks a fields array: each signature field ("FT" /Sig) has its "V" judged
// and, on a verdict, its widget switched to the verdict's layer; a field
// without a field type has its "Kids" walked. False when `fields` is not an
// array or a signature field in it is not a dictionary (the rest of that
// array is then not visited).
bool WalkSignatureFields(host::CosObj fields);

// Judges one signature dictionary and writes the verdict into
// gSignatureState: true when it gave one. On the way it makes sure a
// document digest is held (hashing the byte ranges while none is) and reads
// the dictionary's texts and expiry record.
bool CheckSignatureValue(host::CosObj signature);

}  // namespace vl
