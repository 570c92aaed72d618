/*
 * Holds one process-wide report handler behind a mutex and falls back to standard error when it is
 * empty. A gatherer installs its own handler, which collects texts in a list with a separate
 * mutex.
 */
#include "platform/ErrorReport.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace nelvo::platform {

namespace {
std::mutex gHandlerMutex;
ErrorReportHandler gHandler;
}  // namespace

ErrorReportHandler SetErrorReportHandler(ErrorReportHandler handler) {
  std::lock_guard lock(gHandlerMutex);
  return std::exchange(gHandler, std::move(handler));
}

void ReportError(const std::string& text) {
  ErrorReportHandler handler;
  {
    std::lock_guard lock(gHandlerMutex);
    handler = gHandler;
  }
  // Called outside the lock, so a handler may report again or swap itself.
  if (handler) {
    handler(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// The handler captures the shared list, not this object; texts_ is declared before scope_, so the
// list exists when the handler is installed.
ReportGatherer::ReportGatherer()
    : texts_(std::make_shared<Texts>()), scope_([texts = texts_](const std::string& text) {
        std::lock_guard lock(texts->mutex);
        texts->lines.push_back(text);
      }) {}

void ReportGatherer::Add(std::string text) {
  std::lock_guard lock(texts_->mutex);
  texts_->lines.push_back(std::move(text));
}

std::vector<std::string> ReportGatherer::Take() {
  std::lock_guard lock(texts_->mutex);
  return std::exchange(texts_->lines, {});
}

}  // namespace nelvo::platform
