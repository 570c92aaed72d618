#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "main/PanelPort.h"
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

// A panel that keeps the feed slider's and feed bar's maximum.
class FeedPanel : public PanelPort {
public:
  void SetFeedSliderMax(int32_t max) override { sliderMax = max; }
  int32_t FeedSliderMax() const override { return sliderMax; }
  void SetFeedBarMax(int32_t max) override { barMax = max; }
  int32_t sliderMax = 0;
  int32_t barMax = 0;
};

}  // namespace nelvo::main::fakes
