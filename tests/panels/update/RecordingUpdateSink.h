#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "panels/update/UpdateSink.h"

namespace nelvo::panels::test {

// Keeps what the updater shows, for the tests to read back.
class TRecordingUpdateSink : public TUpdateSink {
public:
  int AddLine(const std::string& line) override {
    lines.push_back(line);
    return static_cast<int>(lines.size()) - 1;
  }
  void ReplaceLine(int index, const std::string& line) override { lines.at(index) = line; }
  void SetProgressRange(int64_t maximum) override { progressMax = maximum; }
  void SetProgress(int64_t position) override {
    ++progressCalls;
    if (onProgress) {
      onProgress();
    }
    progress = position;
  }
  void SetSpeedText(const std::string& text) override { speed = text; }
  void SetButtonEnabled(TUpdateButton button, bool enabled) override { enabledOf[button] = enabled; }
  void SetAbortCaption(const std::string& caption) override { abortCaption = caption; }
  void ShowWindow() override { ++shown; }

  bool Has(const std::string& line) const {
    for (const auto& l : lines) {
      if (l == line) {
        return true;
      }
    }
    return false;
  }
  bool Enabled(TUpdateButton button) const {
    auto it = enabledOf.find(button);
    return it != enabledOf.end() && it->second;
  }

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
