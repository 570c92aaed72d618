/*
 * Joins the board's parts and holds the procedures that involve several of them: boot, program
 * stop, the change to manual mode and the main-loop pass. The parts built with the board reach
 * each other through it and share State. ColdBoot sets defaults, runs WarmBoot in the middle and
 * then finishes the motion settings.
 */
#include "simulator/Board.h"

#include "machine/protocol/StateBits.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr std::uint32_t kBootAppTimeout = 60000;
constexpr std::uint32_t kColdBootJogTimeoutMs = 200;
constexpr std::uint32_t kWarmBootJogTimeoutMs = 150;

}  // namespace

// Members are built in the order the header declares them, so Time must stay ahead of Timer, which
// takes it. A part given *this sees an unfinished board and can use only members declared before
// it.
TBoard::TBoard(const platform::Clock& clock, std::string buildStamp)
    : Time(clock),
      Timer(Time),
      Outputs(*this),
      LimitSwitches(*this),
      Planner(*this),
      Interpreter(*this),
      Engine(*this),
      Jog(*this),
      ManualFeed(*this),
      FeedRamp(*this),
      Wait(*this),
      Watchdog(*this),
      ExtIo(*this),
      Scheduler(*this),
      BuildStamp(std::move(buildStamp)),
      mDiagnosticSink([this](const std::string& text) { Diagnostic(text); }) {}

// The callback is looked up at each call, so it can be set after construction; until then texts
// are dropped.
void TBoard::Diagnostic(const std::string& text) const {
  if (OnDiagnostic) {
    OnDiagnostic(text);
  }
}

void TBoard::InitIo() {
  Outputs.ToolClamp(true);
  // Sets bit 7 alone, so the hand-wheel axis in the lower bits survives.
  State.AxisByte |= 0x80;
  State.MaxSpindleSpeed = 10000;
  State.SpindleSpeed = 0;
}

void TBoard::WarmBoot() {
  State.Clear(mbCNC_PROCESSING_RUNNING | mbCNC_AUTOMATIC | mbCNC_CTRL_INT_ENABLED |
              mbCNC_SIMULATION | mbCNC_APPLICATION_TIMOUT | mbCNC_WAIT);
  State.Set(mbCNC_FEEDBACK | mbCNC_RUN);
  State.Clear(mbCNC_R0_REACHED_Mask | mbCNC_T0X_REACHED_Mask | mbCNC_TOOL_AVAILABLE_Mask |
              mbCNC_EMERGENCY_PRESSED | mbCNC_M30_Mask);
  State.Set(mbCNC_TOOLCHUCK_LOCKED);
  State.Clear(kSequenceHold);
  State.CurrentProgramNo = 0;
  Outputs.SpindleOff();
  State.FeedFactor = 0;
  State.SpeedFactor = 0;
  Outputs.SetFeed(State.MaxFeed);
  Outputs.SetSpindleSpeed(State.MaxSpindleSpeed);
  Outputs.Coolant(false);
  Outputs.Vacuum(false);
  State.JogKeyCounter = 0;
  Watchdog.Restart();
  Ring.Reset();
  Watchdog.SetTimeout(kBootAppTimeout);
  State.JogKeyTimeout = JogKeyTimeoutChecks(kWarmBootJogTimeoutMs);
}

void TBoard::ColdBoot() {
  // Must come before WarmBoot, which passes MaxFeed to SetFeed.
  State.MaxFeed = 10000;
  State.M0 = {};
  State.PlannerPos = {};
  State.WorkPiece.W0 = {};
  State.JogKeyTimeout = JogKeyTimeoutChecks(kColdBootJogTimeoutMs);
  Watchdog.SetTimeout(kBootAppTimeout);
  State.Clear(mbCNC_APP_TIMEOUT_FLAG);
  Watchdog.ClearPauseFlag();
  WarmBoot();
  Engine.Select(false);
  State.a1 = 100000;
  State.a2 = -100000;
  Engine.ResetExecution();
  Outputs.SetFeed(10000);
  State.Resolution.fill(5000);
  State.GearNumerator.fill(1);
  State.GearDenominator.fill(1000);
  FeedRamp.SetDefaults(State.MaxFeed);
  FeedRamp.Stop();
  LimitSwitches.SetDefaults();
  Watchdog.Restart();
  State.G92.Ofs = {};
  ManualFeed.Reset();
  Jog.Reset();
}

// A position of 1500 with an offset of 500 becomes 1000. Zeroing the offsets afterwards keeps a
// second call from subtracting them again.
void TBoard::RemoveG92Offsets() {
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    State.M0[i] = StepDelta(State.M0[i], State.G92.Ofs[i]);
  }
  State.G92.Ofs = {};
  State.Set(mbCNC_INFO_CHANGED);
}

void TBoard::ProgramStop() {
  State.Clear(mbCNC_AUTOMATIC | mbCNC_PROCESSING_RUNNING);
  State.Set(mbCNC_RUN);
  // The emergency bit also ends a wait that is still installed, at its next check.
  State.Set(mbCNC_EMERGENCY_PRESSED | mbCNC_ABBORT_INTERPOLATION);
  Ring.Reset();
  Outputs.Coolant(false);
  Outputs.Vacuum(false);
  State.FeedFactor = 0;
  State.SpeedFactor = 0;
  Outputs.SpindleOff();
  Outputs.SetFeed(State.MaxFeed);
  Outputs.SetSpindleSpeed(State.MaxSpindleSpeed);
  State.JogKeys = 0;
  RemoveG92Offsets();
  // After the offsets, so that the engine restarts from the machine
  // position as it now reads.
  Engine.StopMotion();
}

// Unlike ProgramStop, this neither switches off coolant and vacuum itself nor removes the G92
// offsets.
void TBoard::ManualMode(bool jog) {
  Ring.Reset();
  FeedRamp.Stop();
  Outputs.SetFeed(State.MaxFeed);
  Outputs.SetSpindleSpeed(State.MaxSpindleSpeed);
  State.Clear(mbCNC_AUTOMATIC);
  State.Set(mbCNC_ABBORT_INTERPOLATION);
  State.Put(mbCNC_JOG, jog);
  Engine.StopMotion();
  Engine.Select(false);
  Timer.SetStepRate(1000);
}

void TBoard::RunPass() {
  // A wait uses up the whole pass even when this check ends it; the sequence goes on in the next
  // one.
  if (Wait.Installed()) {
    Wait.Check();
    return;
  }
  Interpreter.ExecuteSequenceCommand();
  Scheduler.PeriodicTasks();
  Scheduler.SchedulerPass();
}

}  // namespace nelvo::sim
