#pragma once

#include <cstdint>
#include <memory>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "interpreter/BoreCycle.h"
#include "interpreter/DialScale.h"
#include "interpreter/DrillCycle.h"
#include "interpreter/PocketBase.h"
#include "interpreter/RoundPocket.h"
#include "interpreter/ShapeGenerator.h"
#include "interpreter/SubDCutout.h"
#include "interpreter/SurfaceFacing.h"
#include "interpreter/TangentialAxis.h"
#include "interpreter/VectorFont.h"

namespace nelvo::interp {

// The cycle, engraving, dial-scale, shape and tangential-axis generators of
// the interpreter. Their parameters stay in force from one program to the
// next until a word changes them. The words that drive them arrive one
// family at a time; until a generator is here its hand-over does nothing.
struct TCncGenerators {
  // A tool change hands the new tool's diameter (mm) to the drilling cycle.
  void SetToolDiameter(double diameterMm) { mG81Cycle->SetDiameter(diameterMm); }
  // A free-standing F word hands its feed (mm/min) to the G85-G88 generators.
  // G83 keeps its own.
  void SetShapeFeed(int32_t feedMmPerMin) {
    mRectangle->mFeed = feedMmPerMin;
    mRoundedRectPocket->mFeed = feedMmPerMin;
    mRdPocket->mFeed = feedMmPerMin;
    mSubD->mFeed = feedMmPerMin;
  }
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

  // Owned, in the order of creation: engraving font, cycles, the shapes,
  // dial scale last.
  std::unique_ptr<TVectorFont> mFont;
  std::unique_ptr<TG81Cycle> mG81Cycle = std::make_unique<TG81Cycle>();
  std::unique_ptr<TG82Cycle> mG82Cycle = std::make_unique<TG82Cycle>();
  std::unique_ptr<TMRectangle> mRectangle;
  std::unique_ptr<TRoundedRectPocket> mRoundedRectPocket;
  std::unique_ptr<TMRdPocket> mRdPocket;
  std::unique_ptr<TMRectSurface> mRectSurface;
  std::unique_ptr<TMSubD> mSubD;
  std::unique_ptr<TMPotentiometer> mPotentiometer;
  // The knife-axis calculator; its constructor reads "TANCalc.ini", writing
  // the defaults when the file is missing. G126 switches it on and sets its
  // values for the program.
  TTANModeCalc mTanModeCalc;
};

}  // namespace nelvo::interp
