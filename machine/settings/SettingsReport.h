#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/IniFile.h"
#include "platform/InvalidSetting.h"

namespace nelvo::machine {

// Shows a settings reader's message to the operator.
void ReportSettingsError(const std::string& text);

// "Invalid value in settings [section] key=value, default defaultText used",
// with the value as the file holds it; the view reports its own keys alike.
using platform::ReportInvalidSetting;

// An integer key whose value must lie within lo..hi. Another value gives
// defaultValue, is reported and sets fellBack; a missing key is no fault.
int32_t ReadBoundedInteger(const platform::IniFile& ini, std::string_view section,
                           std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi,
                           bool& fellBack);

// The operator's text of an exception met by a settings step: the
// translated prefix (none when empty) followed by the exception's message.
std::string SettingsExceptionText(std::string_view messagePrefix, const std::exception& e);

// Runs one settings step. An exception is shown to the operator and gives
// -1, so the caller can go on with its next step; otherwise the step's own
// result, or 0 for a step without one.
template <typename F>
int RunReported(std::string_view messagePrefix, F&& step) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      step();
      return 0;
    } else {
      return step();
    }
  } catch (const std::exception& e) {
    ReportSettingsError(SettingsExceptionText(messagePrefix, e));
    return -1;
  }
}

}  // namespace nelvo::machine
