// The host's "Forms" table: the widget records an appearance is made with.
// The host fills them and reads them back when DigSigHFT selector 42 makes
// the appearance; this host fills each with a pattern of its own, so that
// selector 42 can tell that they came back as it left them.
#include "hostsim/document_model.h"
#include "hostsim/host_tables.h"

namespace vl::hostsim {

namespace {

constexpr std::size_t kFirstRecordsSize = 20;
constexpr std::size_t kSecondRecordSize = 32;

bool IsWidget(const char* op, host::Annot widget) {
  if (Sim().Documents().ResolveAnnot(widget)) return true;
  Sim().Misuse(std::string(op) + " with a value that is no widget");
  return false;
}

void VL_HOSTCALL SimFormsWidgetRecords(host::Annot widget, void* first, void* second) {
  Sim().Log("Forms.40");
  if (!IsWidget("Forms.40", widget)) return;
  if (first == nullptr || second == nullptr || first == second) {
    Sim().Misuse("Forms.40 without two records to fill");
    return;
  }
  Sim().Appearances().FillRecord(first, kFirstRecordsSize, widget, 40, 1);
  Sim().Appearances().FillRecord(second, kFirstRecordsSize, widget, 40, 2);
}

void VL_HOSTCALL SimFormsWidgetRecord(host::Annot widget, void* record) {
  Sim().Log("Forms.38");
  if (!IsWidget("Forms.38", widget)) return;
  if (record == nullptr) {
    Sim().Misuse("Forms.38 without a record to fill");
    return;
  }
  Sim().Appearances().FillRecord(record, kSecondRecordSize, widget, 38, 1);
}

}  // namespace

void InstallFormsTable(TableEntries& entries) {
  InstallDocumentOperation<host::op::FormsWidgetRecords, &SimFormsWidgetRecords>(entries);
  InstallDocumentOperation<host::op::FormsWidgetRecord, &SimFormsWidgetRecord>(entries);
}

}  // namespace vl::hostsim
