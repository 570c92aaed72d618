#pragma once

#include <string_view>

namespace nelvo::panels {

// Text to number for the edits and the dialogs: the program-wide format
// first; when that fails, every "," becomes "." and the text is read again,
// so a pasted "1,5" counts as 1.5. Anything else gives 0; never raises.
double StrToFloatWuno(std::string_view s);

}  // namespace nelvo::panels
