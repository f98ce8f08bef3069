#include "checker/dictionary_reading.h"

#include <cstring>

#include "checker/checker_state.h"
#include "checker/dictionary_text.h"
#include "checker/expiry_record.h"

namespace vl {

void ReadSignatureDictionary(host::CosObj dictionary) {
  ReadDictionaryText("Reason", gSigReason, sizeof gSigReason, dictionary);
  ReadDictionaryText("Location", gSigLocation, sizeof gSigLocation, dictionary);
  ReadDictionaryText("ContactInfo", gSigContactInfo, sizeof gSigContactInfo, dictionary);
  ReadDictionaryText("M", gSigDate, sizeof gSigDate, dictionary);
  if (gSigDate[0] == 'D' && gSigDate[1] == ':') {
    std::memmove(gSigDate, gSigDate + 2, std::strlen(gSigDate + 2) + 1);
  }

  char expiryText[kExpiryTextWidth] = {};
  ReadDictionaryText("Edt", expiryText, sizeof expiryText, dictionary);
  DecodeExpiryRecord(expiryText);
}

}  // namespace vl
