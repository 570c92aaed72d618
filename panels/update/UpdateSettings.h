#pragma once

#include <string>
#include <string_view>

#include "panels/update/UpdateSink.h"

namespace nelvo::panels {

// The updater's part of the main settings file, section "Setup".
struct TUpdateSettings {
  std::string DownloadLink;             // web folder, "http(s)://...", ending "/"
  std::string UpdateFilename;           // bare name of the update list
  std::string RelativeUpdateDirectory;  // bare name of the update folder in AppDataDir
};

inline constexpr const char* kMainSettingsName = "NelvoDesk.INI";
inline constexpr const char* kDefaultUpdateFilename = "Updates.txt";
inline constexpr const char* kDefaultUpdateDirectory = "_Updates";

// The address and Ed25519 public key (64 hex digits, may be empty) built in.
const std::string& BuiltInDownloadLink();
const std::string& BuiltInUpdatePublicKey();

TUpdateSettings DefaultUpdateSettings();

// Names that arrive from the web folder or the settings end up as file
// names in our folders, so only a plain name of one path component is
// accepted: [A-Za-z0-9._-]{1,255}, not "." or "..".
bool IsBareName(std::string_view name);
// "http://" or "https://" at the start and "/" at the end.
bool IsDownloadLink(std::string_view link);

// The main settings file in dir, found ignoring case like the other
// settings files.
std::string MainSettingsFileName(const std::string& dir);

// Reads [Setup]; a value that is missing or unsafe takes its default. A file
// that cannot be read logs "No update information found, create Standard
// Ini-File" and writes the defaults.
TUpdateSettings ReadUpdateSettings(const std::string& dir, TUpdateLog& log);
// Writes the defaults into [Setup], leaving every other section as the file
// holds it; a file that cannot be read or written is left alone and the
// error is logged.
void WriteUpdateSettings(const std::string& dir, TUpdateLog& log);

}  // namespace nelvo::panels
