/*
 * Drives one child process at a time from three timers. Start launches it and arms the poll timer,
 * whose ticks drain the pipe into Line and, once the process is reaped, release it and raise the
 * end event. The limit timer leads into End, which terminates the process and arms the kill timer
 * in case it goes on running. A null mProcess means that no run is on.
 */
#include "machine/firmware/ConsoleRun.h"

namespace nelvo::machine {

TConsoleRun::TConsoleRun(platform::TimerScheduler& scheduler)
    : mTimer(scheduler, kPollMs, false, [this](platform::Timer&) { Poll(); }),
      mLimit(scheduler, 1000, false,
             [this](platform::Timer& limit) {
               limit.SetEnabled(false);
               mTimedOut = true;
               End();
             }),
      mKill(scheduler, kKillGraceMs, false, [this](platform::Timer& kill) {
        kill.SetEnabled(false);
        if (mProcess) {
          mProcess->Kill();
        }
      }) {}

TConsoleRun::~TConsoleRun() {
  // A run already asked to end is killed too, because the kill timer goes away with this object.
  if (mProcess && (mLimited || mEnding)) {
    mProcess->Kill();
  }
}

void TConsoleRun::Line(const std::string& text) {
  if (mDisplay && mOnLine) {
    // The memo starts a line of its own: a piece's closing line break goes.
    std::string line = text;
    // The line feed goes before the carriage return, so "ok\r\n" becomes "ok"; breaks inside the
    // piece stay.
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    mOnLine(line);
  }
}

bool TConsoleRun::Start(const std::string& program, std::vector<std::string> arguments,
                        uint32_t limitMs) {
  if (mProcess) {
    return false;
  }
  mDisplay = true;
  mEnding = false;
  mTimedOut = false;
  mLimited = limitMs > 0;
  platform::ProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  platform::StartedProcess started = platform::StartProcessPiped(options);
  if (!started.Started()) {
    Line("Program could not be started: " + program);
    return false;
  }
  mProcess = std::move(started.Process);
  mTimer.SetEnabled(true);
  if (mLimited) {
    mLimit.SetInterval(limitMs);
    mLimit.SetEnabled(true);
  }
  return true;
}

void TConsoleRun::End() {
  if (!mProcess || mEnding) {
    return;
  }
  // Set once per run, so a second End cannot start the grace time anew.
  mEnding = true;
  mLimit.SetEnabled(false);
  mProcess->Terminate();
  mKill.SetEnabled(true);
}

void TConsoleRun::StopTimers() {
  mTimer.SetEnabled(false);
  mLimit.SetEnabled(false);
  mKill.SetEnabled(false);
}

void TConsoleRun::Poll() {
  if (!mProcess) {
    StopTimers();
    return;
  }
  for (;;) {
    const std::string piece = mProcess->ReadOutput(kPieceSize);
    if (piece.empty()) {
      break;
    }
    Line(piece);
  }
  // An ended run is over once it is reaped, even when something it left
  // behind outside its group still holds the pipe.
  if ((!mProcess->AtEnd() && !mEnding) || !mProcess->Poll()) {
    return;
  }
  const bool exited = mProcess->Exited();
  const int code = mProcess->ExitCode();
  // Released, with the timers stopped, before the handler is called: it sees Running() false and
  // may start a new run whose timers stay on.
  mProcess.reset();
  StopTimers();
  if (mOnEnd) {
    mOnEnd(exited, code);
  }
}

}  // namespace nelvo::machine
