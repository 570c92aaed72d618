/*
 * Turns stored drilling parameters into the moves for one hole. SetParams fills G81params, and
 * DoG79 reads them for a hole, so they must be set before drilling; the constructor loads a usable
 * set. DoG79 builds the whole shape first and then hands it to Liste, moving DrillPos to the
 * retract height at the end.
 */
#include "interpreter/DrillCycle.h"

#include <memory>
#include <string>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Convert.h"
#include "core/Geometry.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::interp {

TG81Cycle::TG81Cycle() {
  SetParams(5.0, 3.0, 1.0, 1.0, 200, 3);
}

void TG81Cycle::SetParams(double PRueck, double ZBohrtiefe, double D, double aSafetyDistance,
                          uint16_t Feed, int32_t HHitcount) {
  // Checked before the first assignment, because HitCount has 16 bits and a failed call must leave
  // the old parameters whole.
  if (HHitcount < 0 || HHitcount > 65535) {
    throw platform::ERangeError("Range check error");
  }
  G81params.HitCount = static_cast<uint16_t>(HHitcount);
  G81params.BohrTiefe = ZBohrtiefe;
  G81params.mzUp = PRueck;
  G81params.Feed = Feed;
  G81params.Diameter = D;
  G81params.SafetyDistance = aSafetyDistance;
  G81params.ZStart = 0;
  // A count of 0 means one peck over the full depth and avoids a division by zero.
  G81params.DeltaT = HHitcount == 0 ? ZBohrtiefe : ZBohrtiefe / HHitcount;
}

int32_t TG81Cycle::DoG79(int32_t CurrentN, int32_t ALine, const core::TCVector& CurrentPos,
                         core::TCVector& DrillPos, uint16_t OldFeed, uint8_t /*Mode*/,
                         core::TCncObjectList& Liste) {
  G81Type& p = G81params;
  auto shape = std::make_unique<core::TCncShape>(CurrentN, ALine, 40, 1);
  const core::TCVector hole(DrillPos.x(), DrillPos.y(), p.ZStart, DrillPos.a());
  shape->Add(
      std::make_unique<core::TCncZylinder>(CurrentN, ALine, hole, p.Diameter / 2, p.BohrTiefe));
  core::TCncObjectList& path = shape->mPathList;

  const double zS = p.ZStart + p.SafetyDistance;
  // The correction is stored, so HitCount() returns 1 after the first hole.
  if (p.HitCount == 0) {
    p.HitCount = 1;
  }
  // Worked out again because the count may just have changed, and G81params is public and can be
  // altered without SetParams.
  p.DeltaT = p.BohrTiefe / p.HitCount;

  path.push_back(std::make_unique<core::TCncG>(CurrentN, ALine, "G79", 79));
  // The feed words come in a pair: the drilling feed goes in here and OldFeed comes back after the
  // pecks, so moves after the hole run at their former feed.
  if (OldFeed != p.Feed) {
    path.push_back(std::make_unique<core::TCncF>(
        CurrentN, ALine, platform::tr("Set G81 feed to F") + core::RToS(p.Feed, 4, 0), p.Feed));
  }
  core::TCVector at(DrillPos.x(), DrillPos.y(), zS, DrillPos.a());
  path.push_back(
      std::make_unique<core::TCncExG00>(CurrentN, ALine, platform::tr("Home"), CurrentPos, at));
  double z = p.ZStart;
  // Moves straight up or down from at, then makes the new point the start of the next move.
  auto moveTo = [&](double height, bool feed) {
    core::TCVector next = at;
    next.SetItem(2, height);
    if (feed) {
      path.push_back(std::make_unique<core::TCncExG01>(CurrentN, ALine, "G79", at, next));
    } else {
      path.push_back(std::make_unique<core::TCncExG00>(CurrentN, ALine, "G79", at, next));
    }
    at = next;
  };
  for (int32_t i = 0; i < p.HitCount; ++i) {
    // The rapid stops 0.1 above the bottom reached so far. With ZStart 0, depth 3, 3 pecks and
    // clearance 1 the heights run 0.1, -1, 1, then -0.9, -2, 1, then -1.9, -3, 1.
    moveTo(z + 0.1, false);
    z -= p.DeltaT;
    moveTo(z, true);
    moveTo(zS, false);
  }
  if (OldFeed != p.Feed) {
    path.push_back(std::make_unique<core::TCncF>(
        CurrentN, ALine, platform::tr("Set G01-feed to F") + core::RToS(OldFeed, 4, 0), OldFeed));
  }
  Liste.push_back(std::move(shape));
  DrillPos = core::TCVector(DrillPos.x(), DrillPos.y(), zS, DrillPos.a());
  return 0;
}

}  // namespace nelvo::interp
