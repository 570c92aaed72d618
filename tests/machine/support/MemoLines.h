/*
 * Collects memo output in memory, with one mutex around each access, so a test can look at it
 * while other threads still write.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/MemoSink.h"

namespace nelvo::test {

// Records the lines a component writes, from any thread.
class MemoLines : public platform::TMemoSink {
public:
  void addLine(const std::string& line) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  void appendToLastLine(const std::string& text) override {
    std::lock_guard lock(mutex_);
    // back() on an empty vector is undefined, so the text starts the first line instead.
    if (lines_.empty()) {
      lines_.push_back(text);
    } else {
      lines_.back() += text;
    }
  }
  // Returns a copy, which stays valid after the lock is released.
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace nelvo::test
