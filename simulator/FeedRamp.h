#pragma once

#include <cstdint>

namespace nelvo::sim {

class TBoard;

// The feed-override ramp: run and pause never jump the speed, the effective
// override climbs to the feed factor (or falls to 0 when paused) by a step
// per interval, and the step engine follows it through its rate.
class TFeedRamp {
public:
  explicit TFeedRamp(TBoard& board) : mBoard(board) {}

  struct TSettings {
    std::uint16_t StepUp = 250;
    std::uint16_t StepDown = 250;
    std::uint32_t IntervalMs = 25;
    std::uint32_t FullScale = 10000;
  };

  void SetDefaults(std::uint32_t fullScale);
  void Configure(const TSettings& settings) { mSettings = settings; }
  void SetFullScale(std::uint32_t fullScale) { mSettings.FullScale = fullScale; }
  const TSettings& Settings() const { return mSettings; }

  // Installs the ramp (run); due at once.
  void Start();
  // Removes the ramp and marks the step timer as stopped by it.
  void Stop();
  // From the periodic tasks while installed.
  void Tick();

  bool Installed() const { return mInstalled; }
  bool TimerStopped() const { return mTimerStopped; }
  void SetTimerStopped() { mTimerStopped = true; }

private:
  void Running(std::uint16_t& override, std::uint16_t factor);
  void Pausing(std::uint16_t& override);

  TBoard& mBoard;
  TSettings mSettings;
  std::int64_t mNextDueMs = 0;
  bool mInstalled = false;
  bool mTimerStopped = false;
};

}  // namespace nelvo::sim
