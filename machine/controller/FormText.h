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

}  // namespace nelvo::machine
