#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nelvo::main {

// A text file's lines as a string list reads them: split at LF, a CR before
// it dropped, no empty last line for a closing line break. Nothing when the
// file cannot be read.
std::optional<std::vector<std::string>> LoadTextLines(const std::string& filename);

// Writes the lines, each closed by LF; false when the file cannot be written.
bool SaveTextLines(const std::string& filename, const std::vector<std::string>& lines);

}  // namespace nelvo::main
