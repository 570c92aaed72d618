#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nelvo::machine {

// The strict readers of the configuration dialogs' edits: a text that is no
// number raises EConvertError with the run-time library's message, an
// integer outside [min, max] raises ERangeError.
double FormFloat(std::string_view text);
int64_t FormInt(std::string_view text, int64_t min = INT32_MIN, int64_t max = INT32_MAX);

// The monitors' status texts, the same for every board.
// Spindle speed factor in percent of 16384, "00.0".
std::string SpeedFactorText(double factor);
// The joined processing state, four hexadecimal digits at least.
std::string StateText(uint32_t state);

}  // namespace nelvo::machine
