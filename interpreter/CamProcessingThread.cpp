#include "interpreter/CamProcessingThread.h"

#include <exception>
#include <utility>

#include "core/LogMessage.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "interpreter/ProgramLineError.h"
#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

// Planner steps between two pauses: enough to plan quickly, few enough that
// the planner's share of the processor stays bounded.
constexpr int32_t PlannerBurst = 5001;

}  // namespace

TCamProcessingThread::TCamProcessingThread(TCncProcessor* aCncProcessor, TLAHBuffer* aLAHBuffer,
                                           TSleepFunction aSleep)
    : Thread(true),
      mCncProcessor(aCncProcessor),
      mLAHBuffer(aLAHBuffer),
      mSleep(std::move(aSleep)) {
  // Every member is set and the class is final, so the body may start now.
  Start();
  mStartIndex = 0;
}

TCamProcessingThread::~TCamProcessingThread() {
  // Execute uses this object's members: end it before any of them goes.
  TerminateAndWait();
}

std::string TCamProcessingThread::ErrorText() const {
  std::lock_guard lock(mErrorMutex);
  return mErrorText;
}

void TCamProcessingThread::Execute() {
  // The user interface waits for Running to drop, so it drops however the
  // body ends, and only after everything else is written.
  struct TClearRunning {
    std::atomic<bool>& running;
    ~TClearRunning() { running = false; }
  } clearRunning{mRunning};

  try {
    mState = 0;
    RunPasses();
    RunPlanner();
  } catch (const EProgramLineError& e) {
    ReportFailure(e.Line(), e.Block(), e.what());
  } catch (const std::exception& e) {
    ReportFailure(-2, -2, e.what());
  } catch (...) {
    ReportFailure(-2, -2, platform::tr("Unknown error while processing the program"));
  }
}

void TCamProcessingThread::RunPasses() {
  TCncProcessor* cnc = mCncProcessor;
  if (cnc == nullptr) {
    return;
  }
  if (cnc->InitLineProcessing() != 0) {
    return;
  }
  const auto passState = [cnc] { return cnc->LineProcessingInfo().State.load(); };
  // Lines and contour offsets run at full speed; the pause only comes once
  // they are through, or when the thread was told to stop.
  mState = 1;
  while (!Terminated() && passState() < psFinal) {
    while (!Terminated() && passState() < psFinal) {
      cnc->RunLineProcessing();
    }
    Pause();
  }
  mState = 2;
  while (!Terminated() && passState() < psDone) {
    cnc->RunLineProcessing();
    Pause();
  }
}

void TCamProcessingThread::RunPlanner() {
  TLAHBuffer* planner = mLAHBuffer;
  if (planner == nullptr) {
    return;
  }
  mState = 3;
  while (!Terminated() && !planner->finished()) {
    for (int32_t step = 0; step < PlannerBurst && !Terminated() && !planner->finished(); ++step) {
      planner->Process();
    }
    if (!planner->finished()) {
      Pause();
    }
  }
}

void TCamProcessingThread::Pause() {
  // A cancel or a finished plan should not wait out a pause.
  if (Terminated()) {
    return;
  }
  const auto ms = static_cast<uint32_t>(mDeltaT.load() < 0 ? 0 : mDeltaT.load());
  if (mSleep) {
    mSleep(ms);
  } else {
    platform::Sleep(ms);
  }
}

void TCamProcessingThread::ReportFailure(int32_t line, int32_t block, const std::string& text) {
  // A failed load must not be planned on or reported as finished.
  if (mLAHBuffer != nullptr) {
    mLAHBuffer->Setfinished(true);
  }
  const core::TLogMessage entry(FailedLoadError, line, block, text);
  if (mCncProcessor != nullptr) {
    mCncProcessor->AddLog(FailedLoadError, line, block, text);
  }
  {
    std::lock_guard lock(mErrorMutex);
    mErrorText = entry.FullText();
  }
  mFailed = true;
}

}  // namespace nelvo::interp
