#pragma once

#include <cstdint>

namespace nelvo::main {

// Repeat state of one feed key (F3 or F4). Ticks are the platform's 64-bit
// milliseconds, so no wrap can put NewTick out of reach.
struct TFeedKey {
  uint64_t KeyDownTime = 0;  // tick when the key went down
  uint8_t TriggState = 0;    // 0 key up, 2 key held
  uint64_t NewTick = 0;      // earliest tick for the next step
};

// Hold times (ms) from which a step grows to 5, 10, 50 and 100.
struct TFeedKeyThresholds {
  uint64_t Five;
  uint64_t Ten;
  uint64_t Fifty;
  uint64_t Hundred;
};

inline constexpr TFeedKeyThresholds kFeedDownThresholds{400, 600, 1200, 1500};
inline constexpr TFeedKeyThresholds kFeedUpThresholds{400, 800, 1200, 1600};
inline constexpr uint64_t kFeedKeyStepMs = 200;

// One key event of a held feed key: the size of the slider step it takes,
// or 0 when it comes sooner than 200 ms after the last step (the keyboard's
// auto-repeat is thinned to one step per 200 ms). The longer the key is
// held, the larger the step.
int32_t FeedKeyStep(TFeedKey& key, uint64_t now, const TFeedKeyThresholds& thresholds);

// A held key that the keyboard no longer reports down counts as released;
// a press after that starts a new hold.
void ReleaseFeedKey(TFeedKey& key, bool stillDown);

}  // namespace nelvo::main
