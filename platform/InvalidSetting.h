#pragma once

#include <string_view>

#include "platform/IniFile.h"

namespace nelvo::platform {

// Tells the operator that a settings value was refused:
// "Invalid value in settings [section] key=value, default defaultText used",
// with the value as the file holds it.
void ReportInvalidSetting(const IniFile& ini, std::string_view section, std::string_view key,
                          std::string_view defaultText);

}  // namespace nelvo::platform
