/*
 * Measures the exact least XY distance between lines and arcs, and tells whether a path piece
 * comes nearer to a contour than a given length. PlanarPieceOf turns a graph element into a plain
 * piece with its box, and PieceDistance picks the measure for the pair of kinds. TContourClearance
 * builds its pieces once, sorted by left edge, so that ComesCloser measures only those within
 * reach. Arcs are all kept counter-clockwise, so the helpers handle one direction; z plays no
 * part.
 */
#include "modeller/cam/ContourClearance.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "modeller/cam/ContourOffsetPath.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"

namespace nelvo::modeller {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this a length or an angle is taken for none.
constexpr double kTiny = 1e-12;

// Only widens the box, so the box must hold a point already: from the zero defaults it would take
// in the origin.
void boxAround(TPlanarPiece& p, std::initializer_list<std::pair<double, double>> points) {
  for (const auto& [x, y] : points) {
    p.minX = std::min(p.minX, x);
    p.maxX = std::max(p.maxX, x);
    p.minY = std::min(p.minY, y);
    p.maxY = std::max(p.maxY, y);
  }
}

void makeLine(TPlanarPiece& p, double ax, double ay, double bx, double by) {
  p = TPlanarPiece{};
  p.ax = ax;
  p.ay = ay;
  p.bx = bx;
  p.by = by;
  p.minX = p.maxX = ax;
  p.minY = p.maxY = ay;
  boxAround(p, {{bx, by}});
}

// Whether the direction `angle` (radians) from the centre lies on the arc.
bool facesArc(const TPlanarPiece& arc, double angle) {
  if (arc.sweep >= kTwoPi - kTiny)
    return true;
  // fmod keeps the sign of its first argument, hence the added turn. For an arc from 3 pi/2 over
  // pi, angle 0 gives -3 pi/2, then pi/2, which lies on it.
  double t = std::fmod(angle - arc.start, kTwoPi);
  if (t < 0)
    t += kTwoPi;
  // The slack is at the far end only. A direction just before the start wraps to nearly a full
  // turn and counts as off; the distance measures make up for it by taking the ends into account
  // themselves.
  return t <= arc.sweep + kTiny;
}

bool onArc(const TPlanarPiece& arc, double x, double y) {
  return facesArc(arc, std::atan2(y - arc.cy, x - arc.cx));
}

void makeArc(TPlanarPiece& p, double cx, double cy, double R, double start, double sweep) {
  const double end = start + sweep;
  // Has to come first, since makeLine clears the whole piece; it also starts the box with the two
  // ends.
  makeLine(p, cx + R * std::cos(start), cy + R * std::sin(start), cx + R * std::cos(end),
           cy + R * std::sin(end));
  p.arc = true;
  p.cx = cx;
  p.cy = cy;
  p.R = R;
  p.start = start;
  p.sweep = sweep;
  // An arc reaches beyond the box of its ends only where it passes an axis direction. A half turn
  // from 0 with R 10 about the origin has both ends at y 0; the quarter at pi/2 lifts maxY to 10,
  // while the one at 3 pi/2 is off the arc.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * kTwoPi / 4;
    if (facesArc(p, angle))
      boxAround(p, {{cx + R * std::cos(angle), cy + R * std::sin(angle)}});
  }
}

double pointDistance(const TPlanarPiece& p, double x, double y) {
  if (!p.arc) {
    const double dx = p.bx - p.ax, dy = p.by - p.ay, l2 = dx * dx + dy * dy;
    // The clamp moves a foot beyond the line to the nearer end. l2 is a squared length, so a line
    // shorter than 1e-6 mm is measured as its first end.
    const double t =
        l2 > kTiny ? std::clamp(((x - p.ax) * dx + (y - p.ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - p.ax - t * dx, y - p.ay - t * dy);
  }
  const double d = std::hypot(x - p.cx, y - p.cy);
  // The centre has no direction to test, and each point of the arc is R away from it.
  if (d <= kTiny)
    return p.R;
  if (onArc(p, x, y))
    return std::fabs(d - p.R);
  return std::min(std::hypot(x - p.ax, y - p.ay), std::hypot(x - p.bx, y - p.by));
}

double endsDistance(const TPlanarPiece& a, const TPlanarPiece& b) {
  return std::min({pointDistance(b, a.ax, a.ay), pointDistance(b, a.bx, a.by),
                   pointDistance(a, b.ax, b.ay), pointDistance(a, b.bx, b.by)});
}

double cross(double ux, double uy, double vx, double vy) {
  return ux * vy - uy * vx;
}

// Two lines cross when the ends of each lie strictly on opposite sides of the other. (0,0)-(2,2)
// and (0,2)-(2,0) give -4, 4 and 4, -4, so 0. Lines that only touch or overlap give a zero
// product, but then an end lies on the other line and endsDistance finds it; for lines apart the
// least distance is at an end too.
double lineLine(const TPlanarPiece& s, const TPlanarPiece& t) {
  const double d1 = cross(t.bx - t.ax, t.by - t.ay, s.ax - t.ax, s.ay - t.ay);
  const double d2 = cross(t.bx - t.ax, t.by - t.ay, s.bx - t.ax, s.by - t.ay);
  const double d3 = cross(s.bx - s.ax, s.by - s.ay, t.ax - s.ax, t.ay - s.ay);
  const double d4 = cross(s.bx - s.ax, s.by - s.ay, t.bx - s.ax, t.by - s.ay);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return 0;
  return endsDistance(s, t);
}

double lineArc(const TPlanarPiece& s, const TPlanarPiece& arc) {
  double best = endsDistance(s, arc);
  const double dx = s.bx - s.ax, dy = s.by - s.ay, l2 = dx * dx + dy * dy;
  if (l2 <= kTiny)
    return best;
  // The line's foot from the centre faces the two points of the circle
  // across it.
  const double u = ((arc.cx - s.ax) * dx + (arc.cy - s.ay) * dy) / l2;
  // With the foot outside the line, the nearest point of the line is one of its ends, which
  // endsDistance has covered.
  if (u >= 0 && u <= 1) {
    const double fx = s.ax + u * dx, fy = s.ay + u * dy;
    double wx = fx - arc.cx, wy = fy - arc.cy;
    double w = std::hypot(wx, wy);
    // A line through the centre has its foot there, which gives no direction, so the line's
    // normal, of length sqrt(l2), takes its place.
    if (w <= kTiny) {
      wx = -dy;
      wy = dx;
      w = std::sqrt(l2);
    }
    for (const double side : {1.0, -1.0}) {
      const double qx = arc.cx + side * arc.R * wx / w, qy = arc.cy + side * arc.R * wy / w;
      if (onArc(arc, qx, qy))
        best = std::min(best, std::hypot(fx - qx, fy - qy));
    }
  }
  // Where the line crosses the circle on the arc, they meet.
  const double ex = s.ax - arc.cx, ey = s.ay - arc.cy;
  // Coefficients of l2 t² + B t + C = 0, with t running from 0 to 1 along the line. From (-10,0)
  // to (10,0) against R 5 about the origin, l2 is 400, B -400 and C 75, so t is 0.25 and 0.75: x
  // -5 and 5.
  const double B = 2 * (dx * ex + dy * ey), C = ex * ex + ey * ey - arc.R * arc.R;
  const double disc = B * B - 4 * l2 * C;
  if (disc >= 0) {
    for (const double root :
         {(-B - std::sqrt(disc)) / (2 * l2), (-B + std::sqrt(disc)) / (2 * l2)}) {
      if (root >= 0 && root <= 1 && onArc(arc, s.ax + root * dx, s.ay + root * dy))
        return 0;
    }
  }
  return best;
}

double arcArc(const TPlanarPiece& a, const TPlanarPiece& b) {
  double best = endsDistance(a, b);
  const double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
  if (d <= kTiny) {
    // One centre: the radii differ everywhere the two arcs share a direction.
    if (facesArc(a, b.start) || facesArc(b, a.start))
      best = std::min(best, std::fabs(a.R - b.R));
    return best;
  }
  // Points facing each other lie on the line of the centres.
  const double ux = dx / d, uy = dy / d;
  // Both sides of both circles are tried, as the nearest pair need not lie between the centres:
  // with one circle inside the other it lies on the same side of both.
  for (const double sa : {1.0, -1.0}) {
    const double px = a.cx + sa * a.R * ux, py = a.cy + sa * a.R * uy;
    if (!onArc(a, px, py))
      continue;
    for (const double sb : {1.0, -1.0}) {
      const double qx = b.cx + sb * b.R * ux, qy = b.cy + sb * b.R * uy;
      if (onArc(b, qx, qy))
        best = std::min(best, std::hypot(px - qx, py - qy));
    }
  }
  if (d <= a.R + b.R && d >= std::fabs(a.R - b.R)) {
    // `along` is the way from a's centre to the chord through the crossings, h half that chord.
    // Radii 5 and 5 with centres 6 apart give 3 and 4. The max keeps rounding on touching circles
    // from taking the root of a negative number.
    const double along = (a.R * a.R + d * d - b.R * b.R) / (2 * d);
    const double h = std::sqrt(std::max(0.0, a.R * a.R - along * along));
    for (const double side : {1.0, -1.0}) {
      const double x = a.cx + along * ux - side * h * uy, y = a.cy + along * uy + side * h * ux;
      if (onArc(a, x, y) && onArc(b, x, y))
        return 0;
    }
  }
  return best;
}

}  // namespace

bool PlanarPieceOf(const view::TGraphBase& element, TPlanarPiece& piece) {
  const auto& P1 = element.P1();
  const auto& P2 = element.P2();
  const int32_t id = element.ObjectID();
  if (id == view::ObjID_ExG01) {
    makeLine(piece, P1.x(), P1.y(), P2.x(), P2.y());
    return true;
  }
  if (id != view::ObjID_ExG02 && id != view::ObjID_ExG03)
    return false;
  const auto& M = static_cast<const view::TGBArc&>(element).M();
  const double cx = M.x(), cy = M.y();
  // The radius comes from P1 alone; the piece's other end is put on that circle at P2's angle.
  const double R = std::hypot(P1.x() - cx, P1.y() - cy);
  // Full turns as the offset calculation takes them; other ends that meet
  // are the point they stand on.
  const bool fullTurn = IsFullCircle(element);
  const bool endsMeet = std::fabs(double{P1.x()} - P2.x()) < kFullCircleTolerance &&
                        std::fabs(double{P1.y()} - P2.y()) < kFullCircleTolerance;
  // Has to be settled before the sweep is worked out: equal angles give a sweep of 0, which the
  // loop below would raise to a full turn.
  if (endsMeet && !fullTurn) {
    makeLine(piece, P1.x(), P1.y(), P1.x(), P1.y());
    return true;
  }
  const double a1 = std::atan2(P1.y() - cy, P1.x() - cx);
  const double a2 = std::atan2(P2.y() - cy, P2.x() - cx);
  const bool clockwise = id == view::ObjID_ExG02;
  const double start = clockwise ? a2 : a1;
  double sweep = fullTurn ? kTwoPi : (clockwise ? a1 - a2 : a2 - a1);
  // atan2 jumps at 180 degrees: a counter-clockwise move from 170 to -170 gives -340, and one turn
  // more makes it the true 20.
  while (sweep <= 0)
    sweep += kTwoPi;
  makeArc(piece, cx, cy, R, start, std::min(sweep, kTwoPi));
  return true;
}

double PieceDistance(const TPlanarPiece& a, const TPlanarPiece& b) {
  if (!a.arc && !b.arc)
    return lineLine(a, b);
  if (!a.arc)
    return lineArc(a, b);
  // Distance is the same both ways, so the arguments may be swapped to put the line first.
  if (!b.arc)
    return lineArc(b, a);
  return arcArc(a, b);
}

TContourClearance::TContourClearance(const TElementPointers& contour) {
  for (const view::TGraphBase* element : contour) {
    TPlanarPiece piece;
    if (PlanarPieceOf(*element, piece)) {
      mPieces.push_back(piece);
      mWidest = std::max(mWidest, piece.maxX - piece.minX);
    }
  }
  // ComesCloser's binary search relies on this order.
  std::sort(mPieces.begin(), mPieces.end(),
            [](const TPlanarPiece& a, const TPlanarPiece& b) { return a.minX < b.minX; });
}

bool TContourClearance::ComesCloser(const TPlanarPiece& piece, double least) const {
  // Only pieces whose x range comes within `least` of the piece's can.
  const double from = piece.minX - least - mWidest;
  auto it = std::lower_bound(mPieces.begin(), mPieces.end(), from,
                             [](const TPlanarPiece& p, double x) { return p.minX < x; });
  for (; it != mPieces.end() && it->minX < piece.maxX + least; ++it) {
    if (it->maxX <= piece.minX - least || it->minY >= piece.maxY + least ||
        it->maxY <= piece.minY - least)
      continue;
    // Strictly less: a piece exactly `least` away does not count, and a `least` of 0 or below is
    // never met.
    if (PieceDistance(piece, *it) < least)
      return true;
  }
  return false;
}

}  // namespace nelvo::modeller
