#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/Thread.h"

namespace nelvo::interp {

class TCncProcessor;
class TLAHBuffer;

// The worker of one program load: it runs the interpreter's passes, then the
// look-ahead planner, so the user interface stays live, shows progress and
// can cancel. It starts at creation and ends by itself when the planner has
// finished, when it is terminated, or when something raised; Running drops
// last in every case. Destroying a running thread terminates it and waits.
//
// The user interface reads Running, State, Failed and ErrorText (the latter
// is complete once Running is false) and may set DeltaT and terminate; it
// touches the interpreter only through its log counters and progress while
// Running is true.
class TCamProcessingThread final : public platform::Thread {
public:
  using TSleepFunction = std::function<void(uint32_t ms)>;

  // Either part may be missing: without an interpreter only the planner
  // runs, without a planner the thread ends after the passes. Neither is
  // owned; both must outlive the thread. The pauses between bursts go
  // through aSleep, the platform's sleep when none is given.
  TCamProcessingThread(TCncProcessor* aCncProcessor, TLAHBuffer* aLAHBuffer,
                       TSleepFunction aSleep = {});
  ~TCamProcessingThread() override;

  TCncProcessor* CncProcessorncParams() const { return mCncProcessor; }
  TLAHBuffer* LAHBuffer() const { return mLAHBuffer; }
  int32_t CurrentLine() const { return mCurrentLine.load(); }
  void SetCurrentLine(int32_t value) { mCurrentLine = value; }
  // Pause between bursts, ms.
  int32_t DeltaT() const { return mDeltaT.load(); }
  void SetDeltaT(int32_t value) { mDeltaT = value; }
  bool Running() const { return mRunning.load(); }
  // 0 start, 1 lines and offsets, 2 final passes, 3 planning.
  uint8_t State() const { return mState.load(); }
  int32_t StartIndex() const { return mStartIndex.load(); }
  void SetStartIndex(int32_t value) { mStartIndex = value; }

  // The load ended on an exception; ErrorText is the log entry made of it.
  bool Failed() const { return mFailed.load(); }
  std::string ErrorText() const;

  // The log number of a load that ended on an exception.
  static constexpr int32_t FailedLoadError = 900;

protected:
  void Execute() override;

private:
  void RunPasses();
  void RunPlanner();
  void Pause();
  void ReportFailure(int32_t line, int32_t block, const std::string& text);

  TCncProcessor* mCncProcessor;
  std::atomic<int32_t> mCurrentLine{0};
  std::atomic<int32_t> mDeltaT{100};
  std::atomic<bool> mRunning{true};
  TLAHBuffer* mLAHBuffer;
  std::atomic<uint8_t> mState{0};
  std::atomic<int32_t> mStartIndex{0};
  std::atomic<bool> mFailed{false};
  mutable std::mutex mErrorMutex;
  std::string mErrorText;  // guarded by mErrorMutex
  TSleepFunction mSleep;
};

}  // namespace nelvo::interp
