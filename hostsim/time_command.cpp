#include "hostsim/time_command.h"

#include <cstdint>
#include <cstdio>

#include "host/settings.h"
#include "hostsim/command_line.h"
#include "hostsim/json_writer.h"
#include "hostsim/time_failure.h"
#include "nettime/network_time.h"
#include "platform/last_error.h"

namespace vl::hostsim {

const char kTimeUsage[] =
    "vlhost time [--server A[,B]] [--json]\n"
    "  asks the time servers for the date exactly as the plug-in does\n"
    "  --server A[,B]  ask A, or B when A cannot be resolved or connected (default: the built-in servers)\n"
    "  --json          print the answer as JSON\n";

namespace {

struct TimeOptions {
  bool json = false;
  bool servers = false;
  TimeServerSettings settings;
};

// "A" or "A,B"; a lone A serves as its own fallback.
bool ParseServers(const std::string& text, TimeServerSettings& settings) {
  const std::size_t comma = text.find(',');
  settings.primary = text.substr(0, comma);
  settings.fallback = comma == std::string::npos ? settings.primary : text.substr(comma + 1);
  return !settings.primary.empty() && !settings.fallback.empty() && settings.fallback.find(',') == std::string::npos;
}

bool ParseOptions(const std::vector<std::string>& args, TimeOptions& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--server") {
      if (i + 1 == args.size() || !ParseServers(args[i + 1], options.settings)) {
        err << "vlhost time: --server wants A or A,B\n";
        PrintUsage(err, kTimeUsage);
        return false;
      }
      options.servers = true;
      ++i;
    } else {
      err << "vlhost time: unexpected argument '" << arg << "'\n";
      PrintUsage(err, kTimeUsage);
      return false;
    }
  }
  return true;
}

std::string LocalTimeText(const SYSTEMTIME& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

const char* DayName(std::uint16_t dayOfWeek) {
  static const char* const kNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return dayOfWeek < 7 ? kNames[dayOfWeek] : "?";
}

}  // namespace

int RunTimeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) {
    PrintUsage(out, kTimeUsage);
    return 0;
  }
  TimeOptions options;
  if (!ParseOptions(args, options, err)) return 2;
  if (options.servers) SetTimeServerSettings(options.settings);

  const bool known = QueryNetworkTime();
  const std::uint32_t code = known ? 0 : platform::GetLastErrorValue();
  const std::string& server = TimeServerOfLastQuery();

  if (options.json) {
    JsonWriter json(out);
    json.BeginObject().Field("ok", known);
    if (known) {
      json.Field("localTime", LocalTimeText(gNetworkTime)).Field("dayOfWeek", DayName(gNetworkTime.wDayOfWeek));
    } else {
      json.Field("error", code).Field("reason", TimeFailureText(code));
    }
    json.Key("server");
    if (server.empty()) {
      json.Null();
    } else {
      json.String(server);
    }
    json.EndObject();
  } else if (known) {
    out << "local time: " << LocalTimeText(gNetworkTime) << " " << DayName(gNetworkTime.wDayOfWeek) << "\n"
        << "server: " << server << "\n";
  } else {
    err << "vlhost time: no time" << (server.empty() ? "" : " from " + server) << ": error " << code << " ("
        << TimeFailureText(code) << ")\n";
  }
  return known ? 0 : 1;
}

}  // namespace vl::hostsim
