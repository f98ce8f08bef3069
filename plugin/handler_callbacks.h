// The signature handler's callbacks beyond the login state: properties,
// signer certificate and signature value, validation, validity texts and the
// properties dialog, appearance names, templates and the appearance XObject.
#pragma once

#include <cstdint>

#include "host/host_api.h"
#include "plugin/login_state.h"

namespace vl {

host::Bool16 VL_HOSTCALL AnswerBoolProperty(LoginState* state, const char* key, host::Bool16 fallback);
host::Atom VL_HOSTCALL AnswerAtomProperty(LoginState* state, const char* key);
std::int32_t VL_HOSTCALL AnswerIntProperty(LoginState* state, const char* key, std::int32_t fallback);
host::Text VL_HOSTCALL AnswerTextProperty(LoginState* state, const char* key, std::int32_t index);

std::int32_t VL_HOSTCALL PutSignerCertificate(LoginState* state, host::SignerCertificateRequest* request);
std::int32_t VL_HOSTCALL MakeSignatureValue(LoginState* state, host::SignatureValueRequest* request);

std::int32_t VL_HOSTCALL ValidateSignatureGuarded(LoginState* state, host::ValidationRequest* request);

host::Text VL_HOSTCALL AnswerSigValText(void* value, host::handler::SigValTextKind kind);
std::int32_t VL_HOSTCALL ShowSigPropDialog(void* unused, host::SigPropDialogRequest* request);

void VL_HOSTCALL GetAppearanceTemplate(host::Atom name, const char** templateOut, const host::Rect** boundsOut);
host::Atom VL_HOSTCALL GetAppearanceStateName(host::Container results, std::int32_t layer);
std::int32_t VL_HOSTCALL CreateAppearanceXObject(void* unused, host::CosObj* resultOut, host::AppearanceRequest* request);

}  // namespace vl
