#include <exception>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "machine/controller/NelvoController.h"
#include "platform/NativePath.h"

// The controller's settings sections and the default reference-run file.
namespace nelvo::machine {

namespace {

// Runs the reads or writes of one settings pass: 0, or -1 when a part
// raised (which ends the pass) or answered non-zero.
template <typename F>
int SettingsPass(F&& pass) {
  try {
    return pass() ? 0 : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

// Every part is read even when one fell back to its defaults: each has
// already told the operator, and the next part's values are still good.
int TNelvoController::ReadIni(const platform::IniFile& ini) {
  return SettingsPass([&] {
    bool ok = ControllerInfo().ReadIni(ini) == 0;
    ok = mMotorController->ReadIni(ini) == 0 && ok;
    ok = mMachineInfo->ReadIni(ini) == 0 && ok;
    return ok;
  });
}

int TNelvoController::WriteIni(platform::IniFile& ini) {
  return SettingsPass([&] {
    bool ok = ControllerInfo().WriteIni(ini) == 0;
    ok = mMotorController->WriteIni(ini) == 0 && ok;
    ok = mMachineInfo->WriteIni(ini) == 0 && ok;
    return ok;
  });
}

int TNelvoController::ReadIni(const std::string& AFileName) {
  const platform::IniFile ini(AFileName);
  return SettingsPass([&] {
    bool ok = ControllerInfo().ReadIni(ini) == 0;
    ok = ReadIni(ini) == 0 && ok;
    return ok;
  });
}

int TNelvoController::WriteIni(const std::string& aFileName) {
  return SettingsPass([&] {
    platform::IniFile ini(aFileName);
    const bool ok = WriteIni(ini) == 0;
    ini.UpdateFile();
    return ok;
  });
}

int TNelvoController::CreateDefaultR0File(const std::string& ADestDir) {
  return CopyDefaultR0File(platform::ExecutableDir() + R0DefaultFileName, ADestDir);
}

// Writes only ADestDir + "R0.txt", whatever the default holds.
int TNelvoController::CopyDefaultR0File(const std::string& ADefaultFile,
                                        const std::string& ADestDir) {
  int result = 0;
  std::vector<std::string> lines;
  if (!core::LoadTextLines(ADefaultFile, lines)) {
    lines = {R0MissingLine};
    result = -1;
  }
  if (core::SaveTextLines(ADestDir + R0FileName, lines) != 0) {
    result = -2;
  }
  return result;
}

}  // namespace nelvo::machine
