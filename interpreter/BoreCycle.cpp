/*
 * Turns one bore into a shape node that holds a cylinder and a chain of moves. The parameters stay
 * in the object between bores; DoG06 runs Check before it builds, and both use AngleStep, so the
 * estimated move count follows the path. The moves lead from a rapid approach through helix, wall
 * circle and optional spirals to the retract, each starting where the one before ended.
 */
#include "interpreter/BoreCycle.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Convert.h"
#include "core/Geometry.h"
#include "interpreter/GeneratorLimits.h"
#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

}  // namespace

TG82Cycle::TG82Cycle() {
  SetParams(10.0, 5.0, 3.0, 3.0, 200);
  G82params.Z = 0.1;
  G82params.eCircle = 0.005;
}

void TG82Cycle::SetParams(double aDepth, double adHole, double adTool, double aPitch,
                          uint16_t Feed) {
  G82params.Depth = aDepth;
  G82params.dHole = adHole;
  G82params.dTool = adTool;
  G82params.Pitch = aPitch;
  G82params.Feed = Feed;
}

double TG82Cycle::WallRadius() const {
  return G82params.dHole / 2 - G82params.dTool / 2;
}

double TG82Cycle::AngleStep() const {
  const double b = WallRadius();
  const double e = G82params.eCircle;
  // The middle of a chord over the angle d lies b * (1 - cos(d / 2)) inside its circle; solved for
  // e, this gives the step. With b 1 and e 0.005 it is about 0.2 rad, some 31 chords a turn. A b
  // below 2 * e takes a fixed 30 degrees.
  return b / 2 >= e ? 2 * std::acos((b - e) / b) : std::numbers::pi / 6;
}

TG82Check TG82Cycle::Check() const {
  const G82Type& p = G82params;
  // The negated comparisons also catch NaN, which fails every ordering test.
  if (!(p.Pitch > 0) || !(p.Depth > 0) || p.Feed == 0 || !(p.dHole > 0)) {
    return TG82Check::Unusable;
  }
  const double b = WallRadius();
  if (!(p.dTool < p.dHole) || !(p.bSchlicht >= 0) || !(p.bSchlicht <= b)) {
    return TG82Check::NoFit;
  }
  // A step that is no positive number (a tolerance of 0 or below) would
  // never finish a circle.
  const double d = AngleStep();
  if (!std::isfinite(d) || d <= 0 || !(p.Z > 0)) {
    return TG82Check::TooMany;
  }
  const double helix = std::fmax((p.Depth + p.dzSafety) / p.Pitch * TwoPi, 0.0);
  const double spirals = p.bSchlicht > 0 ? 2 * (p.bSchlicht / p.Z / d + 2) : 0;
  // With the default parameters this is about 105 helix steps, no spirals, 31 for the circle and
  // 10 spare: 146.
  const double moves = helix / d + spirals + TwoPi / d + 10;
  return moves <= static_cast<double>(MaxObjectsPerCommand) ? TG82Check::Ok : TG82Check::TooMany;
}

int32_t TG82Cycle::DoG06(int32_t CurrentN, int32_t ALine, const core::TCVector& CurrentPos,
                         core::TCVector& PStart, uint16_t OldFeed, uint8_t /*Mode*/,
                         core::TCncObjectList& Liste) {
  const G82Type& p = G82params;
  const TG82Check check = Check();
  if (check == TG82Check::TooMany) {
    return 2;
  }
  auto shape = std::make_unique<core::TCncShape>(CurrentN, ALine, 40, 1);
  shape->Add(std::make_unique<core::TCncZylinder>(CurrentN, ALine, PStart, p.dHole / 2, p.Depth));
  // The reference is taken before the move empties shape; the node itself stays where it is on the
  // heap.
  core::TCncShape& node = *shape;
  Liste.push_back(std::move(shape));
  if (check != TG82Check::Ok) {
    return 1;
  }
  core::TCncObjectList& path = node.mPathList;
  path.push_back(std::make_unique<core::TCncG>(CurrentN, ALine, "G06", 6));
  if (OldFeed != p.Feed) {
    path.push_back(std::make_unique<core::TCncF>(
        CurrentN, ALine, platform::tr("Set G82 feed to F") + core::RToS(p.Feed, 4, 0), p.Feed));
  }

  const double b = WallRadius();
  const double r = b - p.bSchlicht;
  const double zTop = PStart.z() + p.dzSafety;
  core::TCVector at = CurrentPos;
  auto add = [&](const core::TCVector& next, bool feed) {
    if (feed) {
      path.push_back(std::make_unique<core::TCncExG01>(CurrentN, ALine, "TCncExG01", at, next));
    } else {
      path.push_back(std::make_unique<core::TCncExG00>(CurrentN, ALine, "TCncExG01", at, next));
    }
    at = next;
  };
  auto onCircle = [&](double radius, double angle, double z) {
    return core::TCVector(PStart.x() + radius * std::cos(angle),
                          PStart.y() + radius * std::sin(angle), z, PStart.a());
  };
  add(core::TCVector(PStart.x() + r, PStart.y(), zTop, PStart.a()), false);

  const double d = AngleStep();
  const double total = (p.Depth + p.dzSafety) / p.Pitch * TwoPi;
  // Whole steps plus a remainder end at the full depth: by default 20.94 rad makes 104 steps of
  // 0.2 and a rest of about 0.135.
  const double steps = std::trunc(total / d);
  const double rest = total - steps * d;
  double phi = 0;
  auto helixStep = [&](double step) {
    phi += step;
    add(onCircle(r, phi, zTop - phi / TwoPi * p.Pitch), true);
  };
  for (double i = 0; i < steps; ++i) {
    helixStep(d);
  }
  if (rest > 0) {
    helixStep(rest);
  }
  const double zBottom = at.z();

  const double F = p.bSchlicht / p.Z;
  // Along the spiral between helix and wall: the radius moves from `from`
  // by `sign` x bSchlicht over the angle F, starting at phi.
  auto spiral = [&](double from, double sign) {
    double s = 0;
    // Stops short of F so that the caller can add the end point with its exact radius; advancing
    // phi is left to the caller too.
    while (s + d < F) {
      s += d;
      add(onCircle(from + sign * p.bSchlicht * s / F, phi + s, zBottom), true);
    }
    return s;
  };
  if (p.bSchlicht > 0) {
    const double s = spiral(r, 1);
    phi += F;
    if (F - s > 0) {
      add(onCircle(b, phi, zBottom), true);
    }
  }
  const double end = phi + TwoPi;
  // The last step may carry phi past end by less than d; the circle then overlaps itself, and the
  // way back starts from the angle really reached.
  while (phi < end) {
    phi += d;
    add(onCircle(b, phi, zBottom), true);
  }
  if (p.bSchlicht > 0) {
    const double s = spiral(b, -1);
    if (F - s > 0) {
      add(onCircle(r, phi + F, zBottom), true);
    }
  } else if (p.dHole / 2 < p.dTool) {
    // The helix and circle leave a core of radius b - dTool / 2. The test above holds when there
    // is none, as for a 5 mm hole and a 3 mm tool (1 - 1.5), so the way to the centre is already
    // cut.
    add(core::TCVector(PStart.x(), PStart.y(), zBottom, PStart.a()), false);
  }
  core::TCVector top = at;
  top.SetItem(2, zTop);
  add(top, false);
  // Written only now, since onCircle reads the bore centre through the PStart reference.
  PStart = top;

  if (OldFeed != p.Feed) {
    path.push_back(std::make_unique<core::TCncF>(
        CurrentN, ALine, platform::tr("Set G01-feed to F") + core::RToS(OldFeed, 4, 0), OldFeed));
  }
  return 0;
}

}  // namespace nelvo::interp
