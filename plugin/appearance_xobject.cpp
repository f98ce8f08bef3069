// CreateAppearanceXObject: measures the signature's widget, takes the
// rotation of the page on view, has the host make a text layer and the
// layered appearance from it, and completes the result's stream dictionary
// as a form XObject. The plug-in draws nothing itself: the host builds the
// streams from the records filled here, which live only for the call.
#include "plugin/appearance_xobject.h"

#include "checker/cos_access.h"
#include "host/host_binding.h"
#include "plugin/handler_callbacks.h"

namespace vl {

namespace {

constexpr int kLayerCount = 4;
constexpr int kTextLayerIndex = 1;
constexpr host::Fixed kIdentity[6] = {host::kFixedOne, 0, 0, host::kFixedOne, 0, 0};

// The widget records the host fills and reads; the plug-in only reserves them.
struct WidgetRecords {
  alignas(4) std::uint8_t first20[20];
  alignas(4) std::uint8_t second20[20];
  alignas(4) std::uint8_t record32[32];
};

host::Fixed Difference(host::Fixed a, host::Fixed b) {
  return static_cast<host::Fixed>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void CompleteFormDictionary(host::CosObj stream) {
  const host::CosDoc document = CallHost<host::op::CosObjDoc>(stream);
  const host::CosObj dict = CallHost<host::op::CosStreamDict>(stream);
  CallHost<host::op::CosDictPut>(dict, AtomOf("Type"), CallHost<host::op::CosNewName>(document, 0, AtomOf("XObject")));
  CallHost<host::op::CosDictPut>(dict, AtomOf("Subtype"), CallHost<host::op::CosNewName>(document, 0, AtomOf("Form")));
  CallHost<host::op::CosDictPut>(dict, AtomOf("FormType"), CallHost<host::op::CosNewInteger>(document, 0, 1));
  const host::Atom matrix = AtomOf("Matrix");
  if (CallHost<host::op::CosDictHas>(dict, matrix) == 0) {
    PutMatrixArray(document, matrix, kIdentity[0], kIdentity[1], kIdentity[2], kIdentity[3], kIdentity[4],
                   kIdentity[5], dict);
  }
}

}  // namespace

void PutMatrixArray(host::CosDoc document, host::Atom key, host::Fixed a, host::Fixed b, host::Fixed c,
                    host::Fixed d, host::Fixed e, host::Fixed f, host::CosObj dict) {
  const host::Fixed values[6] = {a, b, c, d, e, f};
  const host::CosObj array = CallHost<host::op::CosNewArray>(document, 0, 6);
  for (std::int32_t i = 0; i < 6; ++i) {
    CallHost<host::op::CosArrayPut>(array, i, CallHost<host::op::CosNewFixed>(document, 0, values[i]));
  }
  CallHost<host::op::CosDictPut>(dict, key, array);
}

std::int32_t VL_HOSTCALL CreateAppearanceXObject(void*, host::CosObj* resultOut, host::AppearanceRequest* request) {
  if (request == nullptr) return -1;
  try {
    const host::CosDoc document = CallHost<host::op::ModelCosDocOf>(request->document);
    const host::Annot widget = CallHost<host::op::ModelWidgetFromField>(request->field);

    WidgetRecords records = {};
    CallHost<host::op::FormsWidgetRecords>(widget, records.first20, records.second20);
    CallHost<host::op::FormsWidgetRecord>(widget, records.record32);
    host::Rect rect = {};
    CallHost<host::op::ModelWidgetRect>(widget, &rect);
    const host::Fixed width = Difference(rect.right, rect.left);
    const host::Fixed height = Difference(rect.top, rect.bottom);

    const host::View view = CallHost<host::op::ViewOfDoc>(request->document);
    const host::PageView pageView = CallHost<host::op::ViewPageViewOf>(view);
    const host::Page page = CallHost<host::op::ViewPageOf>(pageView);
    const std::int16_t rotation = CallHost<host::op::ModelPageRotation>(page);

    // Left, top, right, bottom; a quarter turn swaps width and height.
    const bool quarterTurn = rotation == 90 || rotation == 270;
    const host::Rect bounds = quarterTurn ? host::Rect{0, width, height, 0} : host::Rect{0, height, width, 0};

    const host::Text text = CallHost<host::op::TextFromEncoded>(kCustomAppearanceText, 0);
    const host::TextLayerRecord textRecord = {0, host::kFixedOne, text};
    const host::CosObj textLayer = CallHost<host::op::DigSigTextLayer>(document, &textRecord, &bounds, request->word12,
                                                                       request->word16, request->field);

    const host::CosObj null = CallHost<host::op::CosNewNull>();
    host::CosObj layers[kLayerCount] = {null, null, null, null};
    layers[kTextLayerIndex] = textLayer;
    host::Fixed matrices[kLayerCount][6];
    for (auto& matrix : matrices) {
      for (int i = 0; i < 6; ++i) matrix[i] = kIdentity[i];
    }
    const host::Fixed scale[2] = {0, host::kFixedOne};
    const host::AppearanceRecord appearance = {
        document, layers, matrices, 0, kLayerCount, records.record32, records.first20, records.second20,
        width, height, rotation, 0, scale};
    const host::CosObj result = CallHost<host::op::DigSigAppearance>(&appearance);

    if (CallHost<host::op::CosObjType>(result) != host::kCosNull) CompleteFormDictionary(result);
    if (resultOut != nullptr) *resultOut = result;
    return 1;
  } catch (...) {
    // A host operation failed: nothing is handed back.
    return -1;
  }
}

}  // namespace vl
