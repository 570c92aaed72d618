#include "simulator/AxisFeedController.h"

#include <algorithm>

namespace nelvo::sim {
namespace {

using TWide = __int128;

struct TAdvance {
  std::int64_t Increment = 0;
  std::int64_t EndSpeed = 0;
};

// One tick towards a target dist > 0 ahead, at speed v (negative: moving
// away). The braking distance from v to w under B is (w^2 - v^2) / 2B.
TAdvance Advance(const TAxisFeedController& c, std::int64_t v, std::int64_t dist) {
  const std::int64_t t = c.TickMs;
  const std::int64_t a = c.Acceleration;
  const std::int64_t b = c.Deceleration;
  const std::int64_t vMin = c.MinSpeed;
  const std::int64_t top = c.TopSpeed;
  const auto cut = [dist](std::int64_t increment) { return std::min(increment, dist); };
  const std::int64_t braked = v + b * t / 1000;
  const std::int64_t accelerated = v + a * t / 1000;
  const std::int64_t brakingTravel = (b * t / 1000) * t / 2000 + v * t / 1000;
  const std::int64_t acceleratingTravel = (a * t / 1000) * t / 2000 + v * t / 1000;

  if (v < -vMin) {
    const std::int64_t e = v - b * t / 1000;
    if (e < -vMin) {
      return {((v * v - e * e) / 2) / b, e};
    }
    return {((v * v - vMin * vMin) / 2) / b, c.EndSpeed};
  }
  // How far we may still accelerate before braking must begin.
  const TWide w = (TWide{v} * v - TWide{vMin} * vMin + 2 * TWide{b} * dist) / 2 / (b - a);
  if (w <= 0) {
    const std::int64_t e = braked;
    if (v > top) {
      const std::int64_t increment = ((e * e - v * v) / 2) / b;
      return increment >= dist ? TAdvance{dist, vMin} : TAdvance{increment, e};
    }
    if (e >= vMin) {
      return {cut(((e * e - v * v) / 2) / b), e};
    }
    if (e <= 0) {
      return {dist, vMin};
    }
    // Between 0 and a minimum speed above 0: brake to the minimum speed.
    return {cut(((vMin * vMin - v * v) / 2) / b), vMin};
  }
  if (w <= dist) {
    if (v > top) {
      const std::int64_t e = std::max(braked, top);
      return {e <= 0 ? 0 : cut(brakingTravel), e};
    }
    return {cut(acceleratingTravel), std::min(accelerated, top)};
  }
  if (v >= top) {
    return {cut(brakingTravel), std::max(braked, top)};
  }
  if (top < vMin) {
    if (accelerated > top) {
      return {cut(acceleratingTravel), top};
    }
    return {acceleratingTravel, accelerated};
  }
  return {cut(acceleratingTravel), accelerated};
}

}  // namespace

void TAxisFeedController::Tick() {
  const std::int64_t dist = Target - Position;
  if (dist == 0) {
    Speed = 0;
    return;
  }
  TAdvance step;
  if (dist > 0) {
    step = Advance(*this, Speed, dist);
  } else {
    step = Advance(*this, -Speed, -dist);
    step.Increment = -step.Increment;
    step.EndSpeed = -step.EndSpeed;
  }
  Position += step.Increment;
  Speed = step.EndSpeed;
  LastIncrement = step.Increment;
}

}  // namespace nelvo::sim
