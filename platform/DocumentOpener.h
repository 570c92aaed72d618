#pragma once

#include <functional>
#include <string>

namespace nelvo::platform {

// Opens a document the operator chose with the desktop's handler for its
// kind. Only a plain document goes: a regular file without execute bits
// that is not a ".desktop" launcher, so choosing a file never runs it.
class DocumentOpener {
public:
  // Hands a checked path to the desktop; false when it refused.
  using DesktopHandler = std::function<bool(const std::string& path)>;

  explicit DocumentOpener(DesktopHandler desktop) : mDesktop(std::move(desktop)) {}

  static bool MayOpen(const std::string& path);
  // False when the file is refused or the desktop could not open it.
  bool Open(const std::string& path) const;

private:
  DesktopHandler mDesktop;
};

}  // namespace nelvo::platform
