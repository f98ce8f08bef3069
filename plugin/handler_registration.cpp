#include "plugin/handler_registration.h"

#include <cstring>

#include "host/host_binding.h"
#include "plugin/handler_callbacks.h"
#include "plugin/login_state.h"
#include "plugin/startup_callbacks.h"

namespace vl {

host::SignatureHandlerRecord gHandlerRecord = {};
LoginState*& gLoginState = gHandlerRecord.loginState;
host::Atom gHandlerNameAtom = host::kNullAtom;
std::uint8_t gHandlerRecordFilled = 0;
std::uint8_t gHandlerRegistered = 0;

namespace {

struct HandlerSlot {
  host::Callback host::SignatureHandlerRecord::*slot;
  host::PlugInFunction function;
};

template <typename Function>
host::PlugInFunction Fn(Function* function) {
  return reinterpret_cast<host::PlugInFunction>(function);
}

using R = host::SignatureHandlerRecord;

// The record's 23 callbacks, in record order.
const HandlerSlot kHandlerSlots[] = {
    {&R::newLoginState, Fn(&NewLoginState)},
    {&R::freeLoginState, Fn(&FreeLoginState)},
    {&R::answerBoolProperty, Fn(&AnswerBoolProperty)},
    {&R::answerAtomProperty, Fn(&AnswerAtomProperty)},
    {&R::answerIntProperty, Fn(&AnswerIntProperty)},
    {&R::answerTextProperty, Fn(&AnswerTextProperty)},
    {&R::checkOperationReady, Fn(&CheckOperationReady)},
    {&R::confirmLoginState, Fn(&ConfirmLoginState)},
    {&R::queryOperationReady, Fn(&QueryOperationReady)},
    {&R::verifyLoginState, Fn(&VerifyLoginState)},
    {&R::putSignerCertificate, Fn(&PutSignerCertificate)},
    {&R::logIn, Fn(&LogIn)},
    {&R::makeSignatureValue, Fn(&MakeSignatureValue)},
    {&R::validateSignature, Fn(&ValidateSignatureGuarded)},
    {&R::showSigPropDialog, Fn(&ShowSigPropDialog)},
    {&R::answerSigValText, Fn(&AnswerSigValText)},
    {&R::getAppearanceTemplate, Fn(&GetAppearanceTemplate)},
    {&R::getAppearanceStateName, Fn(&GetAppearanceStateName)},
    {&R::createAppearanceXObject, Fn(&CreateAppearanceXObject)},
    {&R::acceptIfThirdFlagged, Fn(&AcceptIfThirdFlagged)},
    {&R::acceptIfAllFlagged, Fn(&AcceptIfAllFlagged)},
    {&R::acceptIfFlagged, Fn(&AcceptIfFlagged)},
    {&R::ignoreEvent, Fn(&IgnoreEvent)},
};
static_assert(sizeof(kHandlerSlots) / sizeof(kHandlerSlots[0]) == host::kHandlerRecordCallbacks);

void FillHandlerRecord() {
  std::memset(&gHandlerRecord, 0, sizeof gHandlerRecord);
  gLoginState = NewLoginState();
  gHandlerRecord.size = host::kHandlerRecordSize;
  for (const HandlerSlot& entry : kHandlerSlots) {
    gHandlerRecord.*(entry.slot) = CallHost<host::op::CoreMakeCallback>(gPlugInHandle, entry.function);
  }
  gHandlerRecordFilled = 1;
}

}  // namespace

bool RegisterSignatureHandler() {
  gHandlerNameAtom = CallHost<host::op::CoreAtomFromString>(kPlugInName);
  if (gHftPubSec == nullptr || gHftDigSig == nullptr || gHftForms == nullptr || gHandlerRegistered != 0) {
    return false;
  }
  if (gHandlerRecordFilled == 0) FillHandlerRecord();
  if (CallHost<host::op::PubSecRegisterHandler>(gPlugInHandle, &gHandlerRecord) != 0) {
    gHandlerRegistered = 1;
    return true;
  }
  // Refused: take the record down again and report the refusal.
  UnregisterSignatureHandler();
  return false;
}

void UnregisterSignatureHandler() {
  if (gHandlerRecordFilled == 0) return;
  if (gHandlerRegistered != 0) CallHost<host::op::PubSecUnregisterHandler>(&gHandlerRecord);
  gHandlerRegistered = 0;
  if (gLoginState != nullptr) {
    delete gLoginState;
    gLoginState = nullptr;
  }
  for (const HandlerSlot& entry : kHandlerSlots) {
    CallHost<host::op::CoreDestroyCallback>(gHandlerRecord.*(entry.slot));
  }
  std::memset(&gHandlerRecord, 0, sizeof gHandlerRecord);
  gHandlerRecordFilled = 0;
}

}  // namespace vl
