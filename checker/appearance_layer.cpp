#include "checker/appearance_layer.h"

#include "checker/checker_state.h"
#include "checker/cos_access.h"

namespace vl {

namespace {

struct LayerChoice {
  const char* entry;
  const char* mark;
};

bool ChooseLayer(std::int32_t state, LayerChoice* choice) {
  switch (state) {
    case kSignatureValid:
      *choice = {"n5", "V"};
      return true;
    case kSignatureInvalid:
      *choice = {"n6", "I"};
      return true;
    case kSignatureExpired:
      *choice = {"n7", "E"};
      return true;
    default:
      return false;
  }
}

// The dictionary under `key`, or false when the value is not one.
bool DictionaryUnder(host::CosObj object, const char* key, host::CosObj* value) {
  *value = DictGet(object, key);
  return CosTypeOf(*value) == host::kCosDict;
}

}  // namespace

void SelectAppearanceLayer(host::CosObj field) {
  host::CosObj appearance{};
  if (!DictionaryUnder(field, "AP", &appearance)) return;
  // "N", "FRM" and the layer are form streams; only what can hold entries is
  // looked into, which ends the walk where another value would give none.
  const host::CosObj normal = DictGet(appearance, "N");
  if (!HasEntries(normal)) return;
  host::CosObj resources{};
  if (!DictionaryUnder(normal, "Resources", &resources)) return;
  host::CosObj xobjects{};
  if (!DictionaryUnder(resources, "XObject", &xobjects)) return;
  const host::CosObj frame = DictGet(xobjects, "FRM");
  if (!HasEntries(frame)) return;
  host::CosObj frameResources{};
  if (!DictionaryUnder(frame, "Resources", &frameResources)) return;
  host::CosObj layers{};
  if (!DictionaryUnder(frameResources, "XObject", &layers)) return;

  LayerChoice choice{};
  if (!ChooseLayer(gSignatureState, &choice)) return;
  const host::CosObj layer = DictGet(layers, choice.entry);
  if (!HasEntries(layer)) return;
  if (!IsNameOf(DictGet(layer, "Tp"), choice.mark)) return;
  CallHost<host::op::CosDictPut>(layers, AtomOf("n2"), layer);
}

}  // namespace vl
