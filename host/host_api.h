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

// Documents and what belongs to them. Each is a host value the plug-in only
// passes back to the host.
using Doc = void*;                    // a document
using CosDoc = void*;                 // the object store of a document
using File = void*;                   // a document's file
using View = void*;                   // a document's view
using PageView = void*;               // a view's page view
using Page = void*;                   // a page
using AppearanceList = void*;         // the host's list of stored signature appearances
using HeldValue = void*;              // what ASExtra selector 80 makes of a callback argument

// A PDF object of the host: two 32-bit words, passed and returned by value.
// A plain C struct, so that every compiler returns it the host's way (in
// EDX:EAX on Windows).
struct CosObj {
  std::uint32_t word0;
  std::uint32_t word1;
};

// A widget annotation: two words, like a Cos object.
struct Annot {
  std::uint32_t word0;
  std::uint32_t word1;
};

// Type codes of Cos selector 2. The host also has codes of its own for the
// other kinds of object; the plug-in tests only these.
enum CosType : std::int32_t {
  kCosNull = 0,
  kCosInteger = 1,
  kCosName = 4,
  kCosString = 5,
  kCosDict = 6,
  kCosArray = 7,
  kCosStream = 8,
};

// A rectangle in 16.16 fixed point, in the host's order.
struct Rect {
  Fixed left;
  Fixed top;
  Fixed right;
  Fixed bottom;
};

constexpr Fixed kFixedOne = 0x00010000;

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

// Records of the DigSigHFT operations, below.
struct TextLayerRecord;
struct AppearanceRecord;

namespace op {
// Core
VL_HOST_OP(CoreAtomFromString, kCore, 5, Atom, const char*)
VL_HOST_OP(CoreMakeCallback, kCore, 8, Callback, PlugInHandle, PlugInFunction)
VL_HOST_OP(CoreDestroyCallback, kCore, 9, void, Callback)
VL_HOST_OP(CoreGetTable, kCore, 10, Table, Atom, std::uint32_t)
VL_HOST_OP(CoreGetConfiguration, kCore, 11, void*, Atom)
// Cos
VL_HOST_OP(CosObjType, kCos, 2, std::int32_t, CosObj)
VL_HOST_OP(CosObjDoc, kCos, 5, CosDoc, CosObj)
VL_HOST_OP(CosNewNull, kCos, 6, CosObj)
VL_HOST_OP(CosNewInteger, kCos, 7, CosObj, CosDoc, Bool16 indirect, std::int32_t value)
VL_HOST_OP(CosNewFixed, kCos, 8, CosObj, CosDoc, Bool16 indirect, Fixed value)
VL_HOST_OP(CosNewName, kCos, 10, CosObj, CosDoc, Bool16 indirect, Atom name)
VL_HOST_OP(CosNewArray, kCos, 12, CosObj, CosDoc, Bool16 indirect, std::int32_t size)
VL_HOST_OP(CosNameAtom, kCos, 19, Atom, CosObj)
VL_HOST_OP(CosDictGet, kCos, 21, CosObj, CosObj dict, Atom key)
VL_HOST_OP(CosDictPut, kCos, 22, void, CosObj dict, Atom key, CosObj value)
VL_HOST_OP(CosDictHas, kCos, 24, Bool16, CosObj dict, Atom key)
VL_HOST_OP(CosArrayGet, kCos, 25, CosObj, CosObj array, std::int32_t index)
VL_HOST_OP(CosArrayPut, kCos, 26, void, CosObj array, std::int32_t index, CosObj value)
VL_HOST_OP(CosArrayLength, kCos, 29, std::int32_t, CosObj array)
VL_HOST_OP(CosStreamDict, kCos, 31, CosObj, CosObj stream)
VL_HOST_OP(CosDocCatalog, kCos, 34, CosObj, CosDoc)
// A copy of a string's bytes from the host's allocator (freed with
// AcroSupport selector 3); its length goes to the second argument.
VL_HOST_OP(CosStringCopy, kCos, 57, char*, CosObj string, std::int32_t* lengthOut)
// Copies at most `size` bytes of a string into `buffer`; the string's length
// goes to the last argument. Answers `buffer`.
VL_HOST_OP(CosStringCopyInto, kCos, 58, char*, CosObj string, char* buffer, std::int32_t size,
           std::int32_t* lengthOut)
VL_HOST_OP(CosInteger64, kCos, 78, std::int64_t, CosObj)
// PDModel
VL_HOST_OP(ModelWidgetRect, kPDModel, 17, void, Annot widget, Rect* rect)
VL_HOST_OP(ModelWidgetFromField, kPDModel, 27, Annot, CosObj field)
VL_HOST_OP(ModelCosDocOf, kPDModel, 78, CosDoc, Doc)
VL_HOST_OP(ModelFileOf, kPDModel, 79, File, Doc)
VL_HOST_OP(ModelPageRotation, kPDModel, 142, std::int16_t, Page)
VL_HOST_OP(ModelDocOf, kPDModel, 310, Doc, CosDoc)
// AcroView
VL_HOST_OP(ViewGetLanguage, kAcroView, 8, void, char*)
VL_HOST_OP(ViewRegisterEvent, kAcroView, 41, void, std::int32_t, PlugInHandle, Callback, void*)
VL_HOST_OP(ViewUnregisterEvent, kAcroView, 42, void, std::int32_t, PlugInHandle, Callback, void*)
VL_HOST_OP(ViewPageViewOf, kAcroView, 49, PageView, View)
VL_HOST_OP(ViewPageOf, kAcroView, 109, Page, PageView)
VL_HOST_OP(ViewOfDoc, kAcroView, 358, View, Doc)
// ASExtra
VL_HOST_OP(TextFromUtf16, kASExtra, 4, Text, const char16_t*, std::int32_t format)
VL_HOST_OP(TextFromEncoded, kASExtra, 8, Text, const char*, std::int32_t encoding)
VL_HOST_OP(TextFromString, kASExtra, 10, Text, const char*)
VL_HOST_OP(ErrorFromText, kASExtra, 37, ErrorValue, Text)
VL_HOST_OP(ReleaseHeldValue, kASExtra, 43, void, HeldValue)
VL_HOST_OP(ContainerGetInt, kASExtra, 51, std::int32_t, Container, const char* key, std::int32_t fallback)
VL_HOST_OP(ContainerPutInt, kASExtra, 52, void, Container, const char* key, std::int32_t value)
// The text comes from the host's allocator; the container takes it over.
VL_HOST_OP(ContainerPutText, kASExtra, 68, void, Container, const char* key, char* text)
// The bytes come from the host's allocator; the container takes them over.
VL_HOST_OP(ContainerPutBytes, kASExtra, 75, void, Container, const char* key, void* bytes, std::int32_t length)
VL_HOST_OP(HoldCallbackValue, kASExtra, 80, HeldValue, void*)
VL_HOST_OP(ErrorValueTest, kASExtra, 90, Bool16, ErrorValue)
// AcroSupport
VL_HOST_OP(SupportAllocate, kAcroSupport, 1, void*, std::uint32_t)
VL_HOST_OP(SupportFree, kAcroSupport, 3, void, void*)
VL_HOST_OP(FilePrepareRead, kAcroSupport, 33, std::int32_t, File)
VL_HOST_OP(FileRead, kAcroSupport, 34, std::int32_t, File, void* buffer, std::int32_t count)
VL_HOST_OP(SupportTableVersion, kAcroSupport, 103, std::int32_t, Table)
VL_HOST_OP(FileSeek, kAcroSupport, 114, std::int32_t, File, std::int64_t position)
// PubSecHFT
VL_HOST_OP(PubSecRegisterHandler, kPubSec, 1, Bool16, PlugInHandle, void*)
VL_HOST_OP(PubSecUnregisterHandler, kPubSec, 2, void, void*)
VL_HOST_OP(AppearanceListOpen, kPubSec, 8, AppearanceList, std::int32_t, std::int32_t)
VL_HOST_OP(AppearanceListClose, kPubSec, 9, void, AppearanceList)
VL_HOST_OP(AppearanceListCount, kPubSec, 11, std::int32_t, AppearanceList)
VL_HOST_OP(AppearanceListName, kPubSec, 13, Text, AppearanceList, std::int32_t index)
// DigSigHFT
// The text layer from the text record and the bounding box; the last four
// words are the appearance request's words at positions 12 to 24.
VL_HOST_OP(DigSigTextLayer, kDigSig, 33, CosObj, CosDoc, const TextLayerRecord*, const Rect* bounds,
           std::uint32_t word12, std::uint32_t word16, CosObj field)
VL_HOST_OP(DigSigAppearance, kDigSig, 42, CosObj, const AppearanceRecord*)
// Forms
VL_HOST_OP(FormsWidgetRecord, kForms, 38, void, Annot widget, void* record32)
VL_HOST_OP(FormsWidgetRecords, kForms, 40, void, Annot widget, void* record20a, void* record20b)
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

// ------------------------------------------------ handler requests
// The host's records handed to handler callbacks. The plug-in reads and
// writes only the fields named; the rest is the host's.

// Handed to the validation callback.
struct ValidationRequest {
  std::uint32_t host0;
  std::int32_t format;               // 4 CMS signed data, 1 a raw value
  std::int32_t digestMethod;         // 0 none, 2 a 20-byte digest, 3 or 5 a 32-byte digest
  const std::uint8_t* digest;
  const std::uint8_t* value;         // the signature value
  std::int32_t valueLength;
  std::uint32_t host24[3];
  Container results;                 // takes the validity values
  std::uint32_t host40[4];
  CosDoc document;
};

constexpr std::int32_t kFormatRawValue = 1;
constexpr std::int32_t kFormatCms = 4;
constexpr std::int32_t kDigestNone = 0;
constexpr std::int32_t kDigestSha1 = 2;
constexpr std::int32_t kDigestSha256 = 3;
constexpr std::int32_t kDigestSha256Alternate = 5;

// Whose word at 36 is the container that takes the certificate's "type".
struct CertificateTypeRecord {
  std::uint32_t host0[9];
  Container typeContainer;
};

// Handed to the signer-certificate callback.
struct SignerCertificateRequest {
  std::uint32_t host0[6];
  std::uint32_t word24;              // set to 1
  std::uint32_t word28;              // set to 1
  Container certificates;            // takes the certificate under "0"
  std::uint32_t host36[3];
  CertificateTypeRecord* typeRecord;
};

// Handed to the signature-value callback.
struct SignatureValueRequest {
  std::uint32_t host0;
  std::int32_t format;               // must be 1
  std::int32_t digestMethod;         // must be 2
  const std::uint8_t* digest;        // 20 bytes
  std::uint32_t host16;
  Bool16 make;                       // zero: report the size only
  std::uint16_t host22;
  std::uint8_t* record;              // out: from the host's allocator
  std::int32_t recordSize;           // out
};

// Handed to the properties-dialog callback.
struct SigPropDialogRequest {
  std::uint32_t host0[5];
  Bool16 shown;                      // set to 1
  std::uint16_t host22;
  std::uint32_t word24;              // set to 0
};

// Handed to the appearance XObject callback.
struct AppearanceRequest {
  std::uint32_t host0[2];
  Doc document;
  std::uint32_t word12;              // handed on to DigSigHFT selector 33
  std::uint32_t word16;              // likewise
  CosObj field;                      // the signature field
};

// Handed to DigSigHFT selector 33.
struct TextLayerRecord {
  std::int32_t zero;
  Fixed one;                         // 1.0
  Text text;
};

// Handed to DigSigHFT selector 42.
struct AppearanceRecord {
  CosDoc document;
  const CosObj* layers;              // layerCount objects
  const Fixed (*matrices)[6];        // layerCount matrices
  std::int32_t zero;
  std::int32_t layerCount;
  void* widgetRecord32;              // filled by Forms selector 38
  void* widgetRecord20a;             // filled by Forms selector 40
  void* widgetRecord20b;             // likewise
  Fixed width;
  Fixed height;
  std::int16_t rotation;             // degrees
  std::int16_t zeroHalf;
  const Fixed* scale;                // two fields: 0, then 1.0
};

// The plug-in's own signature value: 0x04 0x81 0x80, the host's 20-byte
// digest, then zero bytes.
constexpr std::int32_t kDigestValueRecordSize = 139;
constexpr std::int32_t kDigestValueRecordDigestAt = 3;
constexpr std::int32_t kDigestValueRecordDigestSize = 20;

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
using PutSignerCertificateFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, SignerCertificateRequest* request);
using LogInFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, void*, void*, Bool16 logIn);
using MakeSignatureValueFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, SignatureValueRequest* request);
using ValidateSignatureFn = std::int32_t(VL_HOSTCALL*)(LoginStateHandle, ValidationRequest* request);
using ShowSigPropDialogFn = std::int32_t(VL_HOSTCALL*)(void*, SigPropDialogRequest* request);
// The host's number of the validity text asked for, 1 to 9.
using SigValTextKind = std::int32_t;
using AnswerSigValTextFn = Text(VL_HOSTCALL*)(void* value, SigValTextKind kind);
using GetAppearanceTemplateFn = void(VL_HOSTCALL*)(Atom name, const char** templateOut, const Rect** boundsOut);
using GetAppearanceStateNameFn = Atom(VL_HOSTCALL*)(Container results, std::int32_t layer);
using CreateAppearanceXObjectFn = std::int32_t(VL_HOSTCALL*)(void*, CosObj* resultOut, AppearanceRequest* request);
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


static_assert(sizeof(CosObj) == 8 && sizeof(Annot) == 8, "two-word host values");
static_assert(sizeof(Rect) == 16);
VL_CHECK_POSITION(Rect, left, 0);
VL_CHECK_POSITION(Rect, top, 4);
VL_CHECK_POSITION(Rect, right, 8);
VL_CHECK_POSITION(Rect, bottom, 12);

VL_CHECK_POSITION(ValidationRequest, format, 4);
VL_CHECK_POSITION(ValidationRequest, digestMethod, 8);
VL_CHECK_POSITION(ValidationRequest, digest, 12);
VL_CHECK_POSITION(ValidationRequest, value, 16);
VL_CHECK_POSITION(ValidationRequest, valueLength, 20);
VL_CHECK_POSITION(ValidationRequest, results, 36);
VL_CHECK_POSITION(ValidationRequest, document, 56);

VL_CHECK_POSITION(CertificateTypeRecord, typeContainer, 36);
VL_CHECK_POSITION(SignerCertificateRequest, word24, 24);
VL_CHECK_POSITION(SignerCertificateRequest, word28, 28);
VL_CHECK_POSITION(SignerCertificateRequest, certificates, 32);
VL_CHECK_POSITION(SignerCertificateRequest, typeRecord, 48);

VL_CHECK_POSITION(SignatureValueRequest, format, 4);
VL_CHECK_POSITION(SignatureValueRequest, digestMethod, 8);
VL_CHECK_POSITION(SignatureValueRequest, digest, 12);
VL_CHECK_POSITION(SignatureValueRequest, make, 20);
VL_CHECK_POSITION(SignatureValueRequest, record, 24);
VL_CHECK_POSITION(SignatureValueRequest, recordSize, 28);

VL_CHECK_POSITION(SigPropDialogRequest, shown, 20);
VL_CHECK_POSITION(SigPropDialogRequest, word24, 24);

VL_CHECK_POSITION(AppearanceRequest, document, 8);
VL_CHECK_POSITION(AppearanceRequest, word12, 12);
VL_CHECK_POSITION(AppearanceRequest, word16, 16);
VL_CHECK_POSITION(AppearanceRequest, field, 20);

static_assert(sizeof(TextLayerRecord) == 12);
VL_CHECK_POSITION(TextLayerRecord, zero, 0);
VL_CHECK_POSITION(TextLayerRecord, one, 4);
VL_CHECK_POSITION(TextLayerRecord, text, 8);

static_assert(sizeof(AppearanceRecord) == 48, "twelve 32-bit fields");
VL_CHECK_POSITION(AppearanceRecord, document, 0);
VL_CHECK_POSITION(AppearanceRecord, layers, 4);
VL_CHECK_POSITION(AppearanceRecord, matrices, 8);
VL_CHECK_POSITION(AppearanceRecord, zero, 12);
VL_CHECK_POSITION(AppearanceRecord, layerCount, 16);
VL_CHECK_POSITION(AppearanceRecord, widgetRecord32, 20);
VL_CHECK_POSITION(AppearanceRecord, widgetRecord20a, 24);
VL_CHECK_POSITION(AppearanceRecord, widgetRecord20b, 28);
VL_CHECK_POSITION(AppearanceRecord, width, 32);
VL_CHECK_POSITION(AppearanceRecord, height, 36);
VL_CHECK_POSITION(AppearanceRecord, rotation, 40);
VL_CHECK_POSITION(AppearanceRecord, zeroHalf, 42);
VL_CHECK_POSITION(AppearanceRecord, scale, 44);

}  // namespace vl::host
