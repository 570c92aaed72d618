/*
 * Judges a path by its file type, permissions and extension, and passes it to the injected desktop
 * handler only when all three checks succeed.
 */
#include "platform/DocumentOpener.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace nelvo::platform {

bool DocumentOpener::MayOpen(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::is_regular_file(status)) {
    return false;
  }
  constexpr fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if ((status.permissions() & exec) != fs::perms::none) {
    return false;
  }
  std::string extension = fs::path(path).extension().string();
  // Folding case first refuses ".DESKTOP" too; the unsigned char parameter keeps tolower defined
  // for bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension != ".desktop";
}

bool DocumentOpener::Open(const std::string& path) const {
  return MayOpen(path) && mDesktop && mDesktop(path);
}

}  // namespace nelvo::platform
