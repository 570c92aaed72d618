/*
 * Draws contours as lists of motion objects, runs a compensation builder on them and measures the
 * result with plain geometry of its own. Each drawing call starts at the current point that Append
 * moves on, which keeps a sketch unbroken. For the check, elements are reduced to x/y: Samples
 * walks along a path element, DistanceToMoves finds how far each point is from the contour, and
 * CheckOffsetPath ties the two together. Words such as F have no end points, so walks over a list
 * filter with IsMove or test for null before reading them.
 */
#include "ContourProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/ClosedContourProcessing.h"

namespace nelvo::interp::probe {

namespace {

using core::TCVector;

constexpr double kTwoPi = 2 * std::numbers::pi;
// Steps per arc whatever its sweep, so a full circle is sampled every 5.625 degrees.
constexpr int kArcSamples = 64;

struct Pt {
  double x, y;
};

// Drops z, so all that is measured through Pt lies in the plane and a plunge has length zero.
Pt At(const TCVector& v) {
  return {v.x(), v.y()};
}

double Dist(Pt a, Pt b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Gives both arc classes as TCncExG02, or null for anything else. Each exact cast accepts one
// class alone, hence the two attempts. The returned type says nothing about direction; callers
// that need it ask IsExactly about the object.
const core::TCncExG02* AsArc(const TCncBase& El) {
  if (const auto* cw = core::ExactCast<core::TCncExG02>(&El)) {
    return cw;
  }
  return core::ExactCast<core::TCncExG03>(&El);
}

// True for elements that have both end points. Callers test this before they read mP1 or mP2,
// which are null on a word.
bool IsMove(const TCncBase& El) {
  return core::IsExactly<core::TCncExG01>(&El) || core::IsExactly<core::TCncExG00>(&El) ||
         AsArc(El) != nullptr;
}

// An arc in plain numbers: centre, radius, start angle and signed sweep.
struct ArcGeometry {
  Pt m;
  double radius, start, sweep;
};

// The sweep is measured in the running direction and wrapped into one turn, then given its sign.
// Clockwise from (10, 0) to (-10, 0) about the origin, a is 0 and b is pi: a - b = -pi wraps to pi
// and is returned as -pi.
ArcGeometry Geometry(const core::TCncExG02& arc) {
  const Pt m = At(*arc.mM), p1 = At(*arc.mP1), p2 = At(*arc.mP2);
  const double a = std::atan2(p1.y - m.y, p1.x - m.x);
  const double b = std::atan2(p2.y - m.y, p2.x - m.x);
  const bool clockwise = core::IsExactly<core::TCncExG02>(&arc);
  double sweep = std::fmod(clockwise ? a - b : b - a, kTwoPi);
  // std::fmod keeps the sign of its first argument, so a negative remainder needs one turn added.
  if (sweep < 0) {
    sweep += kTwoPi;
  }
  if (sweep < 1e-12) {
    sweep = kTwoPi;  // ends on one ray: the full circle, as the machine runs it
  }
  // The radius comes from the start point alone; CheckOffsetPath compares it with the one at the
  // end.
  return {m, Dist(m, p1), a, clockwise ? -sweep : sweep};
}

// N steps give N + 1 points, both ends included: a line from (0, 0) to (40, 0) yields nine points
// 5 apart. A plunge yields the same point nine times. El must be a move, since its end points are
// read unchecked.
std::vector<Pt> Samples(const TCncBase& El, int arcSamples = kArcSamples, int lineSamples = 8) {
  const core::TCncExG02* arc = AsArc(El);
  if (arc == nullptr) {
    const Pt a = At(*El.mP1), b = At(*El.mP2);
    std::vector<Pt> points;
    for (int i = 0; i <= lineSamples; ++i) {
      points.push_back({a.x + (b.x - a.x) * i / lineSamples, a.y + (b.y - a.y) * i / lineSamples});
    }
    return points;
  }
  const ArcGeometry g = Geometry(*arc);
  std::vector<Pt> points;
  for (int i = 0; i <= arcSamples; ++i) {
    const double angle = g.start + g.sweep * i / arcSamples;
    points.push_back({g.m.x + g.radius * std::cos(angle), g.m.y + g.radius * std::sin(angle)});
  }
  return points;
}

double DistanceToElement(const TCncBase& El, Pt p) {
  const core::TCncExG02* arc = AsArc(El);
  if (arc == nullptr) {
    const Pt a = At(*El.mP1), b = At(*El.mP2);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // The point is projected onto the line and held between its ends: for a line from (0, 0) to
    // (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A line of zero
    // length is treated as its start point, which avoids dividing by zero.
    const double t =
        l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return Dist(p, {a.x + t * dx, a.y + t * dy});
  }
  const ArcGeometry g = Geometry(*arc);
  const double angle = std::atan2(p.y - g.m.y, p.x - g.m.x);
  // The angle from the arc's start to the point, taken in the running direction. Within the sweep
  // the nearest point is on the same ray, otherwise it is one of the ends. For the
  // counter-clockwise half circle from (10, 0) to (-10, 0), p = (0, -12) is 270 degrees along,
  // beyond 180, so the distance is to an end, about 15.62.
  double along = std::fmod(g.sweep < 0 ? g.start - angle : angle - g.start, kTwoPi);
  if (along < 0) {
    along += kTwoPi;
  }
  if (along <= std::fabs(g.sweep) + 1e-12) {
    return std::fabs(Dist(p, g.m) - g.radius);
  }
  return std::min(Dist(p, At(*El.mP1)), Dist(p, At(*El.mP2)));
}

// Smallest distance to an element that travels in x/y. Pure z moves are left out, but an arc with
// equal ends is a full circle and stays in. With nothing to measure against the result is 1e300,
// which CheckOffsetPath then reports as a wrong distance.
double DistanceToMoves(const TCncObjectList& contour, Pt p) {
  double best = 1e300;
  for (const auto& El : contour) {
    if (IsMove(*El) &&
        (El->mP1->x() != El->mP2->x() || El->mP1->y() != El->mP2->y() || AsArc(*El) != nullptr)) {
      best = std::min(best, DistanceToElement(*El, p));
    }
  }
  return best;
}

std::string Where(size_t index, const TCncBase& El) {
  std::ostringstream text;
  text << "path element " << index << " (" << El.className() << " " << El.mP1->x() << ","
       << El.mP1->y() << " -> " << El.mP2->x() << "," << El.mP2->y() << ")";
  return text.str();
}

}  // namespace

Move G01(double x1, double y1, double x2, double y2) {
  return {core::TCncKind::ExG01, x1, y1, x2, y2};
}
Move G02(double x1, double y1, double x2, double y2, double cx, double cy) {
  return {core::TCncKind::ExG02, x1, y1, x2, y2, cx, cy};
}
Move G03(double x1, double y1, double x2, double y2, double cx, double cy) {
  return {core::TCncKind::ExG03, x1, y1, x2, y2, cx, cy};
}

void ExpectPath(const TCncObjectList& path, const std::vector<Move>& expected) {
  constexpr double kEps = 1e-9;
  // On a length mismatch this returns from ExpectPath only, and the calling test goes on, so a
  // caller that indexes the path must check its size itself.
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const TCncBase& El = *path[i];
    const Move& m = expected[i];
    SCOPED_TRACE(testing::Message() << "path element " << i);
    EXPECT_EQ(El.kind(), m.kind);
    // The element itself is tested, not the expected kind, because a mismatch of kinds above does
    // not stop the loop.
    if (El.mP1 == nullptr || El.mP2 == nullptr) {
      continue;  // a word
    }
    EXPECT_NEAR(El.mP1->x(), m.x1, kEps);
    EXPECT_NEAR(El.mP1->y(), m.y1, kEps);
    EXPECT_NEAR(El.mP2->x(), m.x2, kEps);
    EXPECT_NEAR(El.mP2->y(), m.y2, kEps);
    if (const core::TCncExG02* arc = AsArc(El)) {
      EXPECT_NEAR(arc->mM->x(), m.cx, kEps);
      EXPECT_NEAR(arc->mM->y(), m.cy, kEps);
    }
  }
}

TContourSketch::TContourSketch(double x, double y, double z) : mX(x), mY(y), mZ(z) {}

// The list owns its objects, so each is cloned. Block number and line are assigned again, so the
// copy's numbering does not depend on what clone() carries over.
TContourSketch::TContourSketch(const TContourSketch& other)
    : mX(other.mX), mY(other.mY), mZ(other.mZ) {
  for (const auto& El : other.mList) {
    auto copy = El->clone();
    copy->mN = El->mN;
    copy->mPL = El->mPL;
    mList.push_back(std::move(copy));
  }
}

// The temporary copy is an rvalue, so the assignment inside picks the defaulted move and does not
// call itself again. If cloning throws, this sketch is still unchanged.
TContourSketch& TContourSketch::operator=(const TContourSketch& other) {
  if (this != &other) {
    *this = TContourSketch(other);
  }
  return *this;
}

void TContourSketch::Append(std::unique_ptr<TCncBase> El) {
  const int32_t i = static_cast<int32_t>(mList.size());
  El->mN = 100 + 10 * i;
  El->mPL = i;
  mX = El->mP2 ? El->mP2->x() : mX;
  mY = El->mP2 ? El->mP2->y() : mY;
  mZ = El->mP2 ? El->mP2->z() : mZ;
  mList.push_back(std::move(El));
}

TContourSketch& TContourSketch::Line(double x, double y) {
  Append(std::make_unique<core::TCncExG01>(0, 0, TCVector(mX, mY, mZ), TCVector(x, y, mZ)));
  return *this;
}

TContourSketch& TContourSketch::LineZ(double z) {
  Append(std::make_unique<core::TCncExG01>(0, 0, TCVector(mX, mY, mZ), TCVector(mX, mY, z)));
  return *this;
}

TContourSketch& TContourSketch::Rapid(double x, double y) {
  Append(std::make_unique<core::TCncExG00>(0, 0, TCVector(mX, mY, mZ), TCVector(x, y, mZ)));
  return *this;
}

TContourSketch& TContourSketch::RapidZ(double z) {
  Append(std::make_unique<core::TCncExG00>(0, 0, TCVector(mX, mY, mZ), TCVector(mX, mY, z)));
  return *this;
}

// The centre is given in absolute coordinates, not relative to the start. An end equal to the
// current point makes a full circle.
TContourSketch& TContourSketch::Cw(double x, double y, double cx, double cy) {
  Append(std::make_unique<core::TCncExG02>(0, 0, TCVector(mX, mY, mZ), TCVector(x, y, mZ),
                                           TCVector(cx, cy, mZ)));
  return *this;
}

TContourSketch& TContourSketch::Ccw(double x, double y, double cx, double cy) {
  Append(std::make_unique<core::TCncExG03>(0, 0, TCVector(mX, mY, mZ), TCVector(x, y, mZ),
                                           TCVector(cx, cy, mZ)));
  return *this;
}

// Numbers the word itself instead of going through Append, by the same rule, and leaves the
// current point where it is, so the next move joins the one before the word.
TContourSketch& TContourSketch::Feed(int32_t f) {
  const int32_t i = static_cast<int32_t>(mList.size());
  mList.push_back(std::make_unique<core::TCncF>(100 + 10 * i, i, "F", f));
  return *this;
}

// Starts at the last move's end and draws each element back to its own start, last one first. An
// arc keeps its centre but swaps direction, or it would run round the other part of the circle.
// Elements are numbered afresh. The sketch must hold at least one move, since the last one is read
// unchecked.
TContourSketch TContourSketch::Reversed() const {
  std::vector<const TCncBase*> moves;
  for (const auto& El : mList) {
    if (IsMove(*El)) {
      moves.push_back(El.get());
    }
  }
  const TCncBase& last = *moves.back();
  TContourSketch reversed(last.mP2->x(), last.mP2->y(), last.mP2->z());
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    const TCncBase& El = **it;
    const double x = El.mP1->x(), y = El.mP1->y();
    if (const auto* arc = AsArc(El)) {
      if (core::IsExactly<core::TCncExG02>(&El)) {
        reversed.Ccw(x, y, arc->mM->x(), arc->mM->y());
      } else {
        reversed.Cw(x, y, arc->mM->x(), arc->mM->y());
      }
    } else {
      reversed.Line(x, y);
    }
  }
  return reversed;
}

// Works on a deep copy, so the points can be turned in place without touching this sketch. Arc
// centres turn along with the ends, which keeps every radius.
TContourSketch TContourSketch::Rotated(double degrees) const {
  const double c = std::cos(degrees * std::numbers::pi / 180);
  const double s = std::sin(degrees * std::numbers::pi / 180);
  TContourSketch rotated(*this);
  for (auto& El : rotated.mList) {
    std::vector<TCVector*> points = {El->mP1.get(), El->mP2.get()};
    if (auto* arc = core::ExactCast<core::TCncExG02>(El.get())) {
      points.push_back(arc->mM.get());
    } else if (auto* ccw = core::ExactCast<core::TCncExG03>(El.get())) {
      points.push_back(ccw->mM.get());
    }
    for (TCVector* p : points) {
      if (p != nullptr) {
        // Both old values are read first, because the new y still needs the old x. At 90 degrees
        // (40, 0) goes to (0, 40).
        const double x = p->x(), y = p->y();
        p->x() = c * x - s * y;
        p->y() = s * x + c * y;
      }
    }
  }
  return rotated;
}

bool TContourSketch::Closed() const {
  const TCncBase* first = nullptr;
  const TCncBase* last = nullptr;
  // As a contour node sees it: a rapid may open the contour but not end it.
  for (const auto& El : mList) {
    if (IsMove(*El)) {
      first = first ? first : El.get();
      last = core::IsExactly<core::TCncExG00>(El.get()) ? last : El.get();
    }
  }
  // Requiring two different moves keeps a lone full circle from counting as closed. The tolerance
  // applies to each axis by itself, so ends 0.009 apart in both x and y still meet.
  return first != nullptr && first != last && std::fabs(first->mP1->x() - last->mP2->x()) <= 0.01 &&
         std::fabs(first->mP1->y() - last->mP2->y()) <= 0.01;
}

// The four vector arguments share one throwaway object whose value is not looked at. Exceptions
// from the builder pass through to the caller.
void RunOffset(const TContourSketch& sketch, uint8_t mode, double r, TOffsetRun& run) {
  TCVector dummy;
  if (sketch.Closed()) {
    TClosedContourProcessing builder(run.path, &run.log);
    builder.CalcClosedPathForNelvoDesk(sketch.List(), run.path, r, mode, dummy, dummy, dummy,
                                       dummy);
  } else {
    TOpenContourProcessing builder(run.path, &run.log);
    builder.CalcOpenPathForNelvoDesk(sketch.List(), run.path, r, mode, dummy, dummy, dummy, dummy);
  }
}

// Stops at the first failure. The distance has no sign, so a path on the wrong side of the contour
// is not noticed here; ContourOffsetPropertyTest settles that for closed contours by comparing
// areas.
std::string CheckOffsetPath(const TContourSketch& sketch, const TCncObjectList& path, double r) {
  const TCncBase* previous = nullptr;
  const TCncBase* first = nullptr;
  for (size_t i = 0; i < path.size(); ++i) {
    const TCncBase& El = *path[i];
    if (!IsMove(El)) {
      continue;
    }
    first = first ? first : &El;
    // Previous is the last move, not the last object, so a word between two moves does not count
    // as a break.
    if (previous != nullptr && Dist(At(*previous->mP2), At(*El.mP1)) > 1e-9) {
      return Where(i, El) + " does not start where the one before ended";
    }
    if (const auto* arc = AsArc(El)) {
      if (std::fabs(Dist(At(*arc->mM), At(*arc->mP1)) - Dist(At(*arc->mM), At(*arc->mP2))) >
          0.001) {
        return Where(i, El) + " has two radii";
      }
    }
    // Both directions fail: too near cuts into the contour, too far leaves material. Plunges and
    // lifts are held to r as well, at their single point.
    for (const Pt p : Samples(El)) {
      const double d = DistanceToMoves(sketch.List(), p);
      if (std::fabs(d - r) > 0.001) {
        std::ostringstream text;
        text << Where(i, El) << " passes " << p.x << "," << p.y << " at " << d
             << " from the contour";
        return text.str();
      }
    }
    previous = &El;
  }
  // Has to come before the closing test, which relies on first and previous being set.
  if (first == nullptr) {
    return "no moves in the path";
  }
  if (sketch.Closed() && Dist(At(*previous->mP2), At(*first->mP1)) > 1e-9) {
    return "the closed path does not end where it starts";
  }
  return "";
}

std::vector<TPlaneSample> SamplePoints(const TCncBase& El, double maxStepDegrees,
                                       double maxStepLength) {
  // Rounds up so that no step exceeds the limit: 90 degrees at most 20 apart takes 5 steps of 18.
  // At least one step is made, so an element of zero length still gives both ends.
  const auto steps = [](double span, double step) {
    return std::max(1, static_cast<int>(std::ceil(span / step)));
  };
  int arcSamples = 1;
  if (const core::TCncExG02* arc = AsArc(El)) {
    arcSamples = steps(std::fabs(Geometry(*arc).sweep) * 180 / std::numbers::pi, maxStepDegrees);
  }
  const int lineSamples = steps(Dist(At(*El.mP1), At(*El.mP2)), maxStepLength);
  std::vector<TPlaneSample> points;
  for (const Pt p : Samples(El, arcSamples, lineSamples)) {
    points.push_back({p.x, p.y});
  }
  return points;
}

double DistanceToContour(const TCncObjectList& contour, TPlaneSample p) {
  return DistanceToMoves(contour, {p.x, p.y});
}

// Sums the cross products of neighbouring sample points, which is twice the area: a
// counter-clockwise 10 x 10 square gives 200, so 100. Arcs count as 64 chords, so a full circle of
// radius 10 comes to about 313.65 instead of 314.16. No chord is added between the last end and
// the first start.
double SignedEnclosedArea(const TCncObjectList& moves) {
  double twice = 0;
  for (const auto& El : moves) {
    if (!IsMove(*El)) {
      continue;
    }
    const std::vector<Pt> points = Samples(*El);
    for (size_t i = 1; i < points.size(); ++i) {
      twice += points[i - 1].x * points[i].y - points[i].x * points[i - 1].y;
    }
  }
  return twice / 2;
}

double EnclosedArea(const TCncObjectList& moves) {
  return std::fabs(SignedEnclosedArea(moves));
}

// Rapids count as a last move here, unlike in Closed(). A path without moves gives 0, the same as
// a perfect closure, so callers have to check for an empty path separately.
double EndGap(const TCncObjectList& path) {
  const TCncBase* first = nullptr;
  const TCncBase* last = nullptr;
  for (const auto& El : path) {
    if (IsMove(*El)) {
      first = first ? first : El.get();
      last = El.get();
    }
  }
  return first ? Dist(At(*first->mP1), At(*last->mP2)) : 0;
}

// An empty log gives an empty string, so comparing with "" both tests for silence and prints the
// messages on failure.
std::string LogText(const core::TMessageLogger& log) {
  std::string text;
  for (int32_t i = 0; i < log.Count(); ++i) {
    text += log.GetItemText(i) + "\n";
  }
  return text;
}

}  // namespace nelvo::interp::probe
