#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Timer.h"

namespace nelvo::platform {

// Hands documents to the desktop's opener program (xdg-open). The opener
// tells whether it found a viewer only by its exit status, often long after
// it started, so each start is watched on the loop and a failure is
// reported with the document's path instead of being lost.
//
// The opener's output is read and dropped until every program holding the
// pipe (the viewer too) has closed it, so a viewer that writes to it is
// never stopped by a closed pipe while this object lives.
class DesktopLauncher {
public:
  using FailureReport = std::function<void(const std::string& path)>;

  // command: the opener and its leading arguments; the path comes last.
  DesktopLauncher(TimerScheduler& loop, FailureReport onFailure,
                  std::vector<std::string> command = {"xdg-open"});
  ~DesktopLauncher();
  DesktopLauncher(const DesktopLauncher&) = delete;
  DesktopLauncher& operator=(const DesktopLauncher&) = delete;

  // False when the opener could not be started; a later failure of a
  // started one goes to the report.
  bool Open(const std::string& path);
  // Starts still watched.
  size_t Pending() const { return pending_.size(); }

  static constexpr uint32_t kPollMs = 100;

private:
  struct TStart {
    std::string path;
    std::unique_ptr<RunningProcess> process;
    bool judged = false;  // its exit status was looked at
  };

  void poll();

  FailureReport onFailure_;
  std::vector<std::string> command_;
  std::vector<TStart> pending_;
  Timer timer_;
};

}  // namespace nelvo::platform
