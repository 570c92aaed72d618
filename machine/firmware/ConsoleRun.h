#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Timer.h"

namespace nelvo::machine {

// Runs an outside console program (an argument vector, never a shell) and
// hands its output on as lines: every 100 ms the pipe is read in pieces of
// at most 2400 bytes, one line each, until its end and the program's exit.
// Nothing waits: the user-interface loop goes on meanwhile.
//
// The program's standard input is /dev/null, so nothing typed can stop it;
// a run given a time limit is ended when the limit passes, and any run can
// be ended on request: terminated, and killed when it still runs
// kKillGraceMs later. Both go through the scheduler's timers.
class TConsoleRun {
public:
  static constexpr uint32_t kPollMs = 100;
  static constexpr size_t kPieceSize = 2400;
  static constexpr uint32_t kKillGraceMs = 2000;

  using LineEvent = std::function<void(const std::string& line)>;
  // exited false: a signal ended it; code is then -1.
  using EndEvent = std::function<void(bool exited, int code)>;

  explicit TConsoleRun(platform::TimerScheduler& scheduler);
  // A run with a time limit is killed; one without is left to finish.
  ~TConsoleRun();
  TConsoleRun(const TConsoleRun&) = delete;
  TConsoleRun& operator=(const TConsoleRun&) = delete;

  void SetOnLine(LineEvent handler) { mOnLine = std::move(handler); }
  void SetOnEnd(EndEvent handler) { mOnEnd = std::move(handler); }

  // False with the line "Program could not be started: " + program. A
  // limitMs above 0 ends the run once that long has passed.
  bool Start(const std::string& program, std::vector<std::string> arguments,
             uint32_t limitMs = 0);
  bool Running() const { return mProcess != nullptr; }
  // Terminates the run now and kills it after the grace time; the end
  // event follows once it is gone.
  void End();
  // The run that ended last, or the one running, passed its time limit.
  bool TimedOut() const { return mTimedOut; }
  // The run that ended last, or the one running, was given a time limit.
  bool Limited() const { return mLimited; }
  // Stops the lines; the run still drains and is reaped, and the end event
  // comes as before, so whoever waits for it can tell by Displaying.
  void StopDisplay() { mDisplay = false; }
  bool Displaying() const { return mDisplay; }

private:
  void Poll();
  void Line(const std::string& text);
  void StopTimers();

  platform::Timer mTimer;
  platform::Timer mLimit;
  platform::Timer mKill;
  std::unique_ptr<platform::RunningProcess> mProcess;
  LineEvent mOnLine;
  EndEvent mOnEnd;
  bool mDisplay = true;
  bool mLimited = false;
  bool mEnding = false;
  bool mTimedOut = false;
};

}  // namespace nelvo::machine
