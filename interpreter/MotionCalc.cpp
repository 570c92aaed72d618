/*
 * Turns one straight move and its speed limits into a list of constant-acceleration segments. Both
 * CalcSpeedProfile overloads check the parameters, reduce the move to its length and hand over to
 * profile, which computes candidate switch points from v^2 = v0^2 + 2*a*s and picks the segments
 * by comparing them. SegmentWriter appends these, with direction factors for a vector move and
 * without them for one axis. A refused or too short move leaves the list as it was, because the
 * checks come before the first append. Per-axis values stay unfilled until CalcMotionVec is called
 * on a segment; profile does not call it.
 */
#include "interpreter/MotionCalc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/Exceptions.h"

namespace nelvo::interp {

namespace {

constexpr long double kNoDirection = 1e-7L;  // vector moves shorter have none
// The test against this is strict, so a one-axis move of exactly this length is still planned.
constexpr long double kShortestAxisMove = 1e-5L;

[[noreturn]] void OutOfBounds() {
  throw platform::Exception("Speed parameters out of bounds");
}

bool Finite(std::initializer_list<long double> values) {
  return std::all_of(values.begin(), values.end(), [](long double v) { return std::isfinite(v); });
}

void CheckParameters(long double vStart, long double vMax, long double vEnd, long double aI,
                     long double aII) {
  // The signs keep the later divisors 2 * aI, 2 * aII, aII - aI and vMax away from zero. Zero is
  // allowed for vStart and vEnd, which is a move from or to standstill.
  if (!Finite({vStart, vMax, vEnd, aI, aII}) || !(aI > 0) || !(aII < 0) || !(vMax > 0) ||
      !(vStart >= 0) || !(vEnd >= 0)) {
    OutOfBounds();
  }
}

// Appends segments in the order the machine runs them.
class SegmentWriter {
public:
  // Holds the list by reference and the factors by pointer, so the writer must not outlive either.
  // Null factors select packets without a direction.
  SegmentWriter(TMotionPktList& list, const core::TCVector* factors, long double vMax)
      : list_(list), factors_(factors), vMax_(vMax) {}

  void Add(long double a, long double vFrom, long double vTo, long double s, long double t) {
    if (factors_ != nullptr) {
      list_.push_back(std::make_unique<TMotionPkt>(a, vFrom, vTo, s, t, *factors_));
    } else {
      list_.push_back(std::make_unique<TMotionPkt>(a, vFrom, vTo, s, t));
    }
  }
  // At constant speed the time is distance over speed: 75 at vMax 50 takes 1.5.
  void Cruise(long double r) { Add(0, vMax_, vMax_, r, r / vMax_); }

private:
  TMotionPktList& list_;
  const core::TCVector* factors_;
  long double vMax_;
};

}  // namespace

TMotionPkt::TMotionPkt(long double a, long double vStart, long double vEnd, long double s,
                       long double t, const core::TCVector& Factors)
    : mt(t), ms(s), ma(static_cast<double>(a)), mvStart(vStart), mvEnd(vEnd), mFactors(Factors) {}

TMotionPkt::TMotionPkt(long double a, long double vStart, long double vEnd, long double s,
                       long double t)
    : TMotionPkt(a, vStart, vEnd, s, t, core::TCVector()) {}

// Scales the unit vector by the segment's distance and acceleration: a factor of 0.6 with ms = 50
// gives a displacement of 30 on that axis.
int32_t TMotionPkt::CalcMotionVec() {
  mDominantAXis = static_cast<int16_t>(mFactors.Dominant());
  for (int i = 0; i < core::MaxAxis; ++i) {
    mdX.SetItem(i, static_cast<double>(mFactors.GetItem(i) * ms));
    mAccelleration.SetItem(i, mFactors.GetItem(i) * ma);
  }
  return 0;
}

long double DistancenDim(const core::TCVector* V1, const core::TCVector* V2, uint8_t MaxDim) {
  if (V1 == nullptr || V2 == nullptr) {
    throw platform::Exception("Vector not initialized");
  }
  long double sum = 0;
  // The smaller bound keeps the index within the vector when MaxDim exceeds core::MaxAxis.
  for (int i = 0; i < std::min<int>(MaxDim, core::MaxAxis); ++i) {
    const long double d = static_cast<long double>(V2->GetItem(i)) - V1->GetItem(i);
    sum += d * d;
  }
  return std::sqrt(sum);
}

TMotionCalc::TMotionCalc(uint8_t AMaxAxes) : mMaxAxes(AMaxAxes) {}

int TMotionCalc::axes() const {
  return std::min<int>(mMaxAxes, core::MaxAxis);
}

// Equates the speed gained from vStart at aI with the speed from which aII still brakes into vEnd
// at s, and solves for the position. From 0 to 0 over 100 with aI = 100 and aII = -100 this is
// -20000 / -400 = 50. The result can be negative or exceed s; profile treats those as cases of
// their own.
long double TMotionCalc::CalcSs(long double vStart, long double vEnd, long double aI,
                                long double aII, long double s) {
  return (vStart * vStart - vEnd * vEnd + 2 * aII * s) / (2 * (aII - aI));
}

long double TMotionCalc::CalcvS(long double vStart, long double aI, long double sS) {
  return std::sqrt(vStart * vStart + 2 * aI * sS);
}

// Distance needed to change from vStart to v at a. It is positive only when a has the sign of the
// change, so of Gup and Gdn in profile at most one is positive.
long double TMotionCalc::CalcstI(long double vStart, long double v, long double a) {
  return (v * v - vStart * vStart) / (2 * a);
}

// Position counted from the start of the move: braking from 50 to 0 at -100 needs 12.5, so on a
// length of 100 it begins at 87.5.
long double TMotionCalc::CalcstII(long double v, long double vEnd, long double s, long double aII) {
  return s + (v * v - vEnd * vEnd) / (2 * aII);
}

long double TMotionCalc::VecLen(const core::TCVector& X1, const core::TCVector& X2) const {
  return DistancenDim(&X1, &X2, mMaxAxes);
}

// On -1 Factors is not written. On success the components from axes() on keep what the caller had
// in them.
int32_t TMotionCalc::CalcVecFact(const core::TCVector& X1, const core::TCVector& X2,
                                 core::TCVector& Factors) const {
  const long double length = VecLen(X1, X2);
  if (std::fabs(length) <= kNoDirection) {
    return -1;
  }
  for (int i = 0; i < axes(); ++i) {
    Factors.SetItem(
        i, static_cast<double>((static_cast<long double>(X2.GetItem(i)) - X1.GetItem(i)) / length));
  }
  return 0;
}

int32_t TMotionCalc::ClearVec(core::TCVector& V) const {
  for (int i = 0; i < axes(); ++i) {
    V.SetItem(i, 0);
  }
  return 0;
}

core::TCVector TMotionCalc::AssignVec(const core::TCVector& V) const {
  core::TCVector result;
  for (int i = 0; i < axes(); ++i) {
    result.SetItem(i, V.GetItem(i));
  }
  return result;
}

long double TMotionCalc::CalcSpeedProfile(const core::TCVector& X1, const core::TCVector& X2,
                                          long double vStart, long double vMax, long double vEnd,
                                          long double aI, long double aII, TMotionPktList& Pkt) {
  CheckParameters(vStart, vMax, vEnd, aI, aII);
  // Only the axes that count towards the length are tested, so a non-finite value in a later
  // component does not refuse the move.
  for (int i = 0; i < axes(); ++i) {
    if (!std::isfinite(X1.GetItem(i)) || !std::isfinite(X2.GetItem(i))) {
      OutOfBounds();
    }
  }
  core::TCVector factors;
  if (CalcVecFact(X1, X2, factors) == -1) {
    return 1;
  }
  const long double D = DistancenDim(&X1, &X2, mMaxAxes);
  return profile(D, vStart, vMax, vEnd, aI, aII, &factors, false, Pkt);
}

long double TMotionCalc::CalcSpeedProfile(long double X1, long double X2, long double vStart,
                                          long double vMax, long double vEnd, long double aI,
                                          long double aII, TMotionPktList& Pkt) {
  CheckParameters(vStart, vMax, vEnd, aI, aII);
  if (!Finite({X1, X2})) {
    OutOfBounds();
  }
  const long double D = std::fabs(X2 - X1);
  if (D < kShortestAxisMove) {
    return 2;
  }
  return profile(D, vStart, vMax, vEnd, aI, aII, nullptr, true, Pkt);
}

long double TMotionCalc::profile(long double D, long double vStart, long double vMax,
                                 long double vEnd, long double aI, long double aII,
                                 const core::TCVector* factors, bool skipEmptyAcceleration,
                                 TMotionPktList& Pkt) {
  const long double sS = CalcSs(vStart, vEnd, aI, aII, D);
  const long double Gup = CalcstI(vStart, vMax, aI);   // accelerate to vMax
  const long double Gdn = CalcstI(vStart, vMax, aII);  // decelerate to vMax
  const long double H = CalcstII(vMax, vEnd, D, aII);  // where braking to vEnd begins
  // Speeds so large that their squares overflow plan nothing sensible.
  if (!Finite({D, sS, Gup, Gdn, H})) {
    OutOfBounds();
  }
  const long double Vup = std::sqrt(vStart * vStart + 2 * aI * D);
  // The radicand is negative when braking would stop the move before D, and the clamp keeps the
  // root defined there. In the branches that use Vdn it is not negative, apart from rounding.
  const long double Vdn = std::sqrt(std::max(0.0L, vStart * vStart + 2 * aII * D));
  SegmentWriter out(Pkt, factors, vMax);
  // For a vStart at or above vMax. If vMax is reached within D, the rest is cruised; otherwise the
  // whole length brakes and ends at Vdn, which has not fallen below vMax.
  const auto settleDown = [&](bool reachesVMax) {
    if (reachesVMax) {
      out.Add(aII, vStart, vMax, Gdn, (vMax - vStart) / aII);
      out.Cruise(D - Gdn);
    } else {
      out.Add(aII, vStart, Vdn, D, (Vdn - vStart) / aII);
    }
  };

  if (sS > 0 && D >= sS) {
    const long double e = CalcvS(vStart, aI, sS);
    // The peak stays below vMax, so there is no cruise. From 0 to 0 over 100 at 100 and -100, e is
    // 100 at sS = 50; a vMax of 50 fails this test and takes the next branch.
    if (e < vMax) {
      out.Add(aI, vStart, e, sS, (e - vStart) / aI);
      out.Add(aII, e, vEnd, D - sS, (vEnd - e) / aII);
      msI = sS;
      msII = sS;
    } else if (vStart <= vMax && vEnd <= vMax) {
      // With that vMax of 50 the segments are 12.5 up, 75 cruising and 12.5 down. A start already
      // at vMax makes the first one empty; the one-axis form drops it, the vector form keeps it.
      const long double tUp = (vMax - vStart) / aI;
      if (!(skipEmptyAcceleration && tUp == 0)) {
        out.Add(aI, vStart, vMax, Gup, tUp);
      }
      out.Cruise(H - Gup);
      out.Add(aII, vMax, vEnd, D - H, (vEnd - vMax) / aII);
      msII = D - H;
    } else if (vStart <= vMax && vEnd >= vMax) {
      out.Add(aI, vStart, vMax, Gup, (vMax - vStart) / aI);
      out.Cruise(D - Gup);
    } else if (vStart >= vMax && vEnd >= vMax) {
      settleDown(D >= Gdn);
    } else if (vStart >= vMax && vEnd <= vMax) {
      // Example: vStart 100, vMax 50, vEnd 0 and aII -100 over 100 give Gdn = 37.5 and H = 87.5,
      // so 37.5 braking, 50 cruising and 12.5 braking. sS > 0 guarantees that H lies beyond Gdn.
      out.Add(aII, vStart, vMax, Gdn, (vMax - vStart) / aII);
      if (vEnd < vMax) {
        // It must still arrive at vEnd, not stay at vMax.
        out.Cruise(H - Gdn);
        out.Add(aII, vMax, vEnd, D - H, (vEnd - vMax) / aII);
      } else {
        out.Cruise(D - Gdn);
      }
    } else {
      OutOfBounds();
    }
  } else if (D < sS) {
    // D < sS means that accelerating over all of D still ends below vEnd, so with vEnd < vMax the
    // speed Vup cannot pass vMax and needs no check.
    if (vEnd < vMax) {
      out.Add(aI, vStart, Vup, D, (Vup - vStart) / aI);
    } else if (vStart < vMax && D >= Gup) {
      out.Add(aI, vStart, vMax, Gup, (vMax - vStart) / aI);
      out.Cruise(D - Gup);
    } else if (vStart < vMax) {
      out.Add(aI, vStart, Vup, D, (Vup - vStart) / aI);
    } else {
      settleDown(D > Gdn);
    }
  } else {
    // Even braking all the way cannot reach vEnd, so brake all the way: the
    // move ends as close to vEnd as it can. Levelling off at vMax would end
    // it faster than needed, and at sS = 0 it would miss a vEnd that braking
    // reaches exactly.
    out.Add(aII, vStart, Vdn, D, (Vdn - vStart) / aII);
  }
  return 0;
}

}  // namespace nelvo::interp
