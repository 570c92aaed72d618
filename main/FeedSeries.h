#pragma once

namespace nelvo::main {

// The timing analyzer's feed plot as the speed profile fills it. While
// inactive, points only collect; becoming active draws them at once.
class FeedSeries {
public:
  virtual ~FeedSeries() = default;
  virtual void Clear() = 0;
  virtual void AddPoint(double timeS, double feedMmPerMin) = 0;
  virtual void SetActive(bool active) = 0;
};

}  // namespace nelvo::main
