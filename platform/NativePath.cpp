/*
 * Turns names written with "\" into "/" paths and finds the running program's file and folder.
 */
#include "platform/NativePath.h"

#include <filesystem>
#include <system_error>

namespace nelvo::platform {

std::string ToNativePath(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') {
      c = '/';
    }
  }
  return path;
}

const std::string& ExecutablePath() {
  // Resolved once, on the first call, and kept; an error then leaves the path empty for the whole
  // run.
  static const std::string path = [] {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }();
  return path;
}

std::string ExecutableDir() {
  const std::string& exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace nelvo::platform
