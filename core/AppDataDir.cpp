#include "core/AppDataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/ErrorReport.h"

namespace nelvo::core {

namespace {

constexpr mode_t kFolderMode = 0755;

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') {
    dir += '/';
  }
  return dir;
}

// The home folder from the password database when HOME is unset.
std::string accountHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      isSet(found->pw_dir)) {
    return found->pw_dir;
  }
  return std::string();
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with our own mode; the umask can only make it stricter. Returns 0
// or the errno value, and names the folder that failed.
int makeFolders(const std::string& dir, std::string& failed) {
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      failed = part;
      return errno;
    }
    if (!part.empty() && !isFolder(part)) {
      failed = part;
      return ENOTDIR;
    }
    if (slash == std::string::npos) {
      return 0;
    }
  }
}

}  // namespace

std::string AppDataDirFor(const char* nelvoAppData, const char* xdgDataHome, const char* home) {
  if (isSet(nelvoAppData)) {
    return withSlash(nelvoAppData);
  }
  if (isSet(xdgDataHome) && xdgDataHome[0] == '/') {
    return withSlash(xdgDataHome) + "Nelvo/";
  }
  std::string homeDir = isSet(home) ? std::string(home) : accountHome();
  if (!homeDir.empty()) {
    return withSlash(homeDir) + ".local/share/Nelvo/";
  }
  return "Nelvo/";
}

bool CreateAppDataDir(const std::string& dir) {
  std::string failed;
  int error = makeFolders(dir, failed);
  if (error != 0) {
    platform::ReportError("Exception message = " + std::string("cannot create the folder ") +
                          failed + ": " + std::generic_category().message(error));
    return false;
  }
  return true;
}

const std::string& AppDataDir() {
  static const std::string dir = [] {
    std::string path = AppDataDirFor(std::getenv("NELVO_APPDATA"), std::getenv("XDG_DATA_HOME"),
                                     std::getenv("HOME"));
    CreateAppDataDir(path);
    return path;
  }();
  return dir;
}

}  // namespace nelvo::core
