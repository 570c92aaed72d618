#include "platform/InvalidSetting.h"

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::platform {

void ReportInvalidSetting(const IniFile& ini, std::string_view section, std::string_view key,
                          std::string_view defaultText) {
  ReportError(trFormat("Invalid value in settings [%s] %s=%s, default %s used",
                       {section, key, ini.ReadString(section, key, ""), defaultText}));
}

}  // namespace nelvo::platform
