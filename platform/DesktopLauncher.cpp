#include "platform/DesktopLauncher.h"

#include <algorithm>
#include <utility>

namespace nelvo::platform {

namespace {

constexpr size_t kReadChunk = 4096;

}  // namespace

DesktopLauncher::DesktopLauncher(TimerScheduler& loop, FailureReport onFailure,
                                 std::vector<std::string> command)
    : onFailure_(std::move(onFailure)),
      command_(std::move(command)),
      timer_(loop, kPollMs, false, [this](Timer&) { poll(); }) {}

DesktopLauncher::~DesktopLauncher() = default;

bool DesktopLauncher::Open(const std::string& path) {
  if (command_.empty()) {
    return false;
  }
  ProcessOptions options;
  options.Program = command_.front();
  options.Arguments.assign(command_.begin() + 1, command_.end());
  options.Arguments.push_back(path);
  // The viewer the opener starts outlives it and this program: it must not
  // hold a pipe of ours.
  options.DiscardOutput = true;
  StartedProcess started = StartProcessPiped(options);
  if (!started.Started()) {
    return false;
  }
  pending_.push_back(TStart{path, std::move(started.Process)});
  timer_.SetEnabled(true);
  return true;
}

void DesktopLauncher::poll() {
  // Reports are made after the list is settled: a report may open again.
  std::vector<std::string> failed;
  for (TStart& start : pending_) {
    while (!start.process->AtEnd() && !start.process->ReadOutput(kReadChunk).empty()) {
    }
    if (!start.judged && start.process->Poll()) {
      start.judged = true;
      if (!start.process->Exited() || start.process->ExitCode() != 0) {
        failed.push_back(start.path);
      }
    }
  }
  std::erase_if(pending_,
                [](const TStart& start) { return start.judged && start.process->AtEnd(); });
  timer_.SetEnabled(!pending_.empty());
  for (const std::string& path : failed) {
    if (onFailure_) {
      onFailure_(path);
    }
  }
}

}  // namespace nelvo::platform
