#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "simulator/BoardState.h"

namespace nelvo::sim {

class TBoard;

// A line as the planner works on it. Speeds in µm/s, lengths in µm along the
// path, step counts of the dominant axis.
struct TSegment {
  std::int32_t v0 = 0;                           // start speed
  std::int32_t v1 = 0;                           // end speed
  std::int32_t vmax = 0;                         // cruise speed
  std::array<std::int64_t, kAxisCount> Delta{};  // steps
  std::int64_t Length = 0;                       // s, µm
  std::int64_t StepCount = 0;                    // N
  std::int64_t AccelEnd = 0;                     // e_a, µm
  std::int64_t DecelStart = 0;                   // e_d, µm
  std::int64_t AccelSteps = 0;
  std::int64_t ConstSteps = 0;
  std::int64_t DecelSteps = 0;
};

// What the profile needs of the board.
struct TProfileLimits {
  std::int32_t a1 = 0;  // µm/s², > 0
  std::int32_t a2 = 0;  // µm/s², < 0
  TAxes Resolution{};   // nm per step, > 0
};

// Console diagnostics of the calculation ("s kleiner 0, ..."); it goes on.
using TDiagnostic = std::function<void(const std::string&)>;

// Splits the N steps of a line into acceleration, constant speed and
// deceleration, in integers as the board does:
//
//   v |      ____________           e_a: where acceleration (a1) ends
//     |     /            \          e_d: where deceleration (a2) begins
//     |    /              \         d1:  where a triangle from v0 up with a1
//     |   /                \             and down to v1 with a2 would peak
//     |  v0                v1
//     +--+----+----------+---+-- s
//        0   e_a        e_d  s
//
// When d1 lies beyond the line, the line cannot even reach v1 (or cannot
// brake to it) and is all acceleration or all constant speed; when vmax lies
// below the triangle's peak, the line cruises at vmax between e_a and e_d.
// The split is proportional: k = e x N / s. Returns 0, or -1 when the path
// length is 0 (then nothing is split).
int CalcSegmentProfile(TSegment& segment, const TProfileLimits& limits,
                       const TDiagnostic& diagnostic);

// The axis with the largest absolute delta; on a tie the later axis.
std::size_t DominantAxis(const std::array<std::int64_t, kAxisCount>& delta);
// The largest absolute delta.
std::int64_t StepCount(const std::array<std::int64_t, kAxisCount>& delta);

// Plans each line the interpreter takes from the ring into one line item of
// the execution queue, from the planner position to the target.
class TMotionPlanner {
public:
  explicit TMotionPlanner(TBoard& board) : mBoard(board) {}

  // Speeds in mm/min as the sub-command carries them. A line without steps
  // queues nothing; the planner position moves to the target in any case.
  void PlanLine(const TAxes& target, std::uint16_t vStart, std::uint16_t vMax, std::uint16_t vEnd);

private:
  TBoard& mBoard;
};

}  // namespace nelvo::sim
