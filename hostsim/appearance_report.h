// What the handler shows for a validated signature: the appearance name
// GetAppearanceStateName gives for layers 1 and 3 from the request's result
// container, and for each name given, the template GetAppearanceTemplate
// hands out (its first line, its length, its bounding box). Both callbacks
// are called through the registered record, as the host calls them.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "hostsim/host_simulator.h"
#include "hostsim/json_writer.h"

namespace vl::hostsim {

struct TemplateReport {
  std::string name;
  bool hasTemplate = false;
  std::string firstLine;
  std::size_t length = 0;          // bytes before the terminating zero
  bool endsInQ = false;            // the last line is "Q"
  std::optional<host::Rect> bounds;
};

struct AppearanceReport {
  std::optional<std::string> layer1;  // nothing for the null atom
  std::optional<std::string> layer3;
  std::vector<TemplateReport> templates;  // one per name given, layer 1's first
};

AppearanceReport ReportAppearance(HostSimulator& host, const host::SignatureHandlerRecord& record,
                                  host::Container results);

// "name: layer 1 ..., layer 3 ..." and one line per template.
void PrintAppearanceReport(const AppearanceReport& report, std::ostream& out, const std::string& indent = "  ");
void WriteAppearanceReport(const AppearanceReport& report, JsonWriter& json);

// "0, 0, 78, 78": a rectangle in the host's order, in points.
std::string DescribeRect(const host::Rect& rect);

}  // namespace vl::hostsim
