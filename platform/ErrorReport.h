#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nelvo::platform {

// Where the logic shows an error to the operator: the program sets a handler
// that opens a message window, tests record the texts. Without a handler the
// text goes to standard error.
using ErrorReportHandler = std::function<void(const std::string& text)>;

// Returns the handler set before; an empty handler removes it.
ErrorReportHandler SetErrorReportHandler(ErrorReportHandler handler);

// Safe from any thread; the handler runs on the caller's thread.
void ReportError(const std::string& text);

// Sets a handler for as long as it lives, then gives back the one before:
// the start-up shows its reports in the memo before any window could.
class ScopedErrorReportHandler {
public:
  explicit ScopedErrorReportHandler(ErrorReportHandler handler)
      : previous_(SetErrorReportHandler(std::move(handler))) {}
  ~ScopedErrorReportHandler() { SetErrorReportHandler(std::move(previous_)); }
  ScopedErrorReportHandler(const ScopedErrorReportHandler&) = delete;
  ScopedErrorReportHandler& operator=(const ScopedErrorReportHandler&) = delete;

private:
  ErrorReportHandler previous_;
};

// Keeps what is reported while it lives, from any thread, instead of
// showing it: a caller that shows many failures at once gathers them.
class ReportGatherer {
public:
  ReportGatherer();
  ReportGatherer(const ReportGatherer&) = delete;
  ReportGatherer& operator=(const ReportGatherer&) = delete;

  void Add(std::string text);
  // The texts so far, in the order they came; the gatherer is empty after.
  std::vector<std::string> Take();

private:
  struct Texts {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  // Shared with the handler: a report another thread is making while the
  // gatherer goes still has its place.
  std::shared_ptr<Texts> texts_;
  ScopedErrorReportHandler scope_;
};

}  // namespace nelvo::platform
