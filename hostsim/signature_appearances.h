// The host's side of signature appearances: the user's stored appearances
// that the handler may list (PubSecHFT selectors 8, 9, 11, 13), the widget
// records the forms table fills for an appearance (Forms 38, 40), and the
// text layers and layered appearances the signature appearance functions
// make (DigSigHFT 33, 42). One per host simulator.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/host_api.h"

namespace vl::hostsim {

class SignatureAppearances {
 public:
  // ---- stored appearances
  // The names a run is given, in list order.
  std::vector<std::string> stored;

  struct List {
    bool open = true;
  };
  host::AppearanceList OpenList();
  // The list behind a value; null when the value is no list the host made.
  List* FindList(host::AppearanceList list);
  std::size_t ListsOpened() const { return lists_.size(); }
  std::size_t ListsLeftOpen() const;

  // ---- widget records (Forms 38 and 40)
  struct FilledRecord {
    const void* address;
    std::vector<std::uint8_t> pattern;  // what the host wrote there
    host::Annot widget;
    std::uint32_t selector;             // 38 or 40
    int argument;                       // which of the selector's records: 1 or 2
  };
  // Fills `size` bytes at `address` with a pattern of its own and remembers
  // it as the selector's record `argument` (Forms 40 fills two).
  void FillRecord(void* address, std::size_t size, host::Annot widget, std::uint32_t selector, int argument);
  const FilledRecord* FindRecord(const void* address) const;

  // ---- text layers and appearances (DigSigHFT 33 and 42)
  struct TextLayer {
    host::CosObj layer;
    std::string text;
    host::Rect bounds;
  };
  std::vector<TextLayer> textLayers;
  const TextLayer* FindTextLayer(host::CosObj layer) const;

  // The appearance request the host handed the handler: DigSigHFT 33 must
  // receive its words at positions 12 to 24 unchanged.
  struct Request {
    std::uint32_t word12;
    std::uint32_t word16;
    host::CosObj field;
  };
  std::optional<Request> request;

  // DigSigHFT 42 answers the null object.
  bool answerNullAppearance = false;
  // A "Matrix" that DigSigHFT 42 puts into the appearance itself.
  std::optional<std::array<double, 6>> appearanceMatrix;
  std::vector<host::CosObj> appearancesMade;

  // What DigSigHFT 42 was handed, copied while its pointers were good.
  struct AppearanceSeen {
    host::AppearanceRecord record;
    std::vector<host::CosObj> layers;
    std::vector<std::array<host::Fixed, 6>> matrices;
    std::array<host::Fixed, 2> scale;
  };
  std::vector<AppearanceSeen> appearanceRecords;

 private:
  std::deque<List> lists_;
  std::vector<FilledRecord> records_;
  std::uint8_t nextPattern_ = 0x51;
};

}  // namespace vl::hostsim
