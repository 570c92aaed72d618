/*
 * Settles where the program's data folder is and makes sure it exists. The first AppDataDir call
 * takes the path from the environment and creates the folders one level at a time; later calls
 * return the same string.
 */
#include "core/AppDataDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/AppDataFolder.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::core {

namespace {

constexpr mode_t kFolderMode = 0755;

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with our own mode; the umask can only make it stricter. Returns 0
// or the errno value, and names the folder that failed.
int makeFolders(const std::string& dir, std::string& failed) {
  // Searching from index 1 skips a leading slash. "/a/b/" is tried as "/a", "/a/b" and finally
  // "/a/b/", which already exists by then.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      failed = part;
      return errno;
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so only this test tells the
    // two apart.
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
  return platform::AppDataFolderFor(nelvoAppData, xdgDataHome, home);
}

bool CreateAppDataDir(const std::string& dir) {
  std::string failed;
  int error = makeFolders(dir, failed);
  if (error != 0) {
    platform::ReportError(platform::tr("Exception message = ") + "cannot create the folder " +
                          failed + ": " + std::generic_category().message(error));
    return false;
  }
  return true;
}

const std::string& AppDataDir() {
  static const std::string dir = [] {
    std::string path = platform::AppDataFolderFromEnvironment();
    // The result is ignored on purpose: the path is returned even when creation failed.
    CreateAppDataDir(path);
    return path;
  }();
  return dir;
}

}  // namespace nelvo::core
