#pragma once

#include <string>
#include <vector>

namespace nelvo::panels {

// A memo's text as file lines and back: lines end at "\n", a last line
// without one still counts, and an empty text has no lines.
std::vector<std::string> MemoTextToLines(const std::string& text);
std::string LinesToMemoText(const std::vector<std::string>& lines);

}  // namespace nelvo::panels
