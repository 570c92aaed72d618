#pragma once

#include <cstdint>
#include <string>

namespace nelvo::main {

// The main window's own keys of "NelvoDesk.INI", with their defaults. The
// owners of the other sections (parameters, view, controller, panel) keep
// their keys themselves.
struct TMainSettingsValues {
  std::string CommunicationPort = "RS232";  // [Communication]
  std::string ProgramFilePfad;              // [Pathes], AppDataDir + "Examples/" by default
  int32_t TMRAutoMs = 50;                   // [Timer] TMRAuto, the feeding timer

  // Visibility of menu items: read only, an installation sets them by hand.
  bool mnuFirmwareUpdate = false;
  bool mnuCheckForUpdates = false;
  bool mnuWriteExtIO = false;
  bool mnuReadExtIO = false;
  bool mnuDetectHardware = false;
  bool mnuTestAll = false;
  bool mnuTest = false;
  bool mnuOpenFileAndRunAtPosition = true;
  bool mnuEnableDebuggingVisible = false;
  bool mnuEnableLookAheadVisible = false;

  // Check states written back at exit.
  bool mnuShowTips = true;
  bool mnuViewRuler = true;
  bool mnuViewAxis = true;
  bool mnuViewGrid = true;
  bool mnuContour = true;
  bool mnuMillingPath = true;
  bool mnuEnableDebugging = false;
  bool mnuLookAhead = true;  // read only

  bool mAutoConnectOnStart = false;  // [App]
  std::string LanguageCode = "en";   // [LanguageSettings], read only
  double V0z = 30.0;                 // [AutoToolMeasurement], mm, second read
  bool RunParserTest = false;        // [MenuSettings], second read only
};

}  // namespace nelvo::main
