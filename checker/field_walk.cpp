// The walk over the interactive form's field tree.
#include "checker/appearance_layer.h"
#include "checker/cos_access.h"
#include "checker/signature_check.h"

namespace vl {

namespace {

struct WalkBounds {
  int kidsWalksLeft = kMaxKidsWalks;
};

bool WalkFields(host::CosObj fields, int depth, WalkBounds& bounds);

// Walks the "Kids" of a field without a field type, within the bounds; what
// the nested walk answers does not matter to the caller.
void WalkKids(host::CosObj kids, int depth, WalkBounds& bounds) {
  if (CosTypeOf(kids) != host::kCosArray) return;
  if (depth >= kMaxKidsDepth || bounds.kidsWalksLeft <= 0) return;
  --bounds.kidsWalksLeft;
  WalkFields(kids, depth + 1, bounds);
}

bool WalkFields(host::CosObj fields, int depth, WalkBounds& bounds) {
  if (CosTypeOf(fields) != host::kCosArray) return false;
  const std::int32_t count = CallHost<host::op::CosArrayLength>(fields);
  for (std::int32_t i = 0; i < count; ++i) {
    const host::CosObj field = CallHost<host::op::CosArrayGet>(fields, i);
    // A value that holds no entries has no field type and no kids.
    if (!HasEntries(field)) continue;
    const host::CosObj fieldType = DictGet(field, "FT");
    const host::CosObj kids = DictGet(field, "Kids");
    if (CosTypeOf(fieldType) != host::kCosName) {
      WalkKids(kids, depth, bounds);
      continue;
    }
    if (CallHost<host::op::CosNameAtom>(fieldType) != AtomOf("Sig")) continue;
    if (CosTypeOf(field) != host::kCosDict) return false;
    if (CheckSignatureValue(DictGet(field, "V"))) SelectAppearanceLayer(field);
  }
  return true;
}

}  // namespace

bool WalkSignatureFields(host::CosObj fields) {
  WalkBounds bounds;
  return WalkFields(fields, 0, bounds);
}

std::int32_t CheckDocumentSignatures(host::CosDoc document) {
  const host::CosObj catalog = CallHost<host::op::CosDocCatalog>(document);
  if (!HasEntries(catalog)) return -1;
  const host::CosObj form = DictGet(catalog, "AcroForm");
  if (CosTypeOf(form) != host::kCosDict) return -1;
  return WalkSignatureFields(DictGet(form, "Fields")) ? 0 : -2;
}

}  // namespace vl
