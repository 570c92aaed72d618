/*
 * Moves the converter's options, macro texts and pen list between memory and disk. Options and
 * pens share one ini file, with the pens in sections PenItem0, PenItem1 and so on, while each
 * macro text has a file of its own in the same folder. Loading and storing both open the ini first
 * and give up before touching anything else when that fails. Storing collects its values in the
 * ini object and commits them with UpdateFile as the last step, so the key names in the two
 * functions must stay in step.
 */
#include "import/HpglSettings.h"

#include <array>
#include <charconv>
#include <exception>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

constexpr const char* kSection = "Settings";

struct MacroFile {
  const char* fileName;
  const char* defaultLine;
  std::vector<std::string> THpglSettings::*lines;
};

// Loading and storing both walk this table, so a macro text added here is handled in both
// directions. The member pointer picks the field from whichever settings object is at hand.
const std::array<MacroFile, 4> kMacroFiles = {{
    {"VIVOzidiriva_TxtStartup.txt", "; Insert G-code for startup here", &THpglSettings::TxtStartup},
    {"VIVOzidiriva_TxtBeforeT.txt", "; Insert G-code before tool change here",
     &THpglSettings::TxtBeforeToolChange},
    {"VIVOzidiriva_TxtAfterT.txt", "; Insert G-code after tool change here",
     &THpglSettings::TxtAfterToolChange},
    {"VIVOzidiriva_TxtEnd.txt", "; Insert G-code for end of file here", &THpglSettings::TxtEnd},
}};

void reportIniError(const platform::EIniFileError& e) {
  platform::ReportError(platform::tr("Exception class name = ") + "EIniFileError");
  platform::ReportError(platform::tr("Exception message = ") + e.what());
}

// Only EIniFileError becomes a false result; any other exception passes on to the caller.
bool openSettings(platform::IniFile& ini) {
  try {
    ini = platform::OpenIniFile(HpglSettingsFileName());
  } catch (const platform::EIniFileError& e) {
    reportIniError(e);
    return false;
  }
  return true;
}

std::string penSection(size_t index) {
  return "PenItem" + std::to_string(index);
}

// Stored pens keep no colour; it follows from the number in the name.
view::TColor colorOfName(const std::string& name) {
  // from_chars leaves this -1 when no digits follow "Pen", and CreateColor turns that into white.
  // "Pen12" gives 12 and so red; text after the digits is ignored.
  int32_t number = -1;
  if (name.starts_with("Pen")) {
    std::from_chars(name.data() + 3, name.data() + name.size(), number);
  }
  return CreateColor(number);
}

void readPens(const platform::IniFile& ini, THpglLayerList& pens) {
  pens.clear();
  const int32_t count = ini.ReadInteger(kSection, "PenItemCount", 0);
  // A negative count leaves the list empty, as the loop then never runs.
  for (int32_t i = 0; i < count; ++i) {
    const std::string section = penSection(static_cast<size_t>(i));
    // A damaged count must not make up thousands of pens: a missing
    // section ends the list like a section that fails to read.
    if (!ini.SectionExists(section)) {
      break;
    }
    const std::string name = ini.ReadString(section, "Name", "unknown");
    // Line type, state and diameter are not stored, so every loaded pen gets the same ones; state
    // 1 means visible and not locked.
    auto pen = std::make_unique<THpglLayer>(name, "solidLn",
                                            ini.ReadString(section, "CommandName", "unknown"),
                                            colorOfName(name), 1, 0.1);
    // A section without this key gives a disabled pen, although a newly constructed one starts
    // enabled.
    pen->SetEnabled(ini.ReadBool(section, "Enabled", false));
    pens.push_back(std::move(pen));
  }
}

}  // namespace

std::string HpglSettingsFileName() {
  return core::AppDataDir() + "VIVOzidiriva.ini";
}

bool LoadHpglSettings(THpglSettings& s, THpglLayerList& pens) {
  platform::IniFile ini;
  if (!openSettings(ini)) {
    return false;
  }
  // Each fallback applies to its own missing key. Three differ from the member defaults: zUp is 2
  // instead of 1, FeedXY 100 instead of 200, and CreateUserFeed true instead of false.
  s.XOffsett = ini.ReadFloat(kSection, "XOffsett", 0);
  s.YOffsett = ini.ReadFloat(kSection, "YOffsett", 0);
  s.ZOffsett = ini.ReadFloat(kSection, "ZOffsett", 0);
  s.zUp = ini.ReadFloat(kSection, "zUp", 2.0);
  s.zDown = ini.ReadFloat(kSection, "zDown", -1.0);
  s.MirrorX = ini.ReadBool(kSection, "MirrorX", false);
  s.MirrorY = ini.ReadBool(kSection, "MirrorY", false);
  s.FeedDown = ini.ReadInteger(kSection, "FeedDown", 50);
  s.FeedXY = ini.ReadInteger(kSection, "FeedXY", 100);
  s.CreateUserFeed = ini.ReadBool(kSection, "CreateUserFeed", true);
  s.CreateToolCommand = ini.ReadBool(kSection, "CreateToolCommand", true);
  s.CreateOptimizedVersion = ini.ReadBool(kSection, "CreateOptimizedVersion", false);
  s.Scale = ini.ReadFloat(kSection, "Scale", 1.0);
  s.Factor = ini.ReadFloat(kSection, "Factor", 0.025);
  s.AddLineNumber = ini.ReadBool(kSection, "AddLineNumber", true);
  // This key starts with an "m" that the field lacks; StoreHpglSettings writes the same spelling,
  // and changing only one side would bring back 10 on every load.
  s.LineNumberIncrement = ini.ReadInteger(kSection, "mLineNumberIncrement", 10);
  s.LastInFile = ini.ReadString(kSection, "LastInFile", "");
  for (const MacroFile& macro : kMacroFiles) {
    std::vector<std::string>& lines = s.*macro.lines;
    // Success is true here, but 0 for SaveTextLines in StoreHpglSettings. After a failed load,
    // assign drops whatever the vector held and leaves the single default line.
    if (!core::LoadTextLines(core::AppDataDir() + macro.fileName, lines)) {
      lines.assign(1, macro.defaultLine);
    }
  }
  readPens(ini, pens);
  return true;
}

bool StoreHpglSettings(const THpglSettings& s, const THpglLayerList& pens) {
  platform::IniFile ini;
  if (!openSettings(ini)) {
    return false;
  }
  // A macro file that fails to save does not stop the rest: the remaining files and the ini are
  // still written, and only the result remembers the failure.
  bool stored = true;
  for (const MacroFile& macro : kMacroFiles) {
    const std::string fileName = core::AppDataDir() + macro.fileName;
    if (core::SaveTextLines(fileName, s.*macro.lines) != 0) {
      platform::ReportError(platform::tr("Error on saving ") + fileName);
      stored = false;
    }
  }
  ini.WriteFloat(kSection, "XOffsett", s.XOffsett);
  ini.WriteFloat(kSection, "YOffsett", s.YOffsett);
  ini.WriteFloat(kSection, "ZOffsett", s.ZOffsett);
  ini.WriteFloat(kSection, "zUp", s.zUp);
  ini.WriteFloat(kSection, "zDown", s.zDown);
  ini.WriteFloat(kSection, "Factor", s.Factor);
  ini.WriteBool(kSection, "MirrorX", s.MirrorX);
  ini.WriteBool(kSection, "MirrorY", s.MirrorY);
  ini.WriteInteger(kSection, "FeedDown", s.FeedDown);
  ini.WriteInteger(kSection, "FeedXY", s.FeedXY);
  ini.WriteBool(kSection, "CreateUserFeed", s.CreateUserFeed);
  ini.WriteBool(kSection, "CreateToolCommand", s.CreateToolCommand);
  ini.WriteBool(kSection, "CreateOptimizedVersion", s.CreateOptimizedVersion);
  ini.WriteFloat(kSection, "Scale", s.Scale);
  ini.WriteBool(kSection, "AddLineNumber", s.AddLineNumber);
  ini.WriteInteger(kSection, "mLineNumberIncrement", s.LineNumberIncrement);
  ini.WriteString(kSection, "LastInFile", s.LastInFile);
  // The count bounds what readPens looks at. After shrinking from 5 pens to 3, nothing here
  // removes PenItem3 and PenItem4, but a count of 3 keeps them from being loaded.
  ini.WriteInteger(kSection, "PenItemCount", static_cast<int32_t>(pens.size()));
  for (size_t i = 0; i < pens.size(); ++i) {
    const std::string section = penSection(i);
    ini.WriteString(section, "Name", pens[i]->Name());
    ini.WriteString(section, "CommandName", pens[i]->CommandName());
    ini.WriteBool(section, "Enabled", pens[i]->Enabled());
  }
  // The macro files are already on disk at this point, so a failed update does not undo them.
  try {
    ini.UpdateFile();
  } catch (const platform::EIniFileError& e) {
    reportIniError(e);
    return false;
  }
  return stored;
}

}  // namespace nelvo::import
