/*
 * Supplies the updater's settings by starting from the built-in defaults and replacing each with
 * the value from the settings file if that value passes its check. When reading raises an
 * exception, ReadUpdateSettings logs a line, has WriteUpdateSettings store the defaults and
 * returns them. WriteUpdateSettings logs its own failures, so a folder that cannot be written does
 * not stop the caller.
 */
#include "panels/update/UpdateSettings.h"

#include <algorithm>
#include <exception>

#include "platform/FileNameCase.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

#ifndef NELVO_UPDATE_URL
#define NELVO_UPDATE_URL ""
#endif
#ifndef NELVO_UPDATE_PUBLIC_KEY
#define NELVO_UPDATE_PUBLIC_KEY ""
#endif

namespace nelvo::panels {

namespace {
constexpr const char* kSection = "Setup";
}

const std::string& BuiltInDownloadLink() {
  // Built on the first call, with initialisation that is thread-safe, and kept until the program
  // ends, so callers may hold the reference.
  static const std::string link = NELVO_UPDATE_URL;
  return link;
}

const std::string& BuiltInUpdatePublicKey() {
  static const std::string key = NELVO_UPDATE_PUBLIC_KEY;
  return key;
}

TUpdateSettings DefaultUpdateSettings() {
  // The values go by position and are all strings, so the compiler would not notice if their order
  // stopped matching the members of TUpdateSettings.
  return {BuiltInDownloadLink(), kDefaultUpdateFilename, kDefaultUpdateDirectory};
}

bool IsBareName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") {
    return false;
  }
  // Explicit ranges keep the result independent of the locale. "setup-1.2.bin" passes, while
  // "a/b", a blank or any byte of a non-ASCII character fails.
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

bool IsDownloadLink(std::string_view link) {
  return (link.starts_with("http://") || link.starts_with("https://")) && link.ends_with("/");
}

std::string MainSettingsFileName(const std::string& dir) {
  return platform::FindFileIgnoringCase(dir, kMainSettingsName);
}

TUpdateSettings ReadUpdateSettings(const std::string& dir, TUpdateLog& log) {
  TUpdateSettings settings = DefaultUpdateSettings();
  try {
    const platform::IniFile ini = platform::OpenIniFile(MainSettingsFileName(dir));
    // All three values are read before any is assigned, so an exception while reading leaves the
    // defaults complete.
    const std::string link = ini.ReadString(kSection, "DownloadLink", settings.DownloadLink);
    const std::string list = ini.ReadString(kSection, "UpdateFilename", settings.UpdateFilename);
    const std::string folder =
        ini.ReadString(kSection, "RelativeUpdateDirectory", settings.RelativeUpdateDirectory);
    // Each value is judged separately; a bad link does not discard a good list name.
    if (IsDownloadLink(link)) {
      settings.DownloadLink = link;
    }
    if (IsBareName(list)) {
      settings.UpdateFilename = list;
    }
    if (IsBareName(folder)) {
      settings.RelativeUpdateDirectory = folder;
    }
  } catch (const std::exception&) {
    log.AddLine(platform::tr("No update information found, create Standard Ini-File"));
    WriteUpdateSettings(dir, log);
  }
  return settings;
}

void WriteUpdateSettings(const std::string& dir, TUpdateLog& log) {
  const TUpdateSettings defaults = DefaultUpdateSettings();
  try {
    // Loaded afresh, so the other sections are written back as they stand.
    platform::IniFile ini = platform::OpenIniFile(MainSettingsFileName(dir));
    ini.WriteString(kSection, "Downloadlink", defaults.DownloadLink);
    ini.WriteString(kSection, "UpdateFilename", defaults.UpdateFilename);
    ini.WriteString(kSection, "RelativeUpdateDirectory", defaults.RelativeUpdateDirectory);
    ini.UpdateFile();
  } catch (const std::exception& error) {
    // ReadUpdateSettings calls this from its own exception handler, where an error let through
    // would reach its caller instead of the defaults.
    log.AddLine(error.what());
  }
}

}  // namespace nelvo::panels
