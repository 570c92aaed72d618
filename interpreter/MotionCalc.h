#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CVector.h"

namespace nelvo::interp {

// One constant-acceleration segment of a move, in the caller's units.
class TMotionPkt {
public:
  TMotionPkt(long double a, long double vStart, long double vEnd, long double s, long double t,
             const core::TCVector& Factors);
  // A segment of the one-axis profile, without direction factors.
  TMotionPkt(long double a, long double vStart, long double vEnd, long double s, long double t);

  // The dominant axis, and per axis the displacement and acceleration of
  // the segment; always 0.
  int32_t CalcMotionVec();

  long double mt;                 // duration
  long double ms;                 // distance along the path
  double ma;                      // acceleration along the path: aI, 0 or aII
  long double mvStart;            // speed at the start
  long double mvEnd;              // speed at the end
  core::TCVector mdX;             // per-axis displacement, from CalcMotionVec
  core::TCVector mFactors;        // unit vector of the move; 0 in the one-axis profile
  core::TCVector mAccelleration;  // per-axis acceleration, from CalcMotionVec
  int16_t mDominantAXis = -1;     // -1 until CalcMotionVec
};

using TMotionPktList = std::vector<std::unique_ptr<TMotionPkt>>;

// Splits one straight move into the segments a board runs: accelerate,
// cruise, decelerate, or the part of that the length and speeds allow.
//
//   v
//   vMax |        ____________              A: the switch point sS, where
//        |       /            \                accelerating from vStart meets
//        |      /              \               braking into vEnd, lies on the
//  vStart|_____/                \              move: up to vMax (or to the
//        |                       \____ vEnd    peak e below it), cruise,
//        +-----+------+-------+-----+--> s     brake to vEnd
//              0     Gup      H     D
//
//   B: the move ends before sS: it only accelerates (or only settles
//      towards vMax); C: even braking all the way cannot reach vEnd: it
//      brakes over the whole length.
//
// The invariant: the segment distances add up to the move's length, each
// segment ends at the speed the next one starts with, and no segment runs
// above vMax unless it is bringing vStart down to it. Parameters that
// would break the formulas (aI <= 0, aII >= 0, vMax <= 0, a negative
// speed, anything not finite) are refused before a segment is appended.
class TMotionCalc {
public:
  explicit TMotionCalc(uint8_t AMaxAxes);
  virtual ~TMotionCalc() = default;

  // Appends the segments of the move X1 to X2 to Pkt; 0, or 1 when the move
  // is too short to have a direction. Raises "Speed parameters out of
  // bounds".
  virtual long double CalcSpeedProfile(const core::TCVector& X1, const core::TCVector& X2,
                                       long double vStart, long double vMax, long double vEnd,
                                       long double aI, long double aII, TMotionPktList& Pkt);
  // The same along one axis; 0, or 2 when |X2 - X1| < 1e-5.
  virtual long double CalcSpeedProfile(long double X1, long double X2, long double vStart,
                                       long double vMax, long double vEnd, long double aI,
                                       long double aII, TMotionPktList& Pkt);

  static long double CalcSs(long double vStart, long double vEnd, long double aI, long double aII,
                            long double s);
  static long double CalcvS(long double vStart, long double aI, long double sS);
  static long double CalcstI(long double vStart, long double v, long double a);
  static long double CalcstII(long double v, long double vEnd, long double s, long double aII);
  long double VecLen(const core::TCVector& X1, const core::TCVector& X2) const;
  // The unit vector from X1 to X2 into the first MaxAxes components of
  // Factors; -1 when the points are too close for a direction.
  int32_t CalcVecFact(const core::TCVector& X1, const core::TCVector& X2,
                      core::TCVector& Factors) const;
  int32_t ClearVec(core::TCVector& V) const;
  // The first MaxAxes components of V, the others 0.
  core::TCVector AssignVec(const core::TCVector& V) const;

  long double tI() const { return mtI; }
  long double tII() const { return mtII; }
  long double tIII() const { return mtIII; }
  long double sI() const { return msI; }
  long double sII() const { return msII; }
  long double sIII() const { return msIII; }
  long double aI() const { return maI; }
  long double aII() const { return maII; }
  uint8_t MaxAxes() const { return mMaxAxes; }

private:
  long double profile(long double D, long double vStart, long double vMax, long double vEnd,
                      long double aI, long double aII, const core::TCVector* factors,
                      bool skipEmptyAcceleration, TMotionPktList& Pkt);
  int axes() const;

  long double mtI = 0, mtII = 0, mtIII = 0;  // declared, never computed
  long double msI = 0, msII = 0, msIII = 0;  // msI and msII: the last profile
  long double maI = 0, maII = 0;             // declared, never set
  uint8_t mMaxAxes;
};

// Euclidean distance over the first MaxDim components (at most four);
// raises "Vector not initialized" for a missing vector.
long double DistancenDim(const core::TCVector* V1, const core::TCVector* V2, uint8_t MaxDim);

}  // namespace nelvo::interp
