#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/HpglLayer.h"

namespace nelvo::import {

// The options and macro texts of the HPGL converter, as they persist
// between dialogs. The member defaults are those of a new converter; a
// missing settings file gives the defaults listed in LoadHpglSettings.
struct THpglSettings {
  double Factor = 0.025;  // plotter units to mm (40 units per mm)
  double Scale = 1;       // multiplies X and Y of the program text
  double XOffsett = 0;    // mm, added after scaling
  double YOffsett = 0;    // mm
  double ZOffsett = 0;    // mm, added to both Z levels
  double zUp = 1;         // mm, lifted pen
  double zDown = -1;      // mm, lowered pen
  bool MirrorX = false;
  bool MirrorY = false;
  int32_t FeedDown = 50;  // mm/min, lowering the pen
  int32_t FeedXY = 200;   // mm/min, pen-down moves
  bool CreateUserFeed = false;
  bool CreateToolCommand = true;
  bool AddLineNumber = true;
  int32_t LineNumberIncrement = 10;
  bool CreateOptimizedVersion = false;
  std::string LastInFile;
  std::vector<std::string> TxtStartup;
  std::vector<std::string> TxtBeforeToolChange;
  std::vector<std::string> TxtAfterToolChange;
  std::vector<std::string> TxtEnd;
};

using THpglLayerList = std::vector<std::unique_ptr<THpglLayer>>;

// AppDataDir + "VIVOzidiriva.ini".
std::string HpglSettingsFileName();

// Reads the settings file, the four macro files and the pens (the pen list
// is emptied first). A settings file that cannot be read is reported with
// "Exception class name = " and "Exception message = " and changes nothing;
// the result is then false.
bool LoadHpglSettings(THpglSettings& settings, THpglLayerList& pens);

// Writes the four macro files, the settings and the pens, with one update
// of the settings file. Failures are reported; false after any.
bool StoreHpglSettings(const THpglSettings& settings, const THpglLayerList& pens);

}  // namespace nelvo::import
