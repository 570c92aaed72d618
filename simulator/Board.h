#pragma once

#include <functional>
#include <string>

#include "platform/Clock.h"
#include "simulator/BlockingWait.h"
#include "simulator/BoardState.h"
#include "simulator/ExecQueue.h"
#include "simulator/ExtIoChannel.h"
#include "simulator/FeedRamp.h"
#include "simulator/KeyboardJog.h"
#include "simulator/LimitSwitches.h"
#include "simulator/ManualFeed.h"
#include "simulator/MotionPlanner.h"
#include "simulator/Outputs.h"
#include "simulator/Scheduler.h"
#include "simulator/SequenceInterpreter.h"
#include "simulator/SequenceRing.h"
#include "simulator/StepEngine.h"
#include "simulator/StepTimer.h"
#include "simulator/TimeBase.h"
#include "simulator/Watchdog.h"

namespace nelvo::sim {

// The simulated board: its registers and every part of its firmware, each
// holding the board to reach the others. Nothing here locks, sleeps or
// starts a thread; the simulator facade serialises the calls.
class TBoard {
public:
  TBoard(const platform::Clock& clock, std::string buildStamp);
  TBoard(const TBoard&) = delete;
  TBoard& operator=(const TBoard&) = delete;

  TTimeBase Time;
  TBoardState State;
  TSequenceRing Ring;
  TExecQueue Queue;
  TStepTimer Timer;
  TOutputs Outputs;
  TLimitSwitches LimitSwitches;
  TMotionPlanner Planner;
  TSequenceInterpreter Interpreter;
  TStepEngine Engine;
  TKeyboardJog Jog;
  TManualFeed ManualFeed;
  TFeedRamp FeedRamp;
  TBlockingWait Wait;
  TWatchdog Watchdog;
  TExtIoChannel ExtIo;
  TScheduler Scheduler;

  // Compilation date and time, "Oct 22 2023, 11:05:42".
  const std::string BuildStamp;

  // A line for the console (planner diagnostics); a work-zero change that
  // the display shows at once.
  std::function<void(const std::string&)> OnDiagnostic;
  std::function<void()> OnWorkZeroChanged;

  // The outputs as the board powers up: clamp locked, automatic mode
  // allowed, spindle at rest.
  void InitIo();
  void ColdBoot();
  void WarmBoot();
  // Program stop from the host: everything off, queue and ring emptied.
  void ProgramStop();
  void ManualMode(bool jog);
  // M0 back to machine coordinates; offsets 0.
  void RemoveG92Offsets();

  // One main-loop pass: a wait's check alone, else a sequence step, the
  // periodic tasks and a scheduler pass.
  void RunPass();

  void Diagnostic(const std::string& text) const;
  const TDiagnostic& DiagnosticSink() const { return mDiagnosticSink; }

private:
  TDiagnostic mDiagnosticSink;
};

}  // namespace nelvo::sim
