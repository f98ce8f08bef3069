// One configuration's built-in settings. The values come from a header that
// CMake generates into this configuration's build directory, so that none of
// them, the expiry key least of all, appears on a compiler command line.
#include "host/built_in_settings.h"

#include "built_in_setting_values.h"

namespace vl {

extern const BuiltInSettings kBuiltInSettings = {
    kSettingsConfiguration,
    kSettingsPrimaryTimeServer,
    kSettingsFallbackTimeServer,
    kSettingsExpectedOrganization,
    sizeof kSettingsIssuingCertificate > 1 ? kSettingsIssuingCertificate : nullptr,
    sizeof kSettingsIssuingCertificate - 1,
    kSettingsExpiryKey,
    kSettingsExpiryIv,
    kSettingsSignerDisplayText,
};

}  // namespace vl
