/*
 * Supplies the shared error handling of settings steps: operator messages, exception texts and
 * range-checked integer reads.
 */
#include "machine/settings/SettingsReport.h"

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::machine {

void ReportSettingsError(const std::string& text) {
  platform::ReportError(text);
}

std::string SettingsExceptionText(std::string_view messagePrefix, const std::exception& e) {
  return (messagePrefix.empty() ? std::string() : platform::tr(messagePrefix)) + e.what();
}

int32_t ReadBoundedInteger(const platform::IniFile& ini, std::string_view section,
                           std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi,
                           bool& fellBack) {
  const int32_t value = ini.ReadInteger(section, key, defaultValue);
  // Both bounds are allowed: with 0..255 and default 10, a stored 300 is reported and gives 10.
  if (value >= lo && value <= hi)
    return value;
  ReportInvalidSetting(ini, section, key, std::to_string(defaultValue));
  // Set but not cleared here, so one flag can collect several reads.
  fellBack = true;
  return defaultValue;
}

}  // namespace nelvo::machine
