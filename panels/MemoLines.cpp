/*
 * Splits a memo's text at "\n" and joins lines again, ending each with "\n", so "a\nb" comes back
 * as "a\nb\n".
 */
#include "panels/MemoLines.h"

namespace nelvo::panels {

std::vector<std::string> MemoTextToLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // After a final "\n" start equals the size, so no empty line is added.
  if (start < text.size()) {
    lines.push_back(text.substr(start));
  }
  return lines;
}

std::string LinesToMemoText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace nelvo::panels
