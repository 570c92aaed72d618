/*
 * Reads a text file into separate lines and writes lines back, in binary mode so that line ends
 * are handled here alone.
 */
#include "main/parsercheck/TextLines.h"

#include <fstream>
#include <iterator>

namespace nelvo::main {

std::optional<std::vector<std::string>> LoadTextLines(const std::string& filename) {
  std::ifstream in(filename, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    return std::nullopt;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb\n" gives "a" and "b": after the second LF start equals the size, so no empty line
  // follows.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) {
      end = text.size();
    }
    // The end > start test keeps an empty line from looking at the character before it.
    if (end > start && text[end - 1] == '\r') {
      --end;
    }
    lines.emplace_back(text, start, end - start);
    start = next;
  }
  return lines;
}

bool SaveTextLines(const std::string& filename, const std::vector<std::string>& lines) {
  std::ofstream out(filename, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) {
    out << line << '\n';
  }
  // Flushing first brings buffered write errors into the stream state tested next.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace nelvo::main
