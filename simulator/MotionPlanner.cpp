/*
 * Plans a straight move as step counts for acceleration, cruise and braking. PlanLine turns the
 * target into per-axis deltas, moves the planner position on and has CalcSegmentProfile divide the
 * path; the result goes to the queue as one line. The profile is worked out in µm and µm/s, and
 * only its two finished limits are scaled to steps of the dominant axis.
 */
#include "simulator/MotionPlanner.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "simulator/Board.h"
#include "simulator/IntSqrt.h"

namespace nelvo::sim {
namespace {

// Products of speeds, lengths and accelerations that a host can push past
// 64 bits; the board's own registers would wrap, we compute them whole.
using TWide = __int128;

// With each length below 2^31 its square stays below 2^62, so the sum over four axes still fits an
// unsigned 64-bit value.
constexpr std::int64_t kMaxScaledDelta = std::int64_t{1} << 31;  // µm, about 2 km

std::string Message(const char* format, TWide value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

// floor(sqrt(radicand)); a negative radicand is reported and taken as 0.
std::int64_t Root(TWide radicand, const char* format, const TDiagnostic& diagnostic) {
  if (radicand < 0) {
    if (diagnostic) {
      diagnostic(Message(format, radicand));
    }
    return 0;
  }
  // A radicand past 64 bits saturates here instead of wrapping in the cast.
  const auto top = static_cast<TWide>(std::numeric_limits<std::uint64_t>::max());
  return static_cast<std::int64_t>(IntSqrt64(static_cast<std::uint64_t>(std::min(radicand, top))));
}

// The path length in µm, or -1 when its square leaves 63 bits.
std::int64_t PathLength(TSegment& seg, const TProfileLimits& limits) {
  std::uint64_t squares = 0;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    const std::int64_t um = seg.Delta[i] * limits.Resolution[i] / 1000;
    if (um >= kMaxScaledDelta || um <= -kMaxScaledDelta) {
      return -1;
    }
    squares += static_cast<std::uint64_t>(um * um);
  }
  if (squares > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return -1;
  }
  return static_cast<std::int64_t>(IntSqrt64(squares));
}

}  // namespace

std::size_t DominantAxis(const std::array<std::int64_t, kAxisCount>& delta) {
  std::size_t dominant = 0;
  // Starting below 0 and comparing with >= makes the last axis the result when no axis moves.
  std::int64_t largest = -1;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    const std::int64_t magnitude = delta[i] < 0 ? -delta[i] : delta[i];
    if (magnitude >= largest) {
      largest = magnitude;
      dominant = i;
    }
  }
  return dominant;
}

std::int64_t StepCount(const std::array<std::int64_t, kAxisCount>& delta) {
  const std::int64_t d = delta[DominantAxis(delta)];
  return d < 0 ? -d : d;
}

int CalcSegmentProfile(TSegment& seg, const TProfileLimits& limits, const TDiagnostic& diagnostic) {
  std::int64_t length = PathLength(seg, limits);
  if (length < 0) {
    if (diagnostic) {
      diagnostic(Message("s kleiner 0, %.3f", -1));
    }
    length = 0;
  }
  seg.Length = length;
  // Rounding can bring a real move here: one step of 500 nm is 500 / 1000 = 0 µm.
  if (length <= 0) {
    return -1;
  }
  const TWide s = length;
  const TWide a = limits.a1;
  const TWide b = limits.a2;
  const TWide v0 = seg.v0;
  const TWide v1 = seg.v1;
  const TWide vmax = seg.vmax;

  // Solves v0² + 2a·d1 = v1² - 2b·(s - d1), where speeding up from v0 meets braking to v1. With v0
  // = v1 = 0, a = 100000, b = -100000 and s = 10000, d1 is 5000 and the peak vp 31622; a vmax of
  // 10000 then reaches the last branch, with accelEnd 500 and decelStart 9500.
  const TWide d1 = ((v0 * v0 - v1 * v1 + 2 * b * s) / 2) / (b - a);
  const TWide vp = Root(v0 * v0 + 2 * a * d1, "s kleiner 0, %.3f", diagnostic);
  const TWide vb = Root(vmax * vmax - 2 * s * b, "C3 kleiner 0, %.3f", diagnostic);
  const TWide accelToVmax = ((vmax * vmax - v0 * v0) / 2) / a;
  const TWide brakeFromVmax = ((vmax * vmax - v1 * v1) / 2) / b;  // negative

  TWide accelEnd = 0;
  TWide decelStart = 0;
  // Braking from v0 to v1 needs the whole line or more. Unless vmax is at or below v1, both limits
  // stay 0 and all steps brake.
  if (d1 <= 0) {
    if (vmax <= v1) {
      decelStart = s;
      seg.v0 = 0;
    } else if (vmax < vb) {
      seg.v0 = seg.vmax;
    }
  } else if (s < d1) {
    // The line ends before v1 can be reached, so it never brakes. ve is the speed at its end; a
    // lower vmax leaves the rest to cruise.
    decelStart = s;
    if (vmax >= v0) {
      const TWide ve = Root(v0 * v0 + 2 * a * s, "ve kleiner 0, %.3f", diagnostic);
      accelEnd = vmax < ve ? accelToVmax : s;
    }
  } else if (vmax >= vp) {
    accelEnd = d1;
    decelStart = d1;
  } else if (v0 >= vmax) {
    seg.v0 = seg.vmax;
    decelStart = v1 >= vmax ? s : s + brakeFromVmax;
  } else {
    accelEnd = accelToVmax;
    decelStart = v1 <= vmax ? s + brakeFromVmax : s;
  }

  // Consistent speeds never leave these bounds; inconsistent ones from the
  // host must still give a line that makes all its N steps.
  accelEnd = std::clamp<TWide>(accelEnd, 0, s);
  decelStart = std::clamp<TWide>(decelStart, accelEnd, s);
  seg.AccelEnd = static_cast<std::int64_t>(accelEnd);
  seg.DecelStart = static_cast<std::int64_t>(decelStart);
  const TWide n = seg.StepCount;
  // Taking the counts as differences of two rounded limits makes them add up to N: limits of 500
  // and 9500 on 10000 µm with N = 1000 give 50, 900 and 50.
  const auto ka = static_cast<std::int64_t>(accelEnd * n / s);
  const auto kd = static_cast<std::int64_t>(decelStart * n / s);
  seg.AccelSteps = ka;
  seg.ConstSteps = kd - ka;
  seg.DecelSteps = seg.StepCount - kd;
  return 0;
}

void TMotionPlanner::PlanLine(const TAxes& target, std::uint16_t vStart, std::uint16_t vMax,
                              std::uint16_t vEnd) {
  TBoardState& state = mBoard.State;
  TSegment seg;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    seg.Delta[i] = StepDelta(target[i], state.PlannerPos[i]);
  }
  state.PlannerPos = target;
  // From mm/min to µm/s: 600 becomes 10000.
  seg.v0 = vStart * 1000 / 60;
  seg.v1 = vEnd * 1000 / 60;
  seg.vmax = vMax * 1000 / 60;
  seg.StepCount = StepCount(seg.Delta);
  if (seg.StepCount == 0) {
    return;
  }
  const TProfileLimits limits{state.a1, state.a2, state.Resolution};
  if (CalcSegmentProfile(seg, limits, mBoard.DiagnosticSink()) != 0) {
    // Nothing to split along a path of no length: every step at cruise.
    seg.AccelSteps = seg.DecelSteps = 0;
    seg.ConstSteps = seg.StepCount;
  }
  TExecItem::TLine line;
  line.DominantAxis = static_cast<std::uint8_t>(DominantAxis(seg.Delta));
  line.AccelSteps = static_cast<std::int32_t>(seg.AccelSteps);
  line.ConstSteps = static_cast<std::int32_t>(seg.ConstSteps);
  line.DecelSteps = static_cast<std::int32_t>(seg.DecelSteps);
  // Read only after the profile calculation, which may have changed v0.
  line.StartSpeed = seg.v0;
  line.CruiseSpeed = seg.vmax;
  line.Target = target;
  mBoard.Queue.Push(TExecItem::Line(line));
}

}  // namespace nelvo::sim
