#include <exception>
#include <string>

#include "core/CToolList.h"
#include "core/Geometry.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"
#include "platform/Thread.h"
#include "platform/Translate.h"

// The pass state machine. A load goes through the text lines one per step,
// then through the contours one per step, then through the final passes in
// a single step, so the processing thread can look for a cancel between
// steps and the progress display can follow:
//
//   0 lines --(last line done)--> 1 offsets --(last root object)--> 2 final --> 3 done
//      \--(no root object)------------------------------------------------------^
//
// Only the processing thread runs the steps; the progress counters are
// atomics that the display reads at any time.
namespace nelvo::interp {

namespace {

// A contour's offset that failed for a reason of its own.
constexpr int32_t OffsetFailedError = 844;
// Between the final passes the thread gives the rest of the system a breath.
constexpr uint32_t FinalPassPauseMs = 50;

}  // namespace

int32_t TCncProcessor::RunLineProcessing() {
  switch (mLineProcessingInfo.State.load()) {
    case psLines:
      ProcessLineStep();
      return 0;
    case psOffsets: {
      const int32_t index = mLineProcessingInfo.IndexStep2;
      if (index < static_cast<int32_t>(mRootList.size())) {
        if (auto* contour =
                core::ExactCast<core::TGeometry>(mRootList[static_cast<size_t>(index)].get())) {
          OffsetContour(*contour);
        }
      }
      if (++mLineProcessingInfo.IndexStep2 >= mLineProcessingInfo.MaxItemsStep2) {
        mLineProcessingInfo.State = psFinal;
      }
      return 0;
    }
    case psFinal:
      RunFinalPasses();
      return 1;
    default:
      // Done stays done: running the final passes again would bend the
      // approach moves and insert knife lifts a second time.
      return 0;
  }
}

void TCncProcessor::ProcessLineStep() {
  const int32_t index = mLineProcessingInfo.Index;
  // The counter moves on even when a broken sequence file raises out of the
  // line, so a caller that reports it and goes on meets the next line.
  struct TAdvance {
    TLineProcessingInfo& info;
    ~TAdvance() { ++info.Index; }
  } advance{mLineProcessingInfo};
  if (index < mLineProcessingInfo.MaxItems && index < static_cast<int32_t>(GCode.size())) {
    ProcessLine(index);
    return;
  }
  mLineProcessingInfo.MaxItemsStep2 = static_cast<int32_t>(mRootList.size());
  mLineProcessingInfo.IndexStep2 = 0;
  mLineProcessingInfo.State = mRootList.empty() ? psDone : psOffsets;
}

void TCncProcessor::OffsetContour(core::TGeometry& contour) {
  // The builders raise on contours they cannot start; one such contour must
  // neither end the load nor leave half a path behind.
  try {
    const double r = mToolList->Get(contour.mToolNo)->Diameter() / 2;
    core::TCVector p1, p1Strich, pe, peStrich;
    if (contour.mGMode == core::TGeometry::NoCompensation) {
      // The path is the program itself; both builders would only copy it.
      // The load has built it as the lines came; this shares what it has
      // not (a contour made without the interpreter's lines).
      contour.SharePathWithProgram();
    } else if (contour.Closed()) {
      TClosedContourProcessing builder(contour.mPathList, &mLogStack);
      builder.CalcClosedPathForNelvoDesk(contour.mGeoList, contour.mPathList, r, contour.mGMode, p1,
                                         p1Strich, pe, peStrich);
    } else {
      TOpenContourProcessing builder(contour.mPathList, &mLogStack);
      builder.CalcOpenPathForNelvoDesk(contour.mGeoList, contour.mPathList, r, contour.mGMode, p1,
                                       p1Strich, pe, peStrich);
    }
  } catch (const std::exception& e) {
    contour.mPathList.clear();
    mLogStack.Add(OffsetFailedError, contour.mPL, contour.mN, platform::tr(e.what()));
  } catch (...) {
    contour.mPathList.clear();
    mLogStack.Add(OffsetFailedError, contour.mPL, contour.mN,
                  platform::tr("Path calculation failed"));
  }
}

void TCncProcessor::RunFinalPasses() {
  RepairTurret();
  Pause(FinalPassPauseMs);
  ProcessCorrectionForward();
  Pause(FinalPassPauseMs);
  ProcessCorrectionBackward();
  Pause(FinalPassPauseMs);
  Generators.RunTangentialAxis(mRootList, mW0);
  try {
    if (mStartIndex < 1) {
      GenerateCommandList();
    } else {
      GenerateCommandList(mStartIndex);
    }
  } catch (...) {
    // A load that failed here is not planned; its half list only holds memory.
    mCommandList.clear();
    throw;
  }
  mLineProcessingInfo.State = psDone;
}

void TCncProcessor::Pause(uint32_t ms) const {
  if (mSleep) {
    mSleep(ms);
  } else {
    platform::Sleep(ms);
  }
}

int32_t TCncProcessor::ProcessNew(const core::TCVector* PosC0Main, core::TCVector* PosC0Aux,
                                  int32_t /*ProgramLineNo*/) {
  if (PosC0Main == nullptr) {
    throw platform::Exception("Start position of spindle is nil");
  }
  if (PosC0Aux == nullptr) {
    throw platform::Exception("Start position of auxiliary spindle is nil");
  }
  mC0 = *PosC0Main;
  mC0Aux = PosC0Aux;
  // Nothing may go on pointing into the objects about to be freed.
  mCommandList.clear();
  mGeometryList = nullptr;
  mRootList.clear();
  for (size_t i = 0; i < GCode.size(); ++i) {
    ProcessLine(static_cast<int32_t>(i));
  }
  return 0;
}

}  // namespace nelvo::interp
