/*
 * Reads numbers from an IniFile and tells the operator through ReportError when a default had to
 * stand in for the text found. Both typed readers parse first, then hand the optional result and
 * the default, as a number and as text, to one shared template.
 */
#include "platform/InvalidSetting.h"

#include <string>

#include "platform/ErrorReport.h"
#include "platform/FloatText.h"
#include "platform/Translate.h"

namespace nelvo::platform {

void ReportInvalidSetting(const IniFile& ini, std::string_view section, std::string_view key,
                          std::string_view defaultText) {
  ReportError(trFormat("Invalid value in settings [%s] %s=%s, default %s used",
                       {section, key, ini.ReadString(section, key, ""), defaultText}));
}

namespace {

// T is deduced from value and from defaultValue, so both must have the same number type.
template <typename T>
T readReported(const IniFile& ini, std::string_view section, std::string_view key,
               std::optional<T> value, T defaultValue, const std::string& defaultText) {
  // An empty optional means a missing key or text that is no number; ValueExists tells them apart,
  // and only the second is reported.
  if (value || !ini.ValueExists(section, key)) {
    return value.value_or(defaultValue);
  }
  ReportError(
      trFormat("Invalid value in %s: [%s] %s=%s, %s used instead",
               {ini.FileName(), section, key, ini.ReadString(section, key, ""), defaultText}));
  return defaultValue;
}

}  // namespace

double ReadReportedFloat(const IniFile& ini, std::string_view section, std::string_view key,
                         double defaultValue) {
  return readReported(ini, section, key, ini.FloatValue(section, key), defaultValue,
                      FloatToStr(defaultValue));
}

int32_t ReadReportedInteger(const IniFile& ini, std::string_view section, std::string_view key,
                            int32_t defaultValue) {
  return readReported(ini, section, key, ini.IntegerValue(section, key), defaultValue,
                      std::to_string(defaultValue));
}

}  // namespace nelvo::platform
