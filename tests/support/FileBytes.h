#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nelvo::test {

// A file's whole content, byte for byte; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nelvo::test
