// The clearing patterns of one G87 level: rings of a circle, loops of a
// slot, rings and rectangles of a rounded rectangle, or a spiral.
#include "interpreter/RoundPocket.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/CncWords.h"
#include "platform/FormatFloat.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;

namespace {

// Lengths that differ by no more than this count as equal, so rounding in the sizes does not
// change the choice of pattern.
constexpr double eps = 0.0001;

std::string HalfFeedHint(int32_t value) {
  return "set feed" + platform::FormatFloat("#000.000", value);
}

}  // namespace

TMRdPocket::TMRdPocket(core::TMessageLogger* aLog) : TMRectangle(aLog) {}

// Contour must be the list that b writes to, since the two feed words have to enclose the move. A
// feed of 300 gives 150, the line, then 300 again.
void TMRdPocket::HalfFeedStep(TContourBuilder& b, double x, double y,
                              TCncObjectList& Contour) const {
  const auto half = static_cast<int32_t>(platform::roundEven(mFeed * 0.5));
  Contour.push_back(std::make_unique<core::TCncF>(mN, mPl, HalfFeedHint(half), half));
  b.LineTo(x, y);
  Contour.push_back(std::make_unique<core::TCncF>(mN, mPl, HalfFeedHint(mFeed), mFeed));
}

// The sizes are those of the wall to be reached; the tool radius is taken off in here, unlike in
// the base overload, which draws its sizes as given. The overlap comes from mOverlap, not from the
// argument. A refusal shows in an empty Contour, not in the result, which is -1 throughout.
int32_t TMRdPocket::GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                  double /*aOverlap*/, TCncObjectList* Contour, TCVector& PEnd) {
  if (Contour == nullptr) {
    return -1;
  }
  const double d = md;
  const double O = mOverlap;
  const double s = d - O;
  const double R = aR;
  TContourBuilder b(aN, aPl, *Contour);
  auto finish = [&]() { PEnd = TCVector(b.x(), b.y(), 0, 0); };
  if (std::fabs(aL - aB) <= eps && aL / 2 - R <= eps) {
    // Two half circles, so that neither arc has coinciding start and end points. The builder has
    // to stand at (-r, 0) beforehand.
    auto circle = [&](double r) {
      b.ArcTo(r, 0, 0, 0);
      b.ArcTo(-r, 0, 0, 0);
    };
    // One ring is enough here: its inner edge passes the centre by d - R, which is at least the
    // overlap. With d 10, O 1 and R 8 the tool centre runs at radius 3.
    if (s >= R) {
      b.MoveTo(d / 2 - R, 0);
      circle(R - d / 2);
      finish();
      return -1;
    }
    if (s <= eps) {
      Warn(123, platform::tr("Overlap parameter exceeds radius of mill"));
      return -1;
    }
    if (R <= d / 2) {
      Warn(123, platform::tr("Mill diameter exceeds diameter of pocket"));
      return -1;
    }
    // With R 30, d 10 and O 1 the step s is 9 and count is 3. The rings run at 4.5, 13.5 and 22.5,
    // the last one cutting out to 27.5; the rest of 2.5 calls for a further ring at 25, which
    // touches the wall.
    const double count = std::trunc((R - O / 2) / s);
    if (!WithinCap(count * 6 + 6)) {
      return -1;
    }
    // Converted only after the cap test, which has refused a count that is infinite or too large.
    const auto n = static_cast<int64_t>(count);
    const double rest = (R - O / 2) - count * s;
    auto r = [&](int64_t i) { return s / 2 + static_cast<double>(i) * s; };
    for (int64_t i = 0; i < n; ++i) {
      if (i == 0) {
        b.MoveTo(-r(0), 0);
      } else {
        HalfFeedStep(b, -r(i), 0, *Contour);
      }
      circle(r(i));
    }
    if (rest > 0) {
      HalfFeedStep(b, d / 2 - R, 0, *Contour);
      circle(R - d / 2);
    }
    finish();
    return -1;
  }
  // A slot, whose shorter side is twice the radius. A is half the distance between the end
  // centres: aL 20, aB 60 and R 10 give A 20. The slot is drawn along X and mDeltaq turns it when
  // the long side is Y.
  if (aB - 2 * R < eps || aL - 2 * R < eps) {
    double A = (aL - 2 * R) / 2;
    if (aB - 2 * R > eps) {
      A = (aB - 2 * R) / 2;
      mDeltaq = -90;
    }
    if (s <= eps) {
      Warn(123, platform::tr("Overlap parameter exceeds radius of mill"));
      return -1;
    }
    // Starts and ends at (-A, w), so the step to the next loop is a short move straight up.
    auto loop = [&](double w) {
      b.ArcTo(-A, -w, -A, 0);
      b.LineTo(A, -w);
      b.ArcTo(A, w, A, 0);
      b.LineTo(-A, w);
    };
    if (s >= R) {
      b.MoveTo(-A, R - d / 2);
      loop(R - d / 2);
      finish();
      return -1;
    }
    const double count = std::trunc((R - O / 2) / s);
    if (!WithinCap(count * 7 + 7)) {
      return -1;
    }
    const auto n = static_cast<int64_t>(count);
    const double rest = (R - O / 2) - count * s;
    auto w = [&](int64_t i) { return s / 2 + static_cast<double>(i) * s; };
    for (int64_t i = 0; i < n; ++i) {
      if (i == 0) {
        b.MoveTo(-A, w(0));
      } else {
        HalfFeedStep(b, -A, w(i), *Contour);
      }
      loop(w(i));
    }
    if (rest > 0) {
      // Without a full loop before it, the wall loop is the start of the pattern and must not be
      // reached by a cutting move.
      if (n > 0) {
        b.LineTo(-A, R - d / 2);
      } else {
        b.MoveTo(-A, R - d / 2);
      }
      loop(R - d / 2);
    }
    finish();
    return -1;
  }
  // Rounded rectangle, built with its long side along X.
  double L = aL;
  double B = aB;
  if (B > L) {
    std::swap(L, B);
    mDeltaq = -90;
  }
  if (s <= eps) {
    Warn(123, platform::tr("Overlap parameter exceeds radius of mill"));
    return -1;
  }
  double hx = L / 2 - d / 2;
  double hy = B / 2 - d / 2;
  // The tool is at least as round as the corners, so the rings with arcs are left out and the
  // rectangles start at the wall.
  if (R <= d / 2) {
    b.MoveTo(-hx, hy);
  } else {
    const double rings = std::trunc((R - d / 2) / s);
    if (!WithinCap(rings * 9 + 9 + 2 * B / s * 5)) {
      return -1;
    }
    const auto u = static_cast<int64_t>(rings);
    const double f = L / 2 - R;
    // Half height of ring j. It shrinks by the same s as the corner radius, so gj - r stays at B /
    // 2 - R and the rings share their corner centres.
    auto g = [&](int64_t j) { return B / 2 - d / 2 - static_cast<double>(j) * s; };
    double r = 0;
    for (int64_t j = 0; j <= u; ++j) {
      const double gj = g(j);
      r = R - d / 2 - static_cast<double>(j) * s;
      if (j == 0) {
        b.MoveTo(-f, gj);
      } else {
        b.LineTo(-f, gj);
      }
      b.LineTo(f, gj);
      b.ArcTo(f + r, gj - r, f, gj - r, true);
      b.LineTo(f + r, r - gj);
      b.ArcTo(f, -gj, f, r - gj, true);
      b.LineTo(-f, -gj);
      b.ArcTo(-f - r, r - gj, -f, r - gj, true);
      b.LineTo(-f - r, gj - r);
      b.ArcTo(-f, gj, -f, gj - r, true);
    }
    // Puts the corner of the first rectangle one step s inside the innermost ring, measured along
    // the diagonal. With r 6 and s 9, q is about 2.12. In a narrow pocket the half sizes stop at
    // 0.
    const double q = std::cos(std::numbers::pi / 4) * (s - r);
    hx = std::max(0.0, f - q);
    hy = std::max(0.0, B / 2 - R - q);
    b.LineTo(-hx, hy);
  }
  if (hy > 0) {
    // Never more rectangles than the half-height holds, whatever the overlap.
    const double count = std::min(std::trunc(2 * hy / (2 * O + d)), std::trunc(2 * hy / s)) + 1;
    if (!WithinCap(count * 5 + 2)) {
      // The rings are already in the list; it is emptied so that the caller sees a refusal and not
      // half a pattern.
      Contour->clear();
      return -1;
    }
    const auto K = static_cast<int64_t>(count);
    const double rest = hy + s / 2 - count * s;
    for (int64_t k = 0; k < K; ++k) {
      b.LineTo(hx, hy);
      b.LineTo(hx, -hy);
      b.LineTo(-hx, -hy);
      b.LineTo(-hx, hy);
      if (k < K - 1) {
        hx -= s;
        hy -= s;
        b.LineTo(-hx, hy);
      }
    }
    if (rest > 0 && hx - s >= 0) {
      b.LineTo(-(hx - s), 0);
      b.LineTo(hx - s, 0);
    }
  } else {
    b.LineTo(-hx, 0);
    b.LineTo(hx, 0);
  }
  finish();
  // The pattern was built from the wall inwards. Reversed, it cuts from the middle outwards, and
  // its clockwise arcs become counterclockwise. This works because no feed words were put in here,
  // as their order would be reversed too.
  SwapPath(*Contour);
  return -1;
}

// The end point gives only the final radius; the final angle follows from the number of turns.
// From radius 0 to 20 with ds 8 and dPhi of one degree there are 2.5 turns in 900 chords. The step
// angle is refitted to the rounded count so that the last chord ends on the end radius. The count
// must come out as at least 1.
int32_t CreateSpiralPocket(int32_t aN, int32_t aPl, double xStart, double yStart, double xEnd,
                           double yEnd, double dPhi, double ds, uint8_t RoughMode,
                           TCncObjectList& PathList, TCVector& PEnd) {
  const double rStart = std::hypot(xStart, yStart);
  const double rEnd = std::hypot(xEnd, yEnd);
  // The test keeps a start at the centre from dividing 0 by 0.
  double angle = yStart != 0 ? std::atan(yStart / xStart) : 0;
  const double total = (rEnd - rStart) / ds * 2 * std::numbers::pi;
  const double n = platform::roundEven(total / dPhi);
  const double dphi = total / n;
  const double dr = ds * dphi / (2 * std::numbers::pi);
  TContourBuilder b(aN, aPl, PathList);
  b.MoveTo(xStart, yStart);
  double r = rStart;
  for (int64_t i = 0; i < static_cast<int64_t>(n); ++i) {
    angle += dphi;
    r += dr;
    b.LineTo(r * std::cos(angle), r * std::sin(angle));
  }
  // The radius still grows during the last turn, so the circle evens out the edge at the end
  // radius.
  if (RoughMode == cROUGH_SPIRAL_STD) {
    const double px = b.x();
    const double py = b.y();
    b.ArcTo(-px, -py, 0, 0);
    b.ArcTo(px, py, 0, 0);
  }
  PEnd = TCVector(b.x(), b.y(), 0, 0);
  return 0;
}

}  // namespace nelvo::interp
