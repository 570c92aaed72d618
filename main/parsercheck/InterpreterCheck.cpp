#include "main/parsercheck/InterpreterCheck.h"

#include <chrono>

#include "core/CVector.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"

namespace nelvo::main {

namespace {
constexpr std::chrono::milliseconds PumpInterval{10};
}

TInterpreterCheck::TInterpreterCheck(interp::TCncProcessor& cnc, interp::TLAHBuffer& planner,
                                     ParserCheckHost& host,
                                     std::function<void(const std::string&)> memo)
    : mCnc(cnc), mPlanner(planner), mHost(host), mMemo(std::move(memo)) {}

void TInterpreterCheck::ProcessInput(const std::string& inputFile) {
  if (core::TCVector* w0 = mCnc.W0()) {
    *w0 = core::TCVector(10.0);
  }
  mCnc.C0() = core::TCVector(0.0);
  if (core::TCVector* c0Aux = mCnc.C0Aux()) {
    *c0Aux = core::TCVector(0.0);
  }
  mCnc.meInfo = mMemo;
  mCnc.mSetCurrentTool(1);
  mHost.ProcessFile(inputFile);
  RunSecondPass(inputFile);
  mHost.CloseSecondRun();
  mCnc.WriteCommandList();
}

// The planner once more over the loaded list. The interpreter stays out of
// it: its passes would interpret every line again onto the root list and
// the dump would hold the program twice. A stop ends the worker and joins it
// before anything touches the interpreter again.
void TInterpreterCheck::RunSecondPass(const std::string& inputFile) {
  mHost.ShowSecondRun();
  interp::TCamProcessingThread thread(nullptr, &mPlanner);
  // Checked once even when the worker ends at once: without the
  // interpreter the error count is the load's, and the stop must not hang
  // on how fast the planner is.
  do {
    mHost.ProcessEvents();
    const bool tooManyErrors = mCnc.LogStack().ErrorCount() > MaxErrors;
    if (tooManyErrors || mHost.SecondRunCancelled()) {
      mPlanner.Setfinished(true);
      thread.Terminate();
      while (!thread.WaitFor(PumpInterval)) {
        mHost.ProcessEvents();
      }
      if (tooManyErrors) {
        mHost.ShowErrorStop(inputFile);
      }
      return;
    }
  } while (!thread.WaitFor(PumpInterval));
}

}  // namespace nelvo::main
