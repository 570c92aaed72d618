// The planner's settings file, "LAHProcessor.ini" in the application folder.

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "core/AppDataDir.h"
#include "interpreter/LAHBuffer.h"
#include "platform/ErrorReport.h"
#include "platform/IniFile.h"

namespace nelvo::interp {

namespace {

constexpr const char* kSection = "LAHProcessorSettings";
constexpr double kFreshdVMax = 0.5;     // mm/s, written into a new file
constexpr int32_t kFreshMaxDepth = 55;  // written into a new file
constexpr int32_t kDefaultDepth = 100;
constexpr double kFallbackdVMax = 2.0;

std::string SettingsFileName() {
  return core::AppDataDir() + "LAHProcessor" + ".ini";
}

// A jump limit below 0 or not a number would plan nonsense corners.
core::TCVector SaneJumps(core::TCVector jumps) {
  for (int i = 0; i < core::MaxAxis; ++i) {
    const double value = jumps.GetItem(i);
    if (!(value >= 0) || !std::isfinite(value)) {
      jumps.SetItem(i, kFallbackdVMax);
    }
  }
  return jumps;
}

struct Settings {
  core::TCVector dvMax;
  int32_t depth;
  int32_t maxDepth;
};

Settings ReadSettings(const platform::IniFile& ini, const core::TCVector& defaultJumps,
                      int32_t defaultMaxDepth) {
  core::TCVector jumps;
  jumps.ReadIni(ini, kSection, "dvMax", defaultJumps);
  Settings settings{SaneJumps(jumps), ini.ReadInteger(kSection, "LAHdepth", kDefaultDepth),
                    ini.ReadInteger(kSection, "MaxLAHdepth", defaultMaxDepth)};
  // A depth of 0 would never fill the window and plan nothing, forever.
  if (settings.depth <= 0) {
    settings.depth = kDefaultDepth;
  }
  if (settings.maxDepth <= 1) {
    settings.maxDepth = 200;
  }
  return settings;
}

}  // namespace

int32_t TLAHBuffer::ReadConfiguration() {
  const std::string fileName = SettingsFileName();
  {
    std::lock_guard lock(mMutex);
    mdVMax = core::TCVector(kFreshdVMax);
    forgetCorners();
    mMaxBufferDepth = kFreshMaxDepth;
  }
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(fileName, error);
  if (!exists && WriteConfiguration() != 0) {
    return -1;
  }
  try {
    const platform::IniFile ini(fileName);
    // A new file is read back with the smaller depth limit.
    const Settings settings = ReadSettings(ini, mDefaultdVMax, exists ? 800 : 200);
    std::lock_guard lock(mMutex);
    mdVMax = settings.dvMax;
    forgetCorners();
    mLABLen = settings.depth;
    mMaxBufferDepth = settings.maxDepth;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
  return 0;
}

int32_t TLAHBuffer::WriteConfiguration() {
  Settings settings;
  {
    std::lock_guard lock(mMutex);
    settings = Settings{mdVMax, mLABLen.load(), mMaxBufferDepth.load()};
  }
  try {
    platform::IniFile ini(SettingsFileName());
    settings.dvMax.WriteIni(ini, kSection, "dvMax");
    ini.WriteInteger(kSection, "LAHdepth", settings.depth);
    ini.WriteInteger(kSection, "MaxLAHdepth", settings.maxDepth);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    // A file that could not be written is a failure, whenever it happens.
    platform::ReportError(e.what());
    return -1;
  }
  return 0;
}

void TLAHBuffer::SetdvMax(const core::TCVector& advMax) {
  std::lock_guard lock(mMutex);
  mdVMax = SaneJumps(advMax);
  // The corners in the window were limited with the old values.
  forgetCorners();
}

}  // namespace nelvo::interp
