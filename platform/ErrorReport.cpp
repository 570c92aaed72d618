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

ReportGatherer::ReportGatherer() : scope_([this](const std::string& text) { Add(text); }) {}

void ReportGatherer::Add(std::string text) {
  std::lock_guard lock(mutex_);
  texts_.push_back(std::move(text));
}

std::vector<std::string> ReportGatherer::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(texts_, {});
}

}  // namespace nelvo::platform
