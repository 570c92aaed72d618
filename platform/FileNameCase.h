#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// Settings files written by the windows program may differ from the name
// the code asks for in case only, which is a different file here. Gives
// dir + name when that exists, else dir + the first entry of dir (in sorted
// order, so the same one each time) equal to name ignoring case, else
// dir + name. dir ends with "/".
std::string FindFileIgnoringCase(const std::string& dir, std::string_view name);

}  // namespace nelvo::platform
