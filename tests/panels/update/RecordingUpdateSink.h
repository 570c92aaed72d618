/*
 * Records an updater's reports in plain fields: lines and call counters grow, while captions,
 * button states and progress keep the latest value. Has and Enabled take the lock and can be used
 * while a worker runs; the fields themselves are read directly when it is idle.
 */
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "panels/update/UpdateSink.h"

namespace nelvo::panels::test {

// Keeps what the updater shows, for the tests to read back; guarded, since a
// worker may report while the test thread reads.
class TRecordingUpdateSink : public TUpdateSink {
public:
  // Returns the line's position, counted from 0, which ReplaceLine takes to change that line
  // later.
  int AddLine(const std::string& line) override {
    std::lock_guard lock(mutex);
    lines.push_back(line);
    return static_cast<int>(lines.size()) - 1;
  }
  void ReplaceLine(int index, const std::string& line) override {
    std::lock_guard lock(mutex);
    // An index that no line has, such as one kept across a Reset, throws.
    lines.at(index) = line;
  }
  void SetProgressRange(int64_t maximum) override {
    std::lock_guard lock(mutex);
    progressMax = maximum;
  }
  void SetProgress(int64_t position) override {
    std::lock_guard lock(mutex);
    ++progressCalls;
    // Runs with the lock held and before the new position is stored.
    if (onProgress) {
      onProgress();
    }
    progress = position;
  }
  void SetSpeedText(const std::string& text) override {
    std::lock_guard lock(mutex);
    speed = text;
  }
  void SetButtonEnabled(TUpdateButton button, bool enabled) override {
    std::lock_guard lock(mutex);
    enabledOf[button] = enabled;
  }
  void SetAbortCaption(const std::string& caption) override {
    std::lock_guard lock(mutex);
    abortCaption = caption;
  }
  void ShowWindow() override {
    std::lock_guard lock(mutex);
    ++shown;
  }

  void Reset() {
    std::lock_guard lock(mutex);
    lines.clear();
    enabledOf.clear();
    abortCaption.clear();
    speed.clear();
    progressMax = progress = 0;
    progressCalls = shown = 0;
    onProgress = nullptr;
  }
  bool Has(const std::string& line) const {
    std::lock_guard lock(mutex);
    for (const auto& l : lines) {
      if (l == line) {
        return true;
      }
    }
    return false;
  }
  bool Enabled(TUpdateButton button) const {
    std::lock_guard lock(mutex);
    auto it = enabledOf.find(button);
    // A button that was never set counts as disabled.
    return it != enabledOf.end() && it->second;
  }

  // Recursive, because an onProgress hook calls Has, Enabled or the updater on the thread that
  // already holds the lock; a plain mutex would deadlock.
  mutable std::recursive_mutex mutex;
  std::vector<std::string> lines;
  std::map<TUpdateButton, bool> enabledOf;
  std::string abortCaption;
  std::string speed;
  int64_t progressMax = 0;
  int64_t progress = 0;
  int progressCalls = 0;
  int shown = 0;
  std::function<void()> onProgress;
};

}  // namespace nelvo::panels::test
