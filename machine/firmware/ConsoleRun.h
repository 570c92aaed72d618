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
class TConsoleRun {
public:
  static constexpr uint32_t kPollMs = 100;
  static constexpr size_t kPieceSize = 2400;

  using LineEvent = std::function<void(const std::string& line)>;
  // exited false: a signal ended it; code is then -1.
  using EndEvent = std::function<void(bool exited, int code)>;

  explicit TConsoleRun(platform::TimerScheduler& scheduler);

  void SetOnLine(LineEvent handler) { mOnLine = std::move(handler); }
  void SetOnEnd(EndEvent handler) { mOnEnd = std::move(handler); }

  // False with the line "Program could not be started: " + program.
  bool Start(const std::string& program, std::vector<std::string> arguments);
  bool Running() const { return mProcess != nullptr; }
  // Stops the lines; the run still drains and is reaped, and the end event
  // comes as before, so whoever waits for it can tell by Displaying.
  void StopDisplay() { mDisplay = false; }
  bool Displaying() const { return mDisplay; }

private:
  void Poll();
  void Line(const std::string& text);

  platform::Timer mTimer;
  std::unique_ptr<platform::RunningProcess> mProcess;
  LineEvent mOnLine;
  EndEvent mOnEnd;
  bool mDisplay = true;
};

}  // namespace nelvo::machine
