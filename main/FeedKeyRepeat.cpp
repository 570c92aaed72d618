/*
 * Thins the keyboard's repeated key events into slider steps that grow with the hold.
 * ReleaseFeedKey must end a hold, or the next press continues the old one and starts with a large
 * step.
 */
#include "main/FeedKeyRepeat.h"

namespace nelvo::main {

int32_t FeedKeyStep(TFeedKey& key, uint64_t now, const TFeedKeyThresholds& thresholds) {
  if (key.TriggState == 0) {
    key.KeyDownTime = now;
    key.TriggState = 2;
    key.NewTick = now;
  }
  if (now < key.NewTick) {
    return 0;
  }
  const uint64_t held = now - key.KeyDownTime;
  // Counted from this event, not from the previous NewTick, so a late event is not followed by a
  // burst of steps.
  key.NewTick = now + kFeedKeyStepMs;
  if (held >= thresholds.Hundred) {
    return 100;
  }
  if (held >= thresholds.Fifty) {
    return 50;
  }
  if (held >= thresholds.Ten) {
    return 10;
  }
  if (held >= thresholds.Five) {
    return 5;
  }
  return 1;
}

void ReleaseFeedKey(TFeedKey& key, bool stillDown) {
  if (key.TriggState == 2 && !stillDown) {
    key.TriggState = 0;
  }
}

}  // namespace nelvo::main
