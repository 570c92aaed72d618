#pragma once

#include <cstdint>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "interpreter/TangentialAxis.h"

namespace nelvo::interp {

// The cycle, engraving, dial-scale, shape and tangential-axis generators of
// the interpreter. Their parameters stay in force from one program to the
// next until a word changes them. The words that drive them arrive one
// family at a time; until a generator is here its hand-over does nothing.
struct TCncGenerators {
  // A tool change hands the new tool's diameter (mm) to the drilling cycle.
  void SetToolDiameter(double /*diameterMm*/) {}
  // A free-standing F word hands its feed (mm/min) to the G85-G88 generators.
  void SetShapeFeed(int32_t /*feedMmPerMin*/) {}
  // Every program starts with the tangential axis off.
  void Reset() { mTanModeCalc.mSetEnable(false); }
  // When the tangential axis is on, sets the knife's a axis on the contours
  // of the load's root list, against the active zero point W0.
  void RunTangentialAxis(core::TCncObjectList& RootList, const core::TCVector* W0) {
    if (mTanModeCalc.Enabled()) {
      mTanModeCalc.SetCmdList(&RootList);
      mTanModeCalc.Process(W0);
    }
  }
  // The tangential-axis settings file, read and written with the
  // interpreter's own; results as the interpreter's (read -1, write 1 on
  // failure, after the error report).
  int32_t ReadSettings() { return mTanModeCalc.ReadConfiguration() == 0 ? 0 : -1; }
  int32_t WriteSettings() { return mTanModeCalc.WriteConfiguration() == 0 ? 0 : 1; }

  // The knife-axis calculator; its constructor reads "TANCalc.ini", writing
  // the defaults when the file is missing.
  TTANModeCalc mTanModeCalc;
};

}  // namespace nelvo::interp
