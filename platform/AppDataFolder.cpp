/*
 * Chooses the application-data folder by trying the candidates in a fixed order and taking the
 * first that is usable. AppDataFolderFor receives the variables as arguments, so the rule can run
 * on any values without changing the environment.
 */
#include "platform/AppDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace nelvo::platform {

namespace {

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

std::string withSlash(std::string dir) {
  // An empty path stays empty, since adding a slash would turn it into the root folder.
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
  // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      isSet(found->pw_dir)) {
    // The text lies in the local buffer; the returned string is a copy that outlives it.
    return found->pw_dir;
  }
  return std::string();
}

}  // namespace

std::string AppDataFolderFor(const char* nelvoAppData, const char* xdgDataHome, const char* home) {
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

std::string AppDataFolderFromEnvironment() {
  return AppDataFolderFor(std::getenv("NELVO_APPDATA"), std::getenv("XDG_DATA_HOME"),
                          std::getenv("HOME"));
}

}  // namespace nelvo::platform
