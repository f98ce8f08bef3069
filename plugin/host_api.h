// The host's plug-in interface as this plug-in uses it: value types, the
// records exchanged at start-up, the signature handler record, the handler
// callbacks' signatures and every host operation the plug-in calls, named by
// function table and selector. The plug-in and the host simulator both build
// on this header; nothing else describes the interface.
//
// All of it is 32-bit x86: pointers, callbacks and handles are 32 bits wide
// and every function crossing the interface uses the C calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define VL_HOSTCALL __cdecl
#else
#define VL_HOSTCALL __attribute__((cdecl))
#endif

namespace vl {
// The handler's login state: the plug-in's own object, opaque to the host.
struct LoginState;
}  // namespace vl

namespace vl::host {

// ---------------------------------------------------------------- values

using Atom = std::uint16_t;           // a string's host atom
constexpr Atom kNullAtom = 0xffff;
using Bool16 = std::uint16_t;         // the host's 16-bit boolean
using Fixed = std::int32_t;           // 16.16 fixed point
using ErrorValue = std::int32_t;      // the value the host keeps as last error

using PlugInHandle = void*;           // the plug-in's handle, given by the host
using Callback = void*;               // a host-made wrapper around a plug-in function
using Text = void*;                   // a host text object
using Container = void*;              // a host key/value container
using Entry = void (VL_HOSTCALL*)();  // one entry of a function table
using Table = const Entry*;           // a function table; selector N is entry N

// A plug-in function handed to Core selector 8 to be wrapped.
using PlugInFunction = void*;

// ------------------------------------------------------ function tables

enum class TableId {
  kCore,
  kCos,
  kPDModel,
  kAcroView,
  kASExtra,
  kAcroSupport,
  kPubSec,
  kDigSig,
  kForms,
};

// One host operation: its table, selector and C signature.
#define VL_HOST_OP(Name, TableName, Selector, Ret, ...)              \
  struct Name {                                                     \
    static constexpr TableId kTable = TableId::TableName;           \
    static constexpr std::uint32_t kSelector = Selector;            \
    static constexpr const char* kName = #Name;                     \
    using Fn = Ret(VL_HOSTCALL*)(__VA_ARGS__);                      \
  };

namespace op {
// Core
VL_HOST_OP(CoreAtomFromString, kCore, 5, Atom, const char*)
VL_HOST_OP(CoreMakeCallback, kCore, 8, Callback, PlugInHandle, PlugInFunction)
VL_HOST_OP(CoreDestroyCallback, kCore, 9, void, Callback)
VL_HOST_OP(CoreGetTable, kCore, 10, Table, Atom, std::uint32_t)
VL_HOST_OP(CoreGetConfiguration, kCore, 11, void*, Atom)
// AcroView
VL_HOST_OP(ViewGetLanguage, kAcroView, 8, void, char*)
VL_HOST_OP(ViewRegisterEvent, kAcroView, 41, void, std::int32_t, PlugInHandle, Callback, void*)
VL_HOST_OP(ViewUnregisterEvent, kAcroView, 42, void, std::int32_t, PlugInHandle, Callback, void*)
// ASExtra
VL_HOST_OP(TextFromString, kASExtra, 10, Text, const char*)
VL_HOST_OP(ErrorFromText, kASExtra, 37, ErrorValue, Text)
// AcroSupport
VL_HOST_OP(SupportAllocate, kAcroSupport, 1, void*, std::uint32_t)
VL_HOST_OP(SupportFree, kAcroSupport, 3, void, void*)
VL_HOST_OP(SupportTableVersion, kAcroSupport, 103, std::int32_t, Table)
// PubSecHFT
VL_HOST_OP(PubSecRegisterHandler, kPubSec, 1, Bool16, PlugInHandle, void*)
VL_HOST_OP(PubSecUnregisterHandler, kPubSec, 2, void, void*)
}  // namespace op

#undef VL_HOST_OP

// -------------------------------------------------- start-up records

// Handed to PlugInMain; read only.
struct StartupData {
  void* hostWindow;
  void* moduleInstance;
};

// Handed to the handshake callback.
struct HandshakeRecord {
  std::uint32_t version;       // must be kHandshakeVersion
  PlugInHandle plugIn;
  Table core;
  Callback provideStartup;     // out
};

// Handed to the start-up callback; positions 0 to 5 are the host's.
struct StartupRecord {
  std::uint8_t host[6];
  Atom nameAtom;               // out
  Callback exportTables;       // out
  Callback importTables;       // out
  Callback initialize;         // out
  Callback unload;             // out
};

constexpr std::uint32_t kHandshakeVersion = 0x20000;

using PlugInMainFn = std::int32_t(VL_HOSTCALL*)(std::uint32_t hostVersion, std::uint32_t* versionOut,
                                                void** handshakeOut, void* startupData);
using HandshakeFn = std::int32_t(VL_HOSTCALL*)(std::uint32_t version, HandshakeRecord* record);
using ProvideStartupFn = std::int32_t(VL_HOSTCALL*)(std::uint32_t version, StartupRecord* record);
using StartupFn = std::int32_t(VL_HOSTCALL*)();
using EventFn = void(VL_HOSTCALL*)();

// ------------------------------------------- signature handler record

using LoginStateHandle = LoginState*;

struct SignatureHandlerRecord {
  std::uint32_t size;  // sizeof the record: 148
  std::uint32_t reserved4;
  std::uint32_t reserved8;
  std::uint32_t reserved12;
  LoginStateHandle loginState;
  Callback newLoginState;
  Callback freeLoginState;
  Callback answerBoolProperty;
  Callback answerAtomProperty;
  Callback answerIntProperty;
  Callback answerTextProperty;
  Callback checkOperationReady;
  Callback confirmLoginState;
  Callback queryOperationReady;
  Callback verifyLoginState;
  Callback putSignerCertificate;
  Callback logIn;
  Callback makeSignatureValue;
  Callback empty72;
  Callback validateSignature;
  Callback empty80;
  Callback showSigPropDialog;
  Callback answerSigValText;
  Callback getAppearanceTemplate;
  Callback getAppearanceStateName;
  Callback createAppearanceXObject;
  Callback empty104;
  Callback acceptIfThirdFlagged;
  Callback acceptIfAllFlagged;
  Callback acceptIfFlagged;
  Callback empty120[6];
  Callback ignoreEvent;
};

constexpr std::uint32_t kHandlerRecordSize = 148;
constexpr int kHandlerRecordCallbackSlots = 32;  // positions 20 to 144
constexpr int kHandlerRecordCallbacks = 23;

// Signatures of the handler callbacks, as the host calls them.
namespace handler {
using NewLoginStateFn = LoginStateHandle(VL_HOSTCALL*)();
using FreeLoginStateFn = void(VL_HOSTCALL*)(LoginStateHandle);
using AnswerBoolPropertyFn = Bool16(VL_HOSTCALL*)(LoginStateHandle, const char* key, Bool16 fallback);
using AnswerAtomPropertyFn = Atom(VL_HOSTCALL*)(LoginStateHandle, const char* key);
using AnswerIntPropertyFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, const char* key, std::int32_t fallback);
using AnswerTextPropertyFn = Text(VL_HOSTCALL*)(LoginStateHandle, const char* key, std::int32_t index);
using CheckOperationReadyFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void*, std::uint32_t operation, void*,
                                                         void*, Bool16 allowLogin);
using ConfirmLoginStateFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle);
using QueryOperationReadyFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, std::uint32_t operation);
using VerifyLoginStateFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle);
using PutSignerCertificateFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void* request);
using LogInFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void*, void*, Bool16 logIn);
using MakeSignatureValueFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void* request);
using ValidateSignatureFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void* request);
using ShowSigPropDialogFn = std::int32_t(VL_HOSTCALL*)(void*, void* request);
using AnswerSigValTextFn = Text(VL_HOSTCALL*)(void* value, std::int32_t kind);
using GetAppearanceTemplateFn = void(VL_HOSTCALL*)(Atom name, const char** templateOut, void** boundsOut);
using GetAppearanceStateNameFn = Atom(VL_HOSTCALL*)(Container results, std::int32_t layer);
using CreateAppearanceXObjectFn = std::int32_t(VL_HOSTCALL*)(void*, void* resultOut, void* request);
using AcceptIfThirdFlaggedFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void*, std::int32_t);
using AcceptIfAllFlaggedFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, std::int32_t, void*, std::int32_t,
                                                        std::int32_t);
using AcceptIfFlaggedFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, std::int32_t);
using IgnoreEventFn = void(VL_HOSTCALL*)();
}  // namespace handler

// -------------------------------------------------- layout checks

#define VL_CHECK_POSITION(Type, field, position) \
  static_assert(offsetof(Type, field) == (position), #Type "::" #field " is not at byte " #position)

static_assert(sizeof(void*) == 4, "the host's records are 32-bit");

static_assert(sizeof(StartupData) == 8);
VL_CHECK_POSITION(StartupData, hostWindow, 0);
VL_CHECK_POSITION(StartupData, moduleInstance, 4);

static_assert(sizeof(HandshakeRecord) == 16);
VL_CHECK_POSITION(HandshakeRecord, version, 0);
VL_CHECK_POSITION(HandshakeRecord, plugIn, 4);
VL_CHECK_POSITION(HandshakeRecord, core, 8);
VL_CHECK_POSITION(HandshakeRecord, provideStartup, 12);

static_assert(sizeof(StartupRecord) == 24);
VL_CHECK_POSITION(StartupRecord, nameAtom, 6);
VL_CHECK_POSITION(StartupRecord, exportTables, 8);
VL_CHECK_POSITION(StartupRecord, importTables, 12);
VL_CHECK_POSITION(StartupRecord, initialize, 16);
VL_CHECK_POSITION(StartupRecord, unload, 20);

static_assert(sizeof(SignatureHandlerRecord) == kHandlerRecordSize);
VL_CHECK_POSITION(SignatureHandlerRecord, size, 0);
VL_CHECK_POSITION(SignatureHandlerRecord, loginState, 16);
VL_CHECK_POSITION(SignatureHandlerRecord, newLoginState, 20);
VL_CHECK_POSITION(SignatureHandlerRecord, freeLoginState, 24);
VL_CHECK_POSITION(SignatureHandlerRecord, answerBoolProperty, 28);
VL_CHECK_POSITION(SignatureHandlerRecord, answerAtomProperty, 32);
VL_CHECK_POSITION(SignatureHandlerRecord, answerIntProperty, 36);
VL_CHECK_POSITION(SignatureHandlerRecord, answerTextProperty, 40);
VL_CHECK_POSITION(SignatureHandlerRecord, checkOperationReady, 44);
VL_CHECK_POSITION(SignatureHandlerRecord, confirmLoginState, 48);
VL_CHECK_POSITION(SignatureHandlerRecord, queryOperationReady, 52);
VL_CHECK_POSITION(SignatureHandlerRecord, verifyLoginState, 56);
VL_CHECK_POSITION(SignatureHandlerRecord, putSignerCertificate, 60);
VL_CHECK_POSITION(SignatureHandlerRecord, logIn, 64);
VL_CHECK_POSITION(SignatureHandlerRecord, makeSignatureValue, 68);
VL_CHECK_POSITION(SignatureHandlerRecord, empty72, 72);
VL_CHECK_POSITION(SignatureHandlerRecord, validateSignature, 76);
VL_CHECK_POSITION(SignatureHandlerRecord, empty80, 80);
VL_CHECK_POSITION(SignatureHandlerRecord, showSigPropDialog, 84);
VL_CHECK_POSITION(SignatureHandlerRecord, answerSigValText, 88);
VL_CHECK_POSITION(SignatureHandlerRecord, getAppearanceTemplate, 92);
VL_CHECK_POSITION(SignatureHandlerRecord, getAppearanceStateName, 96);
VL_CHECK_POSITION(SignatureHandlerRecord, createAppearanceXObject, 100);
VL_CHECK_POSITION(SignatureHandlerRecord, empty104, 104);
VL_CHECK_POSITION(SignatureHandlerRecord, acceptIfThirdFlagged, 108);
VL_CHECK_POSITION(SignatureHandlerRecord, acceptIfAllFlagged, 112);
VL_CHECK_POSITION(SignatureHandlerRecord, acceptIfFlagged, 116);
VL_CHECK_POSITION(SignatureHandlerRecord, empty120, 120);
VL_CHECK_POSITION(SignatureHandlerRecord, ignoreEvent, 144);

}  // namespace vl::host
