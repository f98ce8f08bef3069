// What the handler's four property callbacks answer: every key of their
// tables and a few outside them, asked the way the host asks, with the
// record's login state and with no login state at all.
#pragma once

#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/host_simulator.h"

namespace vl::hostsim {

// The plug-in functions behind the property callbacks of a registered
// record (and behind its readiness check, to make a failure), kept so that
// they can also be asked once the record is gone and no login state exists.
struct PropertyCallbacks {
  void* answerBool = nullptr;
  void* answerAtom = nullptr;
  void* answerInt = nullptr;
  void* answerText = nullptr;
  void* checkOperationReady = nullptr;

  static PropertyCallbacks Of(const HostSimulator& host, const host::SignatureHandlerRecord& record);
};

struct PropertyAnswer {
  std::string callback;  // "bool", "atom", "int", "text"
  std::string key;       // "(null)" for a null key
  std::string argument;  // the default or index passed, empty for the atom callback
  std::string answer;
};

// Every answer with the login state in use given as null (the record's),
// then "exception" once more after a failing readiness check, in order.
std::vector<PropertyAnswer> AskProperties(HostSimulator& host, const PropertyCallbacks& callbacks);

// A host text, an error value or a null text, as vlhost prints it.
std::string DescribeTextAnswer(const HostSimulator& host, host::Text text);

}  // namespace vl::hostsim
