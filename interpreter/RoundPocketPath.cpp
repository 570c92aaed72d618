// The pass sequence of G87 and G83: per level a plunge and the pattern,
// then corner relief, finishing and the retract at the surface.
#include <cmath>
#include <memory>
#include <numbers>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/ProgramTree.h"
#include "interpreter/RoundPocket.h"
#include "platform/FormatFloat.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;

namespace {

constexpr double cHelixTolerance = 0.1;  // chord deviation of the helix, mm

std::string FF(int32_t value) {
  return "set feed" + platform::FormatFloat("#000.000", value);
}

// Elements without both points, such as feed words, are passed over, because the callers
// dereference the points.
const core::TCncBase* FirstMove(const TCncObjectList& list) {
  for (const auto& el : list) {
    if (el->mP1 && el->mP2) {
      return el.get();
    }
  }
  return nullptr;
}

const core::TCncBase* LastMove(const TCncObjectList& list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->mP1 && (*it)->mP2) {
      return it->get();
    }
  }
  return nullptr;
}

}  // namespace

bool TMRdPocket::IsCircle() const {
  return std::fabs(mL - mB) <= 0.0001 && mL / 2 - mR <= 0.0001;
}

// OutlineDistance is negative inside the shape. The helix needs its own radius plus the tool
// radius and the allowance: with md 10 and mds 0.5 the centre must lie at least 4.5 + 5.5 = 10
// inside the wall. The small term absorbs rounding when it fits exactly.
bool TMRdPocket::HelixFits(const TCVector& centre) const {
  return OutlineDistance(centre.x(), centre.y()) + 0.9 * md / 2 <= -(md / 2 + mds) + 1e-9;
}

// The height comes from fromZ, not from PStart. Both ways end at the x and y of PStart, since the
// helix returns to its axis at the bottom, so the pattern can follow directly and the reported end
// is not needed.
void TMRdPocket::Plunge(const TCVector& PStart, double fromZ, double depth, bool straight,
                        TCncObjectList& Pathlist) const {
  TCVector top(PStart.x(), PStart.y(), fromZ, PStart.a());
  if (straight) {
    TCVector bottom = top;
    bottom.z() = fromZ - depth;
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, top, bottom));
    return;
  }
  TCVector end;
  CreateHelix(mN, mPl, top, end, depth, mPitch, 0.9 * md / 2, cHelixTolerance, Pathlist);
}

// One pattern is built and placed, then copied to each level. The result is -2 when no usable
// pattern came about and -1 otherwise, after success and refusal alike. Pathlist and C0 are not
// touched before the last refusal has been passed.
int32_t TMRdPocket::CreatePath(TCVector& C0, TCncObjectList& /*PreList*/,
                               TCncObjectList& Pathlist) {
  if (!PathAllowed()) {
    return -1;
  }
  // A first test on the levels alone, so that a quotient that is not finite does not reach the
  // conversion in Abrunden.
  if (!WithinCap(std::floor(mT / mdz) + 1)) {
    return -1;
  }
  const int32_t passes = Abrunden(mT / mdz);
  // Has to run before the pattern is built, because the half-feed steps between the rings are
  // worked out from mFeed.
  DefaultFeeds();
  // GenerateShape sets this to -90 but does not set it back, so a value from an earlier call would
  // turn the new pattern.
  mDeltaq = 0;
  TCncObjectList pattern;
  TCVector PEnd;
  bool spiral = mRoughMode >= cROUGH_SPIRAL_STD && IsCircle();
  if (spiral) {
    const double rEnd = mR - md / 2 - mds;
    // For the spiral mOverlap is the growth of the radius per turn. One chord per degree gives
    // 1440 steps for rEnd 20 and mOverlap 5. The negated test below also catches a negative end
    // radius.
    const double steps = mOverlap > 0 ? platform::roundEven(rEnd / mOverlap * 360) : 0;
    if (!(steps >= 1)) {
      Warn(123, platform::tr("No spiral step O, pocket cleared with rings"));
      spiral = false;
    } else if (!WithinCap(steps + 2)) {
      return -1;
    }
  }
  if (spiral) {
    CreateSpiralPocket(mN, mPl, 0, 0, 0, mR - md / 2 - mds, std::numbers::pi / 180, mOverlap,
                       mRoughMode, pattern, PEnd);
  } else {
    // Only the allowance is taken off here; GenerateShape takes off the tool radius itself.
    GenerateShape(mN, mPl, mL - 2 * mds, mB - 2 * mds, mR - mds, mOverlap, &pattern, PEnd);
  }
  TransformList(pattern, mP, mPhi + mDeltaq);
  if (pattern.size() < 2 || FirstMove(pattern) == nullptr) {
    return -2;
  }
  TCVector PStart = *FirstMove(pattern)->mP1;
  PStart.z() = mP.z();
  const double zStart = PStart.z();
  // Helical entry only where the helix keeps off the wall.
  bool helixFull = mPlungMode != 0 && !(2 * md > mB);
  bool helixRest = mPlungMode != 0 && !(2 * md >= mB);
  if (helixFull || helixRest) {
    if (!(mPitch > 0)) {
      Warn(123, platform::tr("Helix pitch P must be larger than 0"));
      // Both entries fall back to a straight plunge. One test of the position serves the whole
      // depth, as the levels plunge at the same x and y.
      helixFull = helixRest = false;
    } else if (!HelixFits(PStart)) {
      helixFull = helixRest = false;
    }
  }
  const double helixMoves =
      helixFull || helixRest ? HelixMoveCount(mdz, mPitch, 0.9 * md / 2, cHelixTolerance) : 1;
  // Counted before the levels are built: a pattern of few arcs can still
  // make millions of chords.
  if (!WithinCap((static_cast<double>(passes) + 1) *
                     (CommandEntries(pattern, mArcChords) + helixMoves + 4) +
                 30)) {
    return -1;
  }
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, C0, PStart));
  const double rest = mT - passes * mdz;
  double CurrentZ = zStart;
  const TCVector patternEnd = *LastMove(pattern)->mP2;
  for (int32_t i = 0; i < passes; ++i) {
    AppendFeed(mN, mPl, mPlungFeed, FF(mPlungFeed), Pathlist);
    Plunge(PStart, CurrentZ, mdz, !helixFull, Pathlist);
    CurrentZ -= mdz;
    AppendFeed(mN, mPl, mFeed, FF(mFeed), Pathlist);
    AppendAtDepth(pattern, CurrentZ, PStart.a(), Pathlist);
    // The pattern does not end where it starts, so the tool goes back across the floor just cut.
    // After the last level it stays at the end.
    if (i < passes - 1 || rest > 0) {
      const TCVector from(patternEnd.x(), patternEnd.y(), CurrentZ, PStart.a());
      const TCVector to(PStart.x(), PStart.y(), CurrentZ, PStart.a());
      Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, from, to));
    }
  }
  if (rest > 0) {
    AppendFeed(mN, mPl, mPlungFeed, platform::tr("Plung feed"), Pathlist);
    // The depth is taken from the height reached, not from rest, so the plunge ends at the full
    // depth in spite of rounding in the repeated subtraction. With mT 10 and mdz 3 it goes from -9
    // down by 1. If the bottom is already reached, the depth is 0 rather than negative.
    Plunge(PStart, CurrentZ, zStart - mT >= CurrentZ ? 0 : CurrentZ - (zStart - mT), !helixRest,
           Pathlist);
    CurrentZ = zStart - mT;
    AppendFeed(mN, mPl, mFeed, platform::tr("100 % of feed"), Pathlist);
    AppendAtDepth(pattern, CurrentZ, PStart.a(), Pathlist);
  }
  PEnd = TCVector(patternEnd.x(), patternEnd.y(), CurrentZ, PStart.a());
  PStart = PEnd;
  pattern.clear();
  if (WarnIfNoRelief()) {
    TCncObjectList moves;
    // PStart supplies only height and a. The PEnd set by this call is not yet rotated or shifted,
    // so it is replaced below by the end of the placed moves.
    CreateEdgeCutPath(mN, mPl, mL, mB, mR, md, mds, &PStart, PEnd, moves);
    TransformList(moves, mP, mPhi);
    Setz(CurrentZ, moves);
    AppendFeed(mN, mPl, mPlungFeed, platform::trFormat("set feed to F%d", {mPlungFeed}), Pathlist);
    const TCVector first = *moves.front()->mP1;
    Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, first));
    PEnd = *moves.back()->mP2;
    for (auto& el : moves) {
      Pathlist.push_back(std::move(el));
    }
    PStart = PEnd;
    if (mds > 0) {
      AppendFeed(mN, mPl, mFeed, FF(mFeed), Pathlist);
      // Back to the first corner, so that the approach to the finishing contour does not start
      // from the last one.
      PStart = first;
      Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PEnd, PStart));
      PEnd = PStart;
    }
  }
  if (mds > 0) {
    TCncObjectList finish;
    // The base overload gives the bare contour instead of a clearing pattern. Its size leaves out
    // mds, so it lies outside the cleared area by just the allowance.
    TMRectangle::GenerateShape(mN, mPl, mL - md, mB - md, mR - md / 2, 0, &finish);
    TransformList(finish, mP, mPhi);
    AppendFeed(mN, mPl, static_cast<int32_t>(platform::roundEven(mFeed * 0.5)),
               platform::tr("Set feed for finish"), Pathlist);
    TCVector start = *finish.front()->mP1;
    start.z() = CurrentZ;
    start.a() = mP.a();
    const TCVector from(PEnd.x(), PEnd.y(), CurrentZ, PEnd.a());
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, from, start));
    AppendFeed(mN, mPl, mFeed, platform::tr("Set feed for finish"), Pathlist);
    Setz(CurrentZ, finish);
    SetIdxVal(3, mP.a(), finish);
    for (auto& el : finish) {
      Pathlist.push_back(std::move(el));
    }
    // The finishing contour is closed, so its start is also where the tool stands for the retract.
    PStart = start;
  } else {
    PStart = TCVector(PEnd.x(), PEnd.y(), CurrentZ, PEnd.a());
  }
  TCVector up = PStart;
  up.z() = zStart;
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, up));
  C0 = up;
  mk = cNotSet;
  return -1;
}

}  // namespace nelvo::interp
