#pragma once

#include "core/CVector.h"
#include "platform/IniFile.h"

namespace nelvo::machine {

// The travel limit of the machine per axis (mm), keys MachineMaxx ..
// MachineMaxa of section "MachineSettings".
class TMachineInfo {
public:
  TMachineInfo() = default;
  TMachineInfo(const TMachineInfo&) = delete;
  TMachineInfo& operator=(const TMachineInfo&) = delete;

  core::TCVector& MachineMax() { return mMachineMax; }
  const core::TCVector& MachineMax() const { return mMachineMax; }

  // Missing keys read as 300. Results 0, or -1 after an error that was shown
  // to the operator.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

private:
  core::TCVector mMachineMax;
};

}  // namespace nelvo::machine
