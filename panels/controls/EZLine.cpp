/*
 * Draws smooth-edged segments into an image, giving each pixel a coverage from its distance to the
 * segment's centre line. Shapes are broken into points, Path and LineCut work out how neighbouring
 * segments are cut at their joints, and DrawSegment scans the pixels. For each pixel DistanceLine
 * must run first: it leaves Sdis in EZAV to steer the scan and Rdis for the dash pattern in
 * SetPix. The dash distance returned by one segment is the start of the next, so patterns run on
 * round corners. With AntiAlias off the shapes go to the plain canvas instead.
 */
#include "panels/controls/EZLine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/Rounding.h"
#include "view/SystemColors.h"

namespace nelvo::panels {

namespace ezline {

int TruncC(double x) {
  // Rounding x - 0.499999999999999 to even, as the offset means it in
  // extended precision, is flooring x + 1e-15: whole values stay whole
  // (255 stays 255, which plain double subtraction would turn into 254).
  const double v = std::floor(x + 1e-15);
  // Written as a negated test so that NaN enters too and becomes 0; the cast below then sees only
  // values an int can hold.
  if (!(v > INT_MIN))
    return v != v ? 0 : INT_MIN;
  return v >= INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Takes twice the distance from the centre line, and the line width plus 2. For a line of width 2,
// w is 4: a pixel 0.5 away has t = 3 and gets 255, one 1 away has t = 2 and gets sin(1)^2 * 255,
// cut to 180, and one 2 away gets 0.
int GetB(double d, double w) {
  const double t = w - d;
  if (t >= 3)
    return 255;
  if (t < 0)
    return 0;
  const double s = std::sin(t / 2);
  return TruncC(s * s * 255);
}

// Gives the pen's strength, 0 to 1, at dash distance d. The patterns are measured in pixels and do
// not grow with the line width; the sine slopes, clamped to the range, give the dashes soft ends.
double Interrupt(double d, view::TPenStyle style) {
  using view::TPenStyle;
  switch (style) {
    case TPenStyle::psSolid:
    case TPenStyle::psInsideFrame:
      return 1;
    case TPenStyle::psDash:
      return std::clamp(std::fabs(3 * std::sin(d / 4)) - 0.5, 0.0, 1.0);
    case TPenStyle::psDot:
      return std::clamp(2 * std::sin(d), 0.0, 1.0);
    case TPenStyle::psDashDot: {
      // The dash fills the positive half of sin(d / 3), from 0 to about 9.4. In the other half
      // sin(d) is positive once, from about 12.6 to 15.7, which makes the single dot before the
      // pattern repeats at about 18.8.
      double b = std::min(3 * std::sin(d / 3), 1.0);
      if (b <= 0)
        b = std::sin(d);
      return std::max(b, 0.0);
    }
    case TPenStyle::psDashDotDot: {
      // Same scheme with a gap from about 12.6 to 25.1, long enough for two humps of sin(d - 2).
      // The shift by 2 sets the dots at about 14.6 to 17.7 and 20.8 to 24, clear of the dash.
      double b = std::min(3 * std::sin(d / 4), 1.0);
      if (b <= 0)
        b = std::sin(d - 2);
      return std::max(b, 0.0);
    }
    default:
      return 0;  // clear, user and alternate styles draw nothing
  }
}

// Works out in f what the mode gives at full coverage, then mixes f with the background b by the
// coverage c. All inputs must lie in 0 to 255.
int ColPenMode(int b, int p, int c, TEZPenMode mode) {
  int f;
  switch (mode) {
    case TEZPenMode::pmBlack:
      f = 0;
      break;
    case TEZPenMode::pmWhite:
      f = 255;
      break;
    case TEZPenMode::pmNot:
      f = 255 - b;
      break;
    case TEZPenMode::pmCopy:
      f = p;
      break;
    case TEZPenMode::pmNotCopy:
      f = 255 - p;
      break;
    case TEZPenMode::pmMergePenNot:
      f = p | (255 - b);
      break;
    case TEZPenMode::pmMaskPenNot:
      f = p & ~b & 255;
      break;
    case TEZPenMode::pmMergeNotPen:
      f = b | (255 - p);
      break;
    case TEZPenMode::pmMaskNotPen:
      // Equal to b & ~p: p = 12 over b = 10 gives 255 - (12 | 245) = 2.
      f = 255 - (p | (255 - b));
      break;
    case TEZPenMode::pmMerge:
      f = p | b;
      break;
    case TEZPenMode::pmNotMerge:
      f = 255 - (p | b);
      break;
    case TEZPenMode::pmMask:
      f = p & b;
      break;
    case TEZPenMode::pmNotMask:
      f = 255 - (p & b);
      break;
    case TEZPenMode::pmXor:
      f = p ^ b;
      break;
    case TEZPenMode::pmNotXor:
      f = 255 - (b ^ p);
      break;
    default:
      return b;  // pmNop and anything unknown
  }
  // Pen 200 over 100 at coverage 128 gives (25600 + 12700) >> 8 = 149. The shift divides by 256,
  // so even coverage 0 would lower 200 to 199; callers must skip such pixels, as SetPix does.
  return (c * f + b * (255 - c)) >> 8;
}

}  // namespace ezline

namespace {

using ezline::TruncC;
using view::TPoint;

// Stands for the slope of a vertical line; the code tests for it with >= before using a slope as a
// number.
constexpr double kLimDo = 1e30;
constexpr double kPi = std::numbers::pi;

// Two equal points also count as vertical, so there is no division by zero.
double LimDo(double x1, double y1, double x2, double y2) {
  return x2 == x1 ? kLimDo : (y2 - y1) / (x2 - x1);
}

// Zero counts as positive, so a level or upright direction still gets a definite sign.
int Sign(double v) {
  return v >= 0 ? 1 : -1;
}

// The slope of the cut between a segment of slope a and its neighbour of
// slope b: the bisector of the two directions.
double AvAn(double a, double b, int s1, int s2, int s3) {
  // atan knows a direction only up to a half turn, so s1, the neighbour's x direction, restores
  // the other half; for a vertical neighbour s2 decides between up and down. Whole turns added
  // here become half turns after the division by 2, and tan ignores those.
  double a1 = std::atan(b) + 2 * kPi;
  if (s1 == -1)
    a1 -= kPi;
  if (b >= kLimDo)
    a1 = s2 == -1 ? 3 * kPi / 2 : -3 * kPi / 2;
  double a2 = std::atan(a) + 2 * kPi;
  if (a >= kLimDo)
    a2 = s3 == -1 ? 3 * kPi / 2 : -3 * kPi / 2;
  // The result is the slope of the cut itself when DrawSegment keeps the end points in order or
  // the segment is vertical, and the slope square to it when it swaps them. A segment from (0,0)
  // to (10,0) followed by one down to (10,10) gives e = pi / 4 and slope 1; as that segment is
  // swapped, LineRespect reads it as the diagonal i + j = 10.
  double e = (a1 + a2) / 2;
  if (a > 0)
    e += kPi / 2;
  return std::tan(e);
}

// Which side of the cut line through p with slope an the pixel lies on,
// oriented so a start cut keeps what lies after the joint.
bool LineRespect(double i, double j, double px, double py, double an, bool sw, double an0) {
  // c is 0 on the cut and changes sign across it. The second form is for swapped segments, whose
  // an is square to the cut. Which sign means "after the joint" depends on how an compares with
  // the segment's own slope an0, and the flips below settle that.
  const double c = (!sw || an0 >= kLimDo) ? (j - py) - an * (i - px) : (py - j) * an - (i - px);
  bool r = c < 0;
  if (sw) {
    if (an0 != 0 && an0 < kLimDo && -1 / an0 < an)
      r = !r;
  } else if (an > 0) {
    if (an0 <= 0)
      r = !r;
    if (an < an0)
      r = !r;
  } else {
    if (an0 != 0 && an < an0)
      r = !r;
    if (an0 < 0)
      r = !r;
  }
  // A pixel right on the cut counts as before the joint: the segment ending there keeps it and the
  // one starting there drops it. Otherwise both would blend it, which would show with a partly
  // opaque pen or pmXor.
  if (std::fabs(c) < 0.001)
    return false;
  return r;
}

// Unlike std::clamp this is defined when lo is above hi, which happens when the image is smaller
// than the line's reach; a number then still ends up on one of the two bounds.
template <typename T>
T Limit(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Far-off or broken coordinates are kept within int rather than overflowing.
int RoundInt(double v) {
  const double r = platform::roundEven(v);
  // NaN fails this test as well and lands on the lower limit.
  if (!(r > -1e9))
    return -1000000000;
  return r < 1e9 ? static_cast<int>(r) : 1000000000;
}

}  // namespace

// One segment ready to draw. an0 is its own slope, an1 and an2 are the cuts at its start and end
// from AvAn, left 0 where that end is free. single marks fractional end points and changes how the
// scan bounds are rounded.
struct TEZLine::Segment {
  double x1, y1, x2, y2;  // as the caller gave them
  bool startFree, endFree;
  double an0, an1, an2;
  double s;  // dash distance before the segment
  bool single;
};

// Stores the settings unchecked. Limits apply while drawing: DrawSegment skips widths under 0.01,
// and SetPix clamps what the opacity yields.
void TEZLine::SetProp(view::TColor color, double lineWidth, double transparancy,
                      double startDistance, bool antiAlias, bool cutOff, view::TPenStyle penStyle,
                      TEZPenMode penMode) {
  LineColor = color;
  LineWidth = lineWidth;
  PenTransparency = transparancy;
  StartDistance = startDistance;
  AntiAlias = antiAlias;
  UseCutoff = cutOff;
  PenStyle = penStyle;
  PenMode = penMode;
}

// Returns the dash distance at the segment's end. It is worked out before the early returns, so a
// segment that is too thin or off the image still moves the pattern on for the next one.
double TEZLine::DrawSegment(const Segment& seg, TPixelImage& image) {
  const double result = seg.s + std::hypot(seg.x2 - seg.x1, seg.y2 - seg.y1);
  if (!AntiAlias || !(LineWidth >= 0.01) || image.Width() > 32768)
    return result;
  // Below width 1 the line fades instead of narrowing: 0.5 gives w = 0, and a pixel on the centre
  // line then gets coverage 180 instead of 255.
  const double w = LineWidth >= 1 ? LineWidth : 2 * LineWidth - 1;
  const int dif = RoundInt(w / 2 + 2);
  const int width = image.Width();
  const int height = image.Height();
  // Coverage ends w / 2 + 1 from the centre line, so with both ends beyond the same side by dif no
  // pixel can be touched.
  auto beyond = [&](double a, double b, int size) {
    return (a >= size + dif && b >= size + dif) || (a < -dif && b < -dif);
  };
  if (beyond(seg.x1, seg.x2, width) || beyond(seg.y1, seg.y2, height))
    return result;
  const TRGBTriple2 color = ToTriple(view::ResolveColor(LineColor));

  double ax = seg.x1, ay = seg.y1, bx = seg.x2, by = seg.y2;
  // After the swap the segment runs downwards, or from right to left when level, which the row
  // scan relies on. seg keeps the caller's order for the joints, and sw tells DistanceLine to
  // count dashes from the caller's first point.
  const bool sw = (ax >= bx && ay > by) || (bx >= ax && ay >= by);
  if (sw) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const bool startFree = seg.startFree || !UseCutoff;
  const bool endFree = seg.endFree || !UseCutoff;
  const double wc = w + 2;
  double d = wc / 2 + 1;
  if (!seg.single)
    d = std::trunc(d);

  EZAV.L = std::hypot(bx - ax, by - ay);
  EZAV.sqrL = EZAV.L * EZAV.L;
  EZAV.Yab = ay - by;
  EZAV.Yba = by - ay;
  EZAV.Xba = bx - ax;

  // Only the scan box is clamped, not the geometry. In an image 100 wide with d = 3 the ends are
  // held to 3 to 96, so widening by d again covers columns 0 to 99 at most.
  const double x1c = Limit(ax, d, width - d - 1), x2c = Limit(bx, d, width - d - 1);
  const double y1c = Limit(ay, d, height - d - 1), y2c = Limit(by, d, height - d - 1);
  // True when the segment runs down to the right. Columns are scanned the way the line moves from
  // row to row, so that later rows can start further along.
  const bool ltr = (bx - ax) * (by - ay) >= 0 && ay != by;
  // Integer segments scan whole bounds inclusively; single-precision ones
  // round each bound and exclude the end.
  auto from = [&](double v) { return seg.single ? RoundInt(v) : static_cast<int>(v); };
  auto to = [&](double v, int step) {
    return seg.single ? RoundInt(v + step) : static_cast<int>(v) + step;
  };
  const int rowFrom = from(y1c - d), rowTo = to(y2c + d, 1);
  int colStart = ltr ? from(x1c - d) : from(x1c + d);
  const int colEnd = ltr ? to(x2c + d, 1) : to(x2c - d, -1);
  const int step = ltr ? 1 : -1;

  for (int j = rowFrom; j < rowTo; ++j) {
    for (int i = colStart; i != colEnd; i += step) {
      // Needed for pixels off the image too, because the scan control below reads the Sdis it
      // sets.
      const double f = DistanceLine(i, j, ax, ay, bx, by, sw);
      // A pixel without coverage stays as it is whatever the joints say.
      const int b = image.Contains(i, j) ? ezline::GetB(2 * f, wc) : 0;
      if (b != 0) {
        const bool keep = (endFree || !LineRespect(i, j, seg.x2, seg.y2, seg.an2, sw, seg.an0)) &&
                          (startFree || LineRespect(i, j, seg.x1, seg.y1, seg.an1, sw, seg.an0));
        if (keep)
          SetPix(image.At(i, j), b, color, seg.s);
      }
      // Columns not yet at the line are skipped in the next row, and the row ends once the line is
      // passed. The margin of 1 keeps this exact: a pixel one column back and one row down is at
      // least 1 further from the line, so it has no coverage.
      if (ltr) {
        if (EZAV.Sdis < 1 - wc / 2)
          colStart = i;
        if (EZAV.Sdis > wc / 2)
          break;
      } else {
        if (EZAV.Sdis > wc / 2 - 1)
          colStart = i;
        if (EZAV.Sdis < -wc / 2)
          break;
      }
    }
  }
  return result;
}

// Projects the pixel onto the segment. From (0,0) to (10,0), pixel (4,3) has r = 0.4, Sdis = -3
// and distance 3; Rdis is 4, or 6 when the ends were swapped. Past an end the distance is taken to
// that end point, which rounds free ends, while Sdis still refers to the endless line.
double TEZLine::DistanceLine(double cx, double cy, double ax, double ay, double bx, double by,
                             bool sw) {
  const double l = EZAV.L;
  // A segment without length has no direction: every pixel is measured from the point, giving a
  // round dot, and Sdis = 0 never cuts the scan short.
  if (l == 0) {
    EZAV.Rdis = EZAV.Sdis = EZAV.Rreal = 0;
    return std::hypot(cx - ax, cy - ay);
  }
  const double r = ((cx - ax) * (bx - ax) + (cy - ay) * (by - ay)) / EZAV.sqrL;
  const double s = ((ay - cy) * (bx - ax) - (ax - cx) * (by - ay)) / EZAV.sqrL;
  EZAV.Rdis = sw ? l * (1 - r) : l * r;
  EZAV.Sdis = l * s;
  EZAV.Rreal = r;
  if (r > 1)
    return std::sqrt((cx - bx) * (cx - bx) + (cy - by) * (cy - by));
  if (r < 0)
    return std::sqrt((cx - ax) * (cx - ax) + (cy - ay) * (cy - ay));
  return std::fabs(l * s);
}

// Uses the Rdis that DistanceLine left for this very pixel. Dash strength, edge coverage and
// opacity multiply into one coverage, clamped because an opacity above 1 would leave the range
// ColPenMode needs.
void TEZLine::SetPix(TRGBTriple2& pixel, int b, const TRGBTriple2& color, double s) const {
  const double k = ezline::Interrupt(EZAV.Rdis + s, PenStyle);
  const int c = std::clamp(TruncC(k * b * PenTransparency), 0, 255);
  if (b == 0 || c == 0)
    return;
  pixel.B = static_cast<uint8_t>(ezline::ColPenMode(pixel.B, color.B, c, PenMode));
  pixel.G = static_cast<uint8_t>(ezline::ColPenMode(pixel.G, color.G, c, PenMode));
  pixel.R = static_cast<uint8_t>(ezline::ColPenMode(pixel.R, color.R, c, PenMode));
}

// Draws p1 to p2; p0 and p3 are the neighbouring points and serve only for the cut slopes, so they
// are ignored at a free end.
double TEZLine::LineCut(const TPoint& p0, const TPoint& p1, const TPoint& p2, const TPoint& p3,
                        bool startFree, bool endFree, TPixelImage& image, double s) {
  Segment seg{static_cast<double>(p1.x),
              static_cast<double>(p1.y),
              static_cast<double>(p2.x),
              static_cast<double>(p2.y),
              startFree,
              endFree,
              0,
              0,
              0,
              s,
              false};
  seg.an0 = LimDo(p1.x, p1.y, p2.x, p2.y);
  if (!startFree)
    seg.an1 = AvAn(seg.an0, LimDo(p0.x, p0.y, p1.x, p1.y), Sign(p1.x - p0.x), Sign(p1.y - p0.y),
                   Sign(p2.y - p1.y));
  if (!endFree)
    seg.an2 = AvAn(seg.an0, LimDo(p2.x, p2.y, p3.x, p3.y), Sign(p3.x - p2.x), Sign(p3.y - p2.y),
                   Sign(p2.y - p1.y));
  return DrawSegment(seg, image);
}

// Fewer than two points draw nothing and return s unchanged.
double TEZLine::Path(const std::vector<TPoint>& points, bool closed, double s, bool storeBack,
                     TPixelImage& image) {
  const size_t n = points.size();
  for (size_t k = 0; k + 1 < n; ++k) {
    const bool first = k == 0;
    const bool last = k + 2 == n;
    // A closed path's last point is taken to stand for its first, so the neighbours across the
    // seam are points[n - 2] and points[1]. At an open end the point is merely repeated.
    const TPoint& prev = !first ? points[k - 1] : (closed ? points[n - 2] : points[k]);
    const TPoint& next = !last ? points[k + 2] : (closed ? points[1] : points[k + 1]);
    s = LineCut(prev, points[k], points[k + 1], next, first && !closed, last && !closed, image, s);
    if (storeBack)
      StartDistance = s;
  }
  return s;
}

// Checked ahead of the AntiAlias setting, so a null or empty image also stops drawing on the plain
// canvas.
bool TEZLine::Usable(const TPixelImage* bitmap) const {
  return bitmap && !bitmap->Empty();
}

// The width loses its fraction, 2.7 becoming 2, and the opacity is not passed on.
void TEZLine::PreparePen(EZCanvas& canvas) const {
  canvas.SetPen(view::ResolveColor(LineColor), static_cast<int>(std::trunc(LineWidth)), PenStyle,
                PenMode);
}

double TEZLine::Line(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas) {
  if (!Usable(bitmap))
    return StartDistance;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->Line(x1, y1, x2, y2);
    }
    return StartDistance + std::hypot(x2 - x1, y2 - y1);
  }
  const Segment seg{static_cast<double>(x1),
                    static_cast<double>(y1),
                    static_cast<double>(x2),
                    static_cast<double>(y2),
                    true,
                    true,
                    LimDo(x1, y1, x2, y2),
                    0,
                    0,
                    StartDistance,
                    false};
  return DrawSegment(seg, *bitmap);
}

// Fractional ends let the edges shift by parts of a pixel. The plain canvas gets rounded ends, but
// the returned length comes from the exact ones.
double TEZLine::Line2(float x1, float y1, float x2, float y2, TPixelImage* bitmap,
                      EZCanvas* canvas) {
  if (!Usable(bitmap))
    return StartDistance;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->Line(RoundInt(x1), RoundInt(y1), RoundInt(x2), RoundInt(y2));
    }
    return StartDistance + std::hypot(double{x2} - x1, double{y2} - y1);
  }
  const Segment seg{x1, y1, x2, y2, true, true, LimDo(x1, y1, x2, y2), 0, 0, StartDistance, true};
  return DrawSegment(seg, *bitmap);
}

// Only smooth drawing moves StartDistance on; the plain canvas leaves it as it was.
double TEZLine::PolyLine(const std::vector<TPoint>& points, TPixelImage* bitmap, EZCanvas* canvas) {
  if (!Usable(bitmap))
    return StartDistance;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->PolyLine(points);
    }
    return StartDistance;
  }
  return Path(points, false, StartDistance, true, *bitmap);
}

double TEZLine::Bezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       TPixelImage* bitmap, EZCanvas* canvas) {
  if (!Usable(bitmap))
    return StartDistance;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->Bezier({{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
    }
    return StartDistance;
  }
  std::vector<TPoint> points;
  // Takes 31 samples of the cubic, rounded to whole pixels. Repeats are dropped because a segment
  // without length would pass for a vertical one and spoil the cuts beside it. If all samples fall
  // on one pixel, Path draws nothing.
  for (int i = 0; i <= 30; ++i) {
    const double t = i / 30.0, u = 1 - t;
    auto at = [&](int a, int b, int c, int e) {
      return RoundInt(u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * e);
    };
    const TPoint p{at(x1, x2, x3, x4), at(y1, y2, y3, y4)};
    if (points.empty() || points.back().x != p.x || points.back().y != p.y)
      points.push_back(p);
  }
  return Path(points, false, StartDistance, true, *bitmap);
}

void TEZLine::Ellips(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas) {
  if (!Usable(bitmap))
    return;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      // Mirrors (x2, y2) through the centre and adds 1 for the exclusive edges: centre 50 and x2 =
      // 60 give 40 to 61.
      canvas->Ellipse(x1 - (x2 - x1), y1 - (y2 - y1), x2 + 1, y2 + 1);
    }
    return;
  }
  const double rx = std::abs(x2 - x1), ry = std::abs(y2 - y1);
  const double r = std::max(rx, ry);
  const double c = r == 0 ? 1 : 2 * kPi * r;
  const double h = c / (15 * kPi);
  std::vector<TPoint> points;
  for (int k = 0; k * h <= c + h; ++k) {
    const double theta = k * h * 2 * kPi / c;
    points.push_back({RoundInt(x1 + rx * std::cos(theta)), RoundInt(y1 + ry * std::sin(theta))});
  }
  Path(points, true, 0, true, *bitmap);
}

void TEZLine::Recangle(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas) {
  if (!Usable(bitmap))
    return;
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->Rectangle(x1, y1, x2 + 1, y2 + 1);
    }
    return;
  }
  const TPoint tl{x1, y1}, tr{x2, y1}, br{x2, y2}, bl{x1, y2};
  // Each edge also gets the corner before and after it, so no end is free and every corner can be
  // mitred.
  double s = LineCut(bl, tl, tr, br, false, false, *bitmap, 0);
  s = LineCut(tl, tr, br, bl, false, false, *bitmap, s);
  s = LineCut(tr, br, bl, tl, false, false, *bitmap, s);
  LineCut(br, bl, tl, tr, false, false, *bitmap, s);
}

void TEZLine::SuperShape(int x0, int y0, double radius, double angle, double m, double n1,
                         double n2, double n3, double phi, double increment, TPixelImage* bitmap,
                         EZCanvas* canvas) {
  if (!Usable(bitmap) || n1 < 0.01 || n2 <= 0.01 || n3 <= 0.01 || !(increment > 0))
    return;
  const double a = angle * kPi / 180;
  std::vector<TPoint> points;
  // A bound on the samples keeps a tiny increment from hanging the caller.
  constexpr int kMaxSamples = 1000000;
  // The angles phi and increment are in radians, while angle is in degrees. At least two samples
  // are tried even if phi is below one increment, so there can be a segment to draw.
  for (int k = 0; k < kMaxSamples && (k <= 1 || k * increment <= phi); ++k) {
    const double f = k * increment;
    // With m = 0 the cosine term is 1 and the sine term 0, so r is the radius and the shape a
    // circle.
    const double r = radius / std::pow(std::pow(std::fabs(std::cos(m * f / 4)), n2) +
                                           std::pow(std::fabs(std::sin(m * f / 4)), n3),
                                       1 / n1);
    // Where both terms nearly vanish r can overflow; the sample is left out and its neighbours are
    // joined directly.
    if (!std::isfinite(r))
      continue;
    const TPoint p{x0 + RoundInt(r * std::cos(f + a)), y0 + RoundInt(r * std::sin(f + a))};
    if (points.empty() || points.back().x != p.x || points.back().y != p.y)
      points.push_back(p);
  }
  if (!AntiAlias) {
    if (canvas) {
      PreparePen(*canvas);
      canvas->PolyLine(points);
    }
    return;
  }
  // An open path, so its two ends are free and round even where the outline meets itself.
  Path(points, false, 0, false, *bitmap);
}

}  // namespace nelvo::panels
