#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace nelvo::platform {

// Writes bytes as the whole new content of a file, through a temporary file
// beside it and a rename, so a crash never leaves a half-written file behind.
// Keeps the mode of a file it replaces. Returns 0, or the errno of the
// failure (the old file then stays as it was).
int ReplaceFile(const std::string& fileName, std::string_view bytes);

// The name pattern of ReplaceFile's temporary file for fileName: its name,
// a mark no one gives a file of his own, and six characters made unique.
std::string TemporaryFileTemplate(const std::string& fileName);

// Removes from the folder (not below it) the temporary files that writes
// killed before their rename left behind; files of any other name stay, and
// so do those changed within minAge: another NelvoDesk running beside may be
// writing them now. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::string& folder,
                                 std::chrono::seconds minAge = std::chrono::seconds(60));

}  // namespace nelvo::platform
