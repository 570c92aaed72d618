#pragma once

#include "main/FeedSeries.h"
#include "panels/ui/dlgTimingMonitor.h"

namespace nelvo::main {

// The speed profile's plot in the timing analyzer's feed series.
class TTimingMonitorFeedSeries : public FeedSeries {
public:
  explicit TTimingMonitorFeedSeries(panels::TdlgTimingMonitor& monitor) : mMonitor(monitor) {}

  void Clear() override { mMonitor.Clear(); }
  void AddPoint(double timeS, double feedMmPerMin) override {
    mMonitor.AddPoint(timeS, feedMmPerMin);
  }
  void SetActive(bool active) override { mMonitor.SetActive(active); }

private:
  panels::TdlgTimingMonitor& mMonitor;
};

}  // namespace nelvo::main
