/*
 * Loads and saves the main window's settings in one INI file and lets the owners of the other
 * sections handle theirs through callbacks. ReadFirst has to run before the others, because it
 * finds out whether the file can be read. If not, unreadable_ makes ReadSecond work on empty
 * settings and makes Write refuse. In between, the window reads and changes the values through
 * Values().
 */
#include "main/MainSettings.h"

#include <utility>

#include "core/AppDataDir.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::main {

using platform::IniFile;

namespace {

constexpr const char* kMenu = "MenuSettings";
// The window spells this section both ways; names compare without case.
constexpr const char* kMenuLower = "Menusettings";

// An empty slot is skipped, since calling an empty std::function would throw.
void readBy(const std::function<void(const IniFile&)>& slot, const IniFile& ini) {
  if (slot) {
    slot(ini);
  }
}

void writeBy(const std::function<void(IniFile&)>& slot, IniFile& ini) {
  if (slot) {
    slot(ini);
  }
}

}  // namespace

MainSettings::MainSettings(std::string fileName, Report report)
    : fileName_(fileName.empty() ? core::AppDataDir() + "NelvoDesk.INI" : std::move(fileName)),
      report_(std::move(report)) {
  // Set at run time because the folder is not a constant. ReadFirst hands it on as the default, so
  // it stays in force when the file has no such key.
  values_.ProgramFilePfad = core::AppDataDir() + "Examples/";
}

std::string MainSettings::AccessFailureText() {
  return platform::tr("NELVO was not able to access ini-file Nelvo.ini on ") + core::AppDataDir() +
         "Nelvo.ini";
}

IniFile MainSettings::open() const {
  if (unreadable_) {
    // Already reported; the owners read their defaults.
    IniFile empty;
    empty.SetFileName(fileName_);
    return empty;
  }
  return platform::OpenIniFile(fileName_);
}

void MainSettings::ReadFirst(const TSettingsOwners& owners) {
  // Declared outside the try so that both outcomes continue with the same variable: the file's
  // content, or the empty settings from open().
  IniFile ini;
  try {
    ini = platform::OpenIniFile(fileName_);
  } catch (const platform::Exception& e) {
    // Must be set before open() is called below. Otherwise open() would try the same file again,
    // and its exception would leave this handler.
    unreadable_ = true;
    (report_ ? report_ : platform::ReportError)(e.what());
    ini = open();
  }
  readBy(owners.ReadCncParams, ini);
  readBy(owners.ReadView, ini);

  TMainSettingsValues& v = values_;
  // The present value serves as the default, so a missing key leaves it unchanged.
  v.CommunicationPort = ini.ReadString("Communication", "CommunicationPort", v.CommunicationPort);
  v.ProgramFilePfad = ini.ReadString("Pathes", "ProgramFilePfad", v.ProgramFilePfad);
  v.TMRAutoMs = ini.ReadInteger("Timer", "TMRAuto", 50);
  // For example, 0 or -5 in the file becomes 50, while 1 is kept.
  if (v.TMRAutoMs < 1) {
    // A stopped feeding timer would never run a program.
    v.TMRAutoMs = 50;
  }
  v.mnuFirmwareUpdate = ini.ReadBool("MenuInfo", "mnuFirmwareUpdate", false);
  v.mnuCheckForUpdates = ini.ReadBool(kMenu, "mnuCheckForUpdates", false);
  v.mnuWriteExtIO = ini.ReadBool(kMenu, "mnuWriteExtIO", false);
  v.mnuReadExtIO = ini.ReadBool(kMenu, "mnuReadExtIO", false);
  v.mnuDetectHardware = ini.ReadBool(kMenu, "mnuDetectHardware", false);
  v.mnuTestAll = ini.ReadBool(kMenu, "mnuTestAll", false);
  v.mnuTest = ini.ReadBool(kMenu, "mnuTest", false);
  v.mnuShowTips = ini.ReadBool(kMenuLower, "mnuShowTips", true);
  v.mnuOpenFileAndRunAtPosition = ini.ReadBool(kMenuLower, "mnuOpenFileAndRunAtPosition", true);
  v.mnuViewRuler = ini.ReadBool(kMenuLower, "mnuViewRuler", true);
  v.mnuViewAxis = ini.ReadBool(kMenuLower, "mnuViewAxis", true);
  v.mnuViewGrid = ini.ReadBool(kMenuLower, "mnuViewGrid", true);
  v.mnuContour = ini.ReadBool(kMenuLower, "mnuContour", true);
  v.mnuMillingPath = ini.ReadBool(kMenuLower, "mnuMillingPath", true);
  v.mnuEnableDebuggingVisible = ini.ReadBool(kMenu, "mnuEnableDebuggingVisible", false);
  v.mnuEnableDebugging = ini.ReadBool(kMenu, "mnuEnableDebugging", false);
  v.mnuLookAhead = ini.ReadBool(kMenuLower, "mnuLookAhead", true);
  v.mnuEnableLookAheadVisible = ini.ReadBool(kMenu, "mnuEnableLookAheadVisible", false);
  v.mAutoConnectOnStart = ini.ReadBool("App", "mAutoConnectOnStart", false);
  v.LanguageCode = ini.ReadString("LanguageSettings", "LanguageCode", "en");
}

void MainSettings::ReadSecond(const TSettingsOwners& owners) {
  // The try covers opening the file as well as the owners' callbacks. If ReadPanel throws, V0z and
  // mAutoConnectOnStart already hold their new values, while RunParserTest keeps its old one.
  try {
    const IniFile ini = open();
    readBy(owners.ReadController, ini);
    values_.V0z = ini.ReadFloat("AutoToolMeasurement", "V0z", values_.V0z);
    // Read a second time, so this replaces the value from ReadFirst; it becomes false if the key
    // is missing by now.
    values_.mAutoConnectOnStart = ini.ReadBool("App", "mAutoConnectOnStart", false);
    readBy(owners.ReadPanel, ini);
    values_.RunParserTest = ini.ReadBool(kMenu, "RunParserTest", false);
  } catch (const std::exception&) {
    (report_ ? report_ : platform::ReportError)(AccessFailureText());
  }
}

void MainSettings::Write(const TSettingsOwners& owners) const {
  // The refusal comes before any owner is called, so none of them writes a part of its section.
  if (unreadable_) {
    throw platform::EIniFileError("Settings file " + fileName_ +
                                  " could not be read at start; it is left as it is");
  }
  // Stays outside the try: if opening fails, there is nothing to save and the exception goes
  // straight to the caller.
  IniFile ini = platform::OpenIniFile(fileName_);
  const TMainSettingsValues& v = values_;
  try {
    writeBy(owners.WriteController, ini);
    writeBy(owners.WritePanel, ini);
    writeBy(owners.WriteView, ini);
    ini.WriteString("Pathes", "ProgramFilePfad", v.ProgramFilePfad);
    // The '.' fixes the decimal separator whatever the regional settings are; 30.0 is stored as
    // 30.000000.
    ini.WriteString("AutoToolMeasurement", "V0z", platform::FormatFloat("0.000000", v.V0z, '.'));
    ini.WriteString("Communication", "CommunicationPort", v.CommunicationPort);
    ini.WriteBool(kMenuLower, "mnuViewRuler", v.mnuViewRuler);
    ini.WriteBool(kMenuLower, "mnuViewAxis", v.mnuViewAxis);
    ini.WriteBool(kMenuLower, "mnuViewGrid", v.mnuViewGrid);
    ini.WriteBool(kMenuLower, "mnuContour", v.mnuContour);
    ini.WriteBool(kMenuLower, "mnuMillingPath", v.mnuMillingPath);
    ini.WriteBool(kMenuLower, "mnuShowTips", v.mnuShowTips);
    ini.WriteBool(kMenu, "mnuEnableDebugging", v.mnuEnableDebugging);
    // Where ReadFirst replaced a value below 1, the 50 is saved here, unless the window has set
    // another value since.
    ini.WriteInteger("Timer", "TMRAuto", v.TMRAutoMs);
    ini.WriteBool("App", "mAutoConnectOnStart", v.mAutoConnectOnStart);
    writeBy(owners.WriteCncParams, ini);
  } catch (...) {
    // What was changed so far still reaches the disk.
    ini.UpdateFile();
    throw;
  }
  ini.UpdateFile();
}

}  // namespace nelvo::main
