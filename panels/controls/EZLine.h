#pragma once

#include <vector>

#include "panels/controls/EZCanvas.h"
#include "panels/controls/PixelImage.h"
#include "view/Colors.h"
#include "view/Pen.h"
#include "view/Point.h"

namespace nelvo::panels {

// Working values of the segment being drawn.
struct TEZAV {
  double Rdis = 0;   // along the segment from the caller's first point to the pixel's foot
  double Sdis = 0;   // signed distance of the pixel from the segment's line
  double Rreal = 0;  // projection parameter, 0 at the start, 1 at the end
  double L = 0;
  double sqrL = 0;
  double Yab = 0;
  double Yba = 0;
  double Xba = 0;
  double E = 0;
};

// Lines with sub-pixel smooth edges written straight into the rows of a
// 24-bit image: any width, dash patterns that run on across segments,
// mitred joints, the sixteen pen modes with partial coverage and an
// overall opacity.
//
// Coverage of a pixel at distance F from the centre line, W = w + 2:
//   t = W - 2F;  t >= 3: full;  t < 0: none;  else sin(t/2)^2 * 255
// so a line of width w is solid in its middle w - 1 pixels and fades over
// 1.5 pixels on each side. Free segment ends are round; joined ends are
// cut along the bisector of the two segments so neighbours neither
// overlap nor leave a gap.
//
// With AntiAlias off, every operation draws through the plain canvas it is
// given instead (none: nothing is drawn). An image wider than 32768 pixels
// is outside what the drawer handles and draws nothing.
class TEZLine {
public:
  void SetProp(view::TColor color, double lineWidth, double transparancy, double startDistance,
               bool antiAlias, bool cutOff, view::TPenStyle penStyle, TEZPenMode penMode);

  // One segment with free ends; returns StartDistance plus its length and
  // leaves StartDistance as it is.
  double Line(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas = nullptr);
  double Line2(float x1, float y1, float x2, float y2, TPixelImage* bitmap,
               EZCanvas* canvas = nullptr);
  // Joined segments from StartDistance on; the running distance is left in
  // StartDistance and returned.
  double PolyLine(const std::vector<view::TPoint>& points, TPixelImage* bitmap,
                  EZCanvas* canvas = nullptr);
  double Bezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TPixelImage* bitmap,
                EZCanvas* canvas = nullptr);
  // Centred on (x1, y1), radii |x2 - x1| and |y2 - y1|, closed; the dash
  // starts at 0 and its end is left in StartDistance.
  void Ellips(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas = nullptr);
  // The four edges, dash from 0 carried round; StartDistance untouched.
  void Recangle(int x1, int y1, int x2, int y2, TPixelImage* bitmap, EZCanvas* canvas = nullptr);
  // A superformula outline; StartDistance untouched.
  void SuperShape(int x0, int y0, double radius, double angle, double m, double n1, double n2,
                  double n3, double phi, double increment, TPixelImage* bitmap,
                  EZCanvas* canvas = nullptr);

  view::TColor LineColor = view::clRed;
  double LineWidth = 2.0;
  bool AntiAlias = true;
  view::TPenStyle PenStyle = view::TPenStyle::psSolid;
  TEZPenMode PenMode = TEZPenMode::pmCopy;
  double PenTransparency = 1.0;
  double StartDistance = 0.0;
  bool UseCutoff = true;

  const TEZAV& Working() const { return EZAV; }

private:
  struct Segment;
  double DrawSegment(const Segment& seg, TPixelImage& image);
  double LineCut(const view::TPoint& p0, const view::TPoint& p1, const view::TPoint& p2,
                 const view::TPoint& p3, bool startFree, bool endFree, TPixelImage& image,
                 double s);
  // Draws the joined path; closed paths cut their first and last ends too.
  double Path(const std::vector<view::TPoint>& points, bool closed, double s, bool storeBack,
              TPixelImage& image);
  double DistanceLine(double cx, double cy, double ax, double ay, double bx, double by, bool sw);
  void SetPix(TRGBTriple2& pixel, int b, const TRGBTriple2& color, double s) const;
  bool Usable(const TPixelImage* bitmap) const;
  void PreparePen(EZCanvas& canvas) const;

  TEZAV EZAV;
};

// Helpers shared by the segment worker, open for tests.
namespace ezline {
int TruncC(double x);
int GetB(double d, double w);
double Interrupt(double d, view::TPenStyle style);
int ColPenMode(int background, int pen, int coverage, TEZPenMode mode);
}  // namespace ezline

}  // namespace nelvo::panels
