#include "hostsim/properties_report.h"

#include <cstdint>

namespace vl::hostsim {

namespace {

namespace hf = host::handler;

const char* const kBoolKeys[] = {"signVisible",     "signInvisible",           "signAuthor",
                                 "docEncrypt",      "docDecrypt",              "exportContact",
                                 "signPKCS1",       "signPKCS7",               "signPKCS1Digest",
                                 "signPKCS7DetachedDigest", "signETSIPAdESDetachedDigest", "signFDF",
                                 "signCustomAP",    "isLoggedIn",              "userInterface",
                                 "SignVisible",     "signVisible ",            "version",
                                 nullptr};
const char* const kAtomKeys[] = {"DigSigHandlerName", "PubSecHandlerName", "uiName", "digSigHandlerName", nullptr};
const char* const kIntKeys[] = {"version", "appearances", "Version", "signVisible", nullptr};
const char* const kTextKeys[] = {"PubSecHandlerName", "DigSigHandlerName", "uiName", "loginPath", "loginName",
                                 "appearance", "UIName", nullptr};

std::string KeyText(const char* key) { return key == nullptr ? "(null)" : key; }

template <typename Fn>
Fn As(void* function) {
  return reinterpret_cast<Fn>(function);
}

}  // namespace

PropertyCallbacks PropertyCallbacks::Of(const HostSimulator& host, const host::SignatureHandlerRecord& record) {
  PropertyCallbacks callbacks;
  callbacks.answerBool = host.FunctionOf(record.answerBoolProperty);
  callbacks.answerAtom = host.FunctionOf(record.answerAtomProperty);
  callbacks.answerInt = host.FunctionOf(record.answerIntProperty);
  callbacks.answerText = host.FunctionOf(record.answerTextProperty);
  callbacks.checkOperationReady = host.FunctionOf(record.checkOperationReady);
  return callbacks;
}

std::string DescribeTextAnswer(const HostSimulator& host, host::Text text) {
  if (text == nullptr) return "(no text)";
  if (auto bytes = host.TextBytes(text)) return '"' + *bytes + '"';
  const auto value = static_cast<host::ErrorValue>(reinterpret_cast<std::intptr_t>(text));
  if (auto message = host.ErrorMessage(value)) {
    return "error value " + Hex(static_cast<std::uint32_t>(value)) + " (\"" + *message + "\")";
  }
  return "unknown value " + Hex(static_cast<std::uint32_t>(value));
}

std::vector<PropertyAnswer> AskProperties(HostSimulator& host, const PropertyCallbacks& callbacks) {
  std::vector<PropertyAnswer> answers;
  const auto answerBool = As<hf::AnswerBoolPropertyFn>(callbacks.answerBool);
  const auto answerAtom = As<hf::AnswerAtomPropertyFn>(callbacks.answerAtom);
  const auto answerInt = As<hf::AnswerIntPropertyFn>(callbacks.answerInt);
  const auto answerText = As<hf::AnswerTextPropertyFn>(callbacks.answerText);

  for (const char* key : kBoolKeys) {
    for (host::Bool16 fallback : {0, 1}) {
      answers.push_back({"bool", KeyText(key), "default " + std::to_string(fallback),
                         std::to_string(answerBool(nullptr, key, fallback))});
    }
  }
  for (const char* key : kAtomKeys) {
    const host::Atom atom = answerAtom(nullptr, key);
    answers.push_back({"atom", KeyText(key), "",
                       atom == host::kNullAtom ? "0xffff (null atom)" : '"' + host.AtomName(atom) + '"'});
  }
  for (const char* key : kIntKeys) {
    answers.push_back({"int", KeyText(key), "default -1", std::to_string(answerInt(nullptr, key, -1))});
  }
  auto askText = [&](const char* key, std::int32_t index) {
    answers.push_back({"text", KeyText(key), "index " + std::to_string(index),
                       DescribeTextAnswer(host, answerText(nullptr, key, index))});
  };
  for (const char* key : kTextKeys) askText(key, 0);
  const auto stored = static_cast<std::int32_t>(host.Appearances().stored.size());
  for (std::int32_t index = -1; index <= stored; ++index) askText("appearances", index);
  askText("exception", 0);
  askText("exception", -1);

  // A readiness check that needs a login which is not allowed fails and
  // keeps its failure as the login state's last error.
  if (callbacks.checkOperationReady != nullptr) {
    const auto check = As<hf::CheckOperationReadyFn>(callbacks.checkOperationReady);
    const bool hadLogin = answerBool(nullptr, "isLoggedIn", 0) != 0;
    const std::int32_t failed = check(nullptr, nullptr, 1, nullptr, nullptr, 0);
    answers.push_back({"check", "operation 1, no login allowed", hadLogin ? "logged in" : "logged out",
                       std::to_string(failed)});
    askText("exception", 0);
    askText("exception", -1);
  }
  return answers;
}

}  // namespace vl::hostsim
