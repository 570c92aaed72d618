#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace nelvo::test {

// The file's lines as a plain reader sees them (a CR stays on its line).
inline std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

inline void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace nelvo::test
