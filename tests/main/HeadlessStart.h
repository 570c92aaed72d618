#pragma once

#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"

namespace nelvo::test {

// The start values and machine that program loading and nelvo-parse give a
// load: W0 10, C0 and C0Aux 0, tool 1, and the planner's limits.
struct HeadlessStart {
  static void SetUpPlanner(interp::TLAHBuffer& planner) {
    planner.SetLABLen(50);
    planner.SetaI(100);
    planner.SetaII(-100);
    planner.SetG00Feed(1000);
  }
  // Resets the interpreter to them before a file is loaded.
  void Apply(interp::TCncProcessor& cnc) {
    cnc.Reset();
    cnc.mSetWPG(&group);
    cnc.SetW0Position(&w0);
    cnc.C0() = core::TCVector(0.0);
    cnc.SetC0Aux(&c0Aux);
    cnc.mSetCurrentTool(1);
  }

  core::TWorkPieceGroup group;
  core::TCVector w0{10.0};
  core::TCVector c0Aux{0.0};
};

}  // namespace nelvo::test
