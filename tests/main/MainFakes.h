#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/MemoSink.h"

namespace nelvo::main::fakes {

// A memo that keeps its lines; safe to fill from a worker.
class Lines : public platform::TMemoSink {
public:
  void addLine(const std::string& line) override {
    std::lock_guard lock(mutex_);
    lines.push_back(line);
  }
  std::vector<std::string> Get() const {
    std::lock_guard lock(mutex_);
    return lines;
  }
  std::vector<std::string> lines;

private:
  mutable std::mutex mutex_;
};

}  // namespace nelvo::main::fakes
