#pragma once

#include <cstdint>

namespace nelvo::interp {

// The modal state that the words of later lines depend on. Every program
// starts from ResetForProgram; the tool stays from one program to the next,
// because it is the tool in the spindle.
struct TCncModalState {
  uint8_t mG40Mode = 40;     // radius compensation of new contours: 40 off, 41 left, 42 right
  bool mKM = false;          // incremental dimensions (G91) when true, absolute (G90) when false
  int32_t mCurrentTool = 0;  // tool number in the spindle
  int32_t mCurrentFeed = 0;  // feed of cycles and shapes, mm/min
  double mMassStabFaktor = 1.0;  // mm per program length unit: 1.0 after G21, 25.4 after G20
  int32_t mCurrentN = 0;         // block number of the last N word, stamped on every object

  void ResetForProgram() {
    mG40Mode = 40;
    mKM = false;
    mCurrentFeed = 0;
    mMassStabFaktor = 1.0;
    mCurrentN = 0;
  }
};

}  // namespace nelvo::interp
