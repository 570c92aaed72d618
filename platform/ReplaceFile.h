#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// Writes bytes as the whole new content of a file, through a temporary file
// beside it and a rename, so a crash never leaves a half-written file behind.
// Keeps the mode of a file it replaces. Returns 0, or the errno of the
// failure (the old file then stays as it was).
int ReplaceFile(const std::string& fileName, std::string_view bytes);

}  // namespace nelvo::platform
