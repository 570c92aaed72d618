#include "machine/firmware/ConsoleRun.h"

namespace nelvo::machine {

TConsoleRun::TConsoleRun(platform::TimerScheduler& scheduler)
    : mTimer(scheduler, kPollMs, false, [this](platform::Timer&) { Poll(); }) {}

void TConsoleRun::Line(const std::string& text) {
  if (mDisplay && mOnLine) {
    // The memo starts a line of its own: a piece's closing line break goes.
    std::string line = text;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    mOnLine(line);
  }
}

bool TConsoleRun::Start(const std::string& program, std::vector<std::string> arguments) {
  if (mProcess) {
    return false;
  }
  mDisplay = true;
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
  return true;
}

void TConsoleRun::Poll() {
  if (!mProcess) {
    mTimer.SetEnabled(false);
    return;
  }
  for (;;) {
    const std::string piece = mProcess->ReadOutput(kPieceSize);
    if (piece.empty()) {
      break;
    }
    Line(piece);
  }
  if (!mProcess->AtEnd() || !mProcess->Poll()) {
    return;
  }
  const bool exited = mProcess->Exited();
  const int code = mProcess->ExitCode();
  mProcess.reset();
  mTimer.SetEnabled(false);
  if (mOnEnd) {
    mOnEnd(exited, code);
  }
}

}  // namespace nelvo::machine
