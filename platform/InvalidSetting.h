#pragma once

#include <string_view>

#include "platform/IniFile.h"

namespace nelvo::platform {

// Tells the operator that a settings value was refused:
// "Invalid value in settings [section] key=value, default defaultText used",
// with the value as the file holds it.
void ReportInvalidSetting(const IniFile& ini, std::string_view section, std::string_view key,
                          std::string_view defaultText);

// Numbers of a file the operator edits by hand. A missing key gives the
// default quietly; a value that is there and is no finite number gives it
// too, and is reported naming the file, the key, the text found and the
// value used instead.
double ReadReportedFloat(const IniFile& ini, std::string_view section, std::string_view key,
                         double defaultValue);
int32_t ReadReportedInteger(const IniFile& ini, std::string_view section, std::string_view key,
                            int32_t defaultValue);

}  // namespace nelvo::platform
