/*
 * Turns one corner of a radius-compensated contour into moves: the offset of the first element
 * and, at an outside corner, an arc around the corner point. ProcessCorner picks a solver by the
 * exact kinds of both elements, and the pairs with an arc share three routines that take the
 * corner primitive as a function pointer. The primitive's result goes into a TCorner, from which
 * Emit appends the objects and then moves the running points. CurrentXYStrich links the calls:
 * each offset starts where the previous one ended, so corners have to be solved in contour order.
 */
#include "interpreter/CornerSolvers.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "interpreter/ContourElement.h"
#include "interpreter/CornerPrimitives.h"
#include "interpreter/OffsetGeometry.h"
#include "interpreter/PlanePoint.h"

namespace nelvo::interp {

namespace {

constexpr uint8_t kToolLeft = 41;
// A corner arc shorter than this in x and y is left out. It also keeps a
// corner that rounding made "outside" by a hair from becoming an arc that
// runs the long way round the corner, a full circle.
constexpr double kCornerArcGuard = 0.001;
constexpr double kFullCircleGap = 0.001;

// An arc's offset from `from` to `to` that sweeps more than the arc itself,
// beyond what rounding makes of a corner point (0.001 of length).
bool RunsTheLongWay(const TCncExG02& arc, const TCVector& from, const TCVector& to) {
  // Both sweeps are in degrees. An offset that was shortened at its corners gives a negative
  // excess and so never counts as the long way.
  const double excess =
      ArcSweep(*arc.mM, from, to, core::IsExactly<TCncExG02>(&arc)) - ElementSweep(arc);
  // The excess angle is turned into a length on the circle through `from`: 0.005 degrees is about
  // 0.0009 at radius 10 and is tolerated, but about 0.0087 at radius 100 and is too much. Above a
  // radius of about 57000 even 1e-6 degrees exceeds 0.001 of length, so there the angle test
  // decides.
  return excess > 1e-6 && excess * std::numbers::pi / 180 * CalcAbstand(from, *arc.mM) > 0.001;
}

// Compares per axis, not by distance: points that differ by 0.0009 in both x and y still count as
// together, although they lie about 0.0013 apart.
bool Apart(const TCVector& a, const TCVector& b, double gap) {
  return std::fabs(a.x() - b.x()) >= gap || std::fabs(a.y() - b.y()) >= gap;
}

// The primitives work in x and y only, and those for two arcs fill z from an arc centre, so z and
// a have to be set from the programmed corner afterwards.
void TakeZA(TCVector& p, const TCVector& source) {
  p.z() = source.z();
  p.a() = source.a();
}

// What a primitive found at a corner, as the solvers use it.
struct TCorner {
  // Both points start as copies of the corner, so components that a primitive does not write still
  // hold the corner's values.
  explicit TCorner(const TCVector& corner) : endOfFirst(corner), startOfSecond(corner) {}
  TCVector endOfFirst;     // where the first element's offset ends
  TCVector startOfSecond;  // where the second's begins; the same point at an inside corner
  bool mitKreis = false;
  // Where a corner arc is left out, the first offset runs to the start of
  // the second instead of its own end: a line may end anywhere, an arc
  // must start on its own circle.
  bool joinAtSecond = false;
};

// With the tool on the left an outside corner is a right turn, so the joining arc runs clockwise.
// Example: travel along +x, then along -y, radius 5, corner at the origin: the offsets end at
// (0,5) and start at (5,0), and the short way between them is clockwise.
void AppendCornerArc(const TCncBase& El, uint8_t mode, const TCVector& from, const TCVector& to,
                     const TCVector& corner, TCncObjectList& PL) {
  if (mode == kToolLeft) {
    PL.push_back(std::make_unique<TCncExG02>(El.mN, El.mPL, from, to, corner));
  } else {
    PL.push_back(std::make_unique<TCncExG03>(El.mN, El.mPL, from, to, corner));
  }
}

// Appends the first element's offset and the corner arc, and moves the
// offset point on; CurrentXY becomes the programmed corner.
int Emit(const TCncBase& first, const TCVector& corner, TCorner& c, TCncObjectList& PL,
         uint8_t mode, const TCVector& reached, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  TakeZA(c.endOfFirst, corner);
  TakeZA(c.startOfSecond, corner);
  const bool withArc = c.mitKreis && Apart(c.endOfFirst, c.startOfSecond, kCornerArcGuard);
  // A reference, not a copy, because AppendElementOffset may move the end of a full circle onto
  // its start. The corner arc and the running offset point below must then begin at the moved
  // point.
  TCVector& end = !withArc && c.joinAtSecond ? c.startOfSecond : c.endOfFirst;
  // Has to come before CurrentXYStrich is assigned, which still holds the start of this offset.
  AppendElementOffset(first, CurrentXYStrich, end, PL);
  if (withArc) {
    AppendCornerArc(first, mode, end, c.startOfSecond, corner, PL);
    CurrentXYStrich.Assign(&c.startOfSecond);
  } else {
    CurrentXYStrich.Assign(&end);
  }
  CurrentXY.Assign(&reached);
  return 0;
}

using TLineCirclePrimitive = void (*)(const TCVector&, const TCVector&, const TCVector&, double,
                                      int, double&, double&, TCVector&, TCVector&, int&, bool&);
using TCircleCirclePrimitive = void (*)(const TCVector&, const TCVector&, const TCVector&, double,
                                        int, double&, double&, double&, double&, TCVector&,
                                        TCVector&, int&, bool&);

// Shared by both line-arc pairs; a TCncExG03 can be passed as Cir because it derives from
// TCncExG02, and the primitive carries the direction.
int LineThenArc(TLineCirclePrimitive primitive, const TCncExG01& El, const TCncExG02& Cir,
                TCncObjectList& PL, uint8_t mode, double radius, TCVector& CurrentXY,
                TCVector& CurrentXYStrich) {
  const TCVector& corner = *El.mP2;
  TCorner c(corner);
  TCVector lineEnd(corner);
  double R = 0;
  double RStrich = 0;
  int count = 0;
  // The line is taken from the running programmed point CurrentXY, not from El.mP1. R and RStrich
  // are outputs the primitive demands; they are not used further.
  primitive(CurrentXY, corner, *Cir.mM, radius, mode, R, RStrich, lineEnd, c.startOfSecond, count,
            c.mitKreis);
  // The two ways of not meeting keep separate codes, 11 and 12. Both returns come before Emit, so
  // PL and the running points are still unchanged.
  if (count == 0) {
    return 11;
  }
  if (count == -1) {
    return 12;
  }
  // At an inside corner only the start of the offset arc is taken from the primitive, and the line
  // is made to end there.
  c.endOfFirst.Assign(c.mitKreis ? &lineEnd : &c.startOfSecond);
  // If the gap is too small for a corner arc, the line absorbs it: with the line's end at (10,5)
  // and the arc's start at (10.0004,5), the line is emitted to (10.0004,5) and the next arc starts
  // on its own circle.
  c.joinAtSecond = true;
  return Emit(El, corner, c, PL, mode, corner, CurrentXY, CurrentXYStrich);
}

int ArcThenLine(TLineCirclePrimitive primitive, int failure, const TCncExG02& Cir,
                const TCncExG01& El, TCncObjectList& PL, uint8_t mode, double radius,
                const TCVector& reached, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  const TCVector& corner = *Cir.mP2;
  TCorner c(corner);
  double R = 0;
  double RStrich = 0;
  int count = 0;
  // The primitive returns the start of the line's offset first and the end of the arc's offset
  // second, hence startOfSecond before endOfFirst. joinAtSecond stays false, so without a corner
  // arc this arc ends on its own circle and the following line starts from there.
  primitive(*El.mP1, *El.mP2, *Cir.mM, radius, mode, R, RStrich, c.startOfSecond, c.endOfFirst,
            count, c.mitKreis);
  if (count <= 0) {
    return failure;
  }
  // The primitive's single corner point is the end of the arc's offset; copying it keeps both
  // members of TCorner equal, as an inside corner requires.
  if (!c.mitKreis) {
    c.startOfSecond.Assign(&c.endOfFirst);
  }
  return Emit(Cir, corner, c, PL, mode, reached, CurrentXY, CurrentXYStrich);
}

int ArcThenArc(TCircleCirclePrimitive primitive, int failure, const TCncExG02& Cir1,
               const TCncExG02& Cir2, TCncObjectList& PL, uint8_t mode, double radius,
               TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  const TCVector& corner = *Cir1.mP2;
  TCorner c(corner);
  double R1 = 0;
  double R2 = 0;
  double R1Strich = 0;
  double R2Strich = 0;
  int count = 0;
  // Unlike in ArcThenLine the outputs come in travel order. The four radii are filled in by the
  // primitive and dropped here.
  primitive(*Cir1.mM, *Cir2.mM, corner, radius, mode, R1, R2, R1Strich, R2Strich, c.endOfFirst,
            c.startOfSecond, count, c.mitKreis);
  if (count <= 0) {
    return failure;
  }
  if (!c.mitKreis) {
    c.startOfSecond.Assign(&c.endOfFirst);
  }
  return Emit(Cir1, corner, c, PL, mode, corner, CurrentXY, CurrentXYStrich);
}

}  // namespace

void AppendElementOffset(const TCncBase& E, const TCVector& from, TCVector& to,
                         TCncObjectList& PL) {
  const core::TCncExG02* arc = AsArc(E);
  if (arc == nullptr) {
    PL.push_back(std::make_unique<TCncExG01>(E.mN, E.mPL, from, to));
    return;
  }
  // AsArc returns arcs of both directions as TCncExG02, so only the exact type tells which way
  // this one turns.
  const bool clockwise = core::IsExactly<TCncExG02>(arc);
  if (IsFullCircle(E)) {
    // Without this, a circle from (10,0) to (10,0.0004) would shrink to a sliver or lose its
    // closure. Only x and y are copied, so the end keeps its own z and a. A larger gap means the
    // circle was really trimmed at its corners, and the end is left as it is.
    if (!Apart(from, to, kFullCircleGap)) {
      to.x() = from.x();
      to.y() = from.y();
    }
  } else if (RunsTheLongWay(*arc, from, to)) {
    // Trimmed past its own length at the corners, the offset would run
    // the long way round its circle; the line back is the short way.
    PL.push_back(std::make_unique<TCncExG01>(E.mN, E.mPL, from, to));
    return;
  }
  // The offset of an arc is concentric with it, so the programmed centre is reused and the new
  // radius follows from the end points.
  if (clockwise) {
    PL.push_back(std::make_unique<TCncExG02>(E.mN, E.mPL, from, to, *arc->mM));
  } else {
    PL.push_back(std::make_unique<TCncExG03>(E.mN, E.mPL, from, to, *arc->mM));
  }
}

int ProcessG01G01(const TCncExG01& El, const TCncExG01& En, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  const TCVector& corner = *El.mP2;
  TCorner c(corner);
  int count = 0;
  CalcLineLine(*El.mP1, corner, *En.mP2, radius, mode, c.endOfFirst, c.startOfSecond, count,
               c.mitKreis);
  if (!c.mitKreis) {
    c.startOfSecond.Assign(&c.endOfFirst);
  }
  return Emit(El, corner, c, PL, mode, corner, CurrentXY, CurrentXYStrich);
}

int ProcessG01G02(const TCncExG01& El, const TCncExG02& Cir, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return LineThenArc(CalcLineCircleG02, El, Cir, PL, mode, radius, CurrentXY, CurrentXYStrich);
}

int ProcessG01G03(const TCncExG01& El, const TCncExG03& Cir, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return LineThenArc(CalcLineCircleG03, El, Cir, PL, mode, radius, CurrentXY, CurrentXYStrich);
}

int ProcessG02G01(const TCncExG02& Cir, const TCncExG01& El, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenLine(CalcCircleLineG02, 13, Cir, El, PL, mode, radius, *Cir.mP2, CurrentXY,
                     CurrentXYStrich);
}

// Here the running point is taken from the line's start, whereas ProcessG02G01 takes the arc's
// end; the corner arc is centred on the arc's end in both.
int ProcessG03G01(const TCncExG03& Cir, const TCncExG01& El, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenLine(CalcCircleLineG03, 14, Cir, El, PL, mode, radius, *El.mP1, CurrentXY,
                     CurrentXYStrich);
}

int ProcessG02G02(const TCncExG02& Cir1, const TCncExG02& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenArc(CalcCircleCircleG02G02, 15, Cir1, Cir2, PL, mode, radius, CurrentXY,
                    CurrentXYStrich);
}

int ProcessG02G03(const TCncExG02& Cir1, const TCncExG03& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenArc(CalcCircleCircleG02G03, 16, Cir1, Cir2, PL, mode, radius, CurrentXY,
                    CurrentXYStrich);
}

// Failure code 18 belongs to this pair and 17 to two G03 arcs, so the codes do not follow the
// order of the functions.
int ProcessG03G02(const TCncExG03& Cir1, const TCncExG02& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenArc(CalcCircleCircleG03G02, 18, Cir1, Cir2, PL, mode, radius, CurrentXY,
                    CurrentXYStrich);
}

int ProcessG03G03(const TCncExG03& Cir1, const TCncExG03& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich) {
  return ArcThenArc(CalcCircleCircleG03G03, 17, Cir1, Cir2, PL, mode, radius, CurrentXY,
                    CurrentXYStrich);
}

std::optional<int> ProcessCorner(const TCncBase& El, const TCncBase& En, TCncObjectList& PL,
                                 uint8_t mode, double radius, TCVector& CurrentXY,
                                 TCVector& CurrentXYStrich) {
  // The casts must be exact: a TCncExG03 is also a TCncExG02, and an ordinary dynamic cast would
  // send counter-clockwise arcs to the clockwise solvers.
  const auto* line1 = core::ExactCast<TCncExG01>(&El);
  const auto* cw1 = core::ExactCast<TCncExG02>(&El);
  const auto* ccw1 = core::ExactCast<TCncExG03>(&El);
  const auto* line2 = core::ExactCast<TCncExG01>(&En);
  const auto* cw2 = core::ExactCast<TCncExG02>(&En);
  const auto* ccw2 = core::ExactCast<TCncExG03>(&En);
  TCVector& cur = CurrentXY;
  TCVector& strich = CurrentXYStrich;
  if (line1 != nullptr) {
    if (line2 != nullptr)
      return ProcessG01G01(*line1, *line2, PL, mode, radius, cur, strich);
    if (cw2 != nullptr)
      return ProcessG01G02(*line1, *cw2, PL, mode, radius, cur, strich);
    if (ccw2 != nullptr)
      return ProcessG01G03(*line1, *ccw2, PL, mode, radius, cur, strich);
  } else if (cw1 != nullptr) {
    if (line2 != nullptr)
      return ProcessG02G01(*cw1, *line2, PL, mode, radius, cur, strich);
    if (cw2 != nullptr)
      return ProcessG02G02(*cw1, *cw2, PL, mode, radius, cur, strich);
    if (ccw2 != nullptr)
      return ProcessG02G03(*cw1, *ccw2, PL, mode, radius, cur, strich);
  } else if (ccw1 != nullptr) {
    if (line2 != nullptr)
      return ProcessG03G01(*ccw1, *line2, PL, mode, radius, cur, strich);
    if (cw2 != nullptr)
      return ProcessG03G02(*ccw1, *cw2, PL, mode, radius, cur, strich);
    if (ccw2 != nullptr)
      return ProcessG03G03(*ccw1, *ccw2, PL, mode, radius, cur, strich);
  }
  // An empty result differs from 0, which means the corner was solved, so callers have to check
  // for a value before they compare codes.
  return std::nullopt;
}

// Finds a unit direction d to the tool side and moves the point by d times radius. A line's normal
// is the same at both ends, while an arc's direction is taken at the point asked for. Any mode
// other than 41 counts as right.
bool OffsetEndPoint(const TCncBase& E, bool atStart, uint8_t mode, double radius, TCVector& P) {
  const bool left = mode == kToolLeft;
  const TCVector* point = atStart ? E.mP1.get() : E.mP2.get();
  TPlanePoint d;
  if (core::IsExactly<TCncExG01>(&E)) {
    TCVector n;
    if (left) {
      CalcN0pos(*E.mP1, *E.mP2, n);
    } else {
      CalcN0neg(*E.mP1, *E.mP2, n);
    }
    d = TPlanePoint(n);
  } else if (const auto* cw = core::ExactCast<TCncExG02>(&E)) {
    // Travelling clockwise, the left side faces away from the centre: with centre (0,0), point
    // (10,0) and radius 3 the result is (13,0) for left and (7,0) for right. Counter-clockwise
    // arcs swap the two.
    const TPlanePoint outward = (TPlanePoint(*point) - TPlanePoint(*cw->mM)).Unit();
    d = left ? outward : -outward;
  } else if (const auto* ccw = core::ExactCast<TCncExG03>(&E)) {
    const TPlanePoint outward = (TPlanePoint(*point) - TPlanePoint(*ccw->mM)).Unit();
    d = left ? -outward : outward;
  } else {
    return false;
  }
  // Assign copies the whole point, so it has to precede WriteXY, which then replaces x and y only.
  P.Assign(point);
  WriteXY(P, TPlanePoint(*point) + d * radius);
  return true;
}

}  // namespace nelvo::interp
