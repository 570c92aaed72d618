#pragma once

#include <cstdint>

namespace nelvo::sim {

// One axis of the manual feed (the hand wheel's jog mode): each tick moves
// the position towards the target with a trapezoid of its own, accelerating
// with A up to the top speed and braking with B so that it arrives at the
// minimum speed. Position and target in µm, speeds in µm/s.
struct TAxisFeedController {
  std::int64_t Target = 0;
  std::int64_t Position = 0;
  std::int32_t Acceleration = 200000;   // A, µm/s², > 0
  std::int32_t Deceleration = -200000;  // B, µm/s², < 0
  std::int32_t TickMs = 50;             // T
  std::int32_t EndSpeed = 0;
  std::int32_t MinSpeed = 0;
  std::int32_t TopSpeed = 30000;
  std::int64_t Speed = 0;          // current speed v
  std::int64_t LastIncrement = 0;  // µm of the last tick
  std::int64_t LastSteps = 0;      // position in steps at the last tick
  std::int16_t JogStep = 100;      // µm per jog key press

  // One tick of length TickMs.
  void Tick();
};

}  // namespace nelvo::sim
