/*
 * Builds shapes around the origin as lists of moves, turns and shifts them into place, and copies
 * them to the heights where they are drawn or cut. Process ties this together for one shape: it
 * appends a node to the list, fills the node with the outline and then with the tool path, and
 * encloses it in G words where an offset mode is active. Sizes, feeds and position are members
 * that must be set beforehand, since outline, path and checks read the same values. The size and
 * count checks belong before path building, because the path code divides by the level depth and
 * sizes its work from the result.
 */
#include "interpreter/ShapeGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/OCopy.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::interp {

using core::TCncExG00;
using core::TCncExG01;
using core::TCncExG02;
using core::TCncExG03;
using core::TCncObjectList;
using core::TCVector;

namespace {

constexpr double eps = 0.0001;

bool IsPlacedClass(const core::TCncBase* el) {
  return core::IsExactly<TCncExG00>(el) || core::IsExactly<TCncExG01>(el) ||
         core::IsExactly<TCncExG02>(el) || core::IsExactly<TCncExG03>(el);
}

}  // namespace

// A positive angle turns counterclockwise: (10, 0) turned by 90 and shifted by (5, 5) gives (5,
// 15). The source is read before the target is written, so both may be the same vector, as in
// TransformList. All other coordinates are taken from aOfs, so a height set earlier is lost.
void TransformPXY(const TCVector& aP, const TCVector& aOfs, double aPhi, TCVector& aTransVec) {
  const double x = aP.x();
  const double y = aP.y();
  const double rad = aPhi * std::numbers::pi / 180.0;
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  aTransVec = aOfs;
  aTransVec.x() = x * c - y * s + aOfs.x();
  aTransVec.y() = x * s + y * c + aOfs.y();
}

int32_t TransformList(TCncObjectList& Contour, const TCVector& PStart, double aPhi) {
  for (auto& el : Contour) {
    // Feed words and other elements stay as they are. Those that pass must have both points.
    if (!IsPlacedClass(el.get())) {
      continue;
    }
    TransformPXY(*el->mP1, PStart, aPhi, *el->mP1);
    TransformPXY(*el->mP2, PStart, aPhi, *el->mP2);
    if (auto* arc = dynamic_cast<TCncExG02*>(el.get())) {
      TransformPXY(*arc->mM, PStart, aPhi, *arc->mM);
    }
  }
  return 0;
}

void DeleteObjects(TCncObjectList& List) {
  List.clear();
}

void Setz(double z, TCncObjectList& List) {
  for (auto& el : List) {
    el->Setz(z);
  }
}

void SetIdxVal(int Index, double Value, TCncObjectList& List) {
  for (auto& el : List) {
    el->SetIdxVal(Index, Value);
  }
}

// Rounds towards minus infinity, so 3.9 levels give 3 and the remainder is left to the caller. The
// value must fit int32_t, as the conversion is undefined otherwise; the path builders test the
// count first.
int32_t Abrunden(double x) {
  return static_cast<int32_t>(std::floor(x));
}

namespace {

// An arc run backwards over the same points turns the other way, so G02 and G03 change places
// while the centre stays. The new arc needs its hint copied by hand; other elements are cloned
// whole.
std::unique_ptr<core::TCncBase> Reversed(const core::TCncBase& el) {
  std::unique_ptr<core::TCncBase> copy;
  if (const auto* cw = core::ExactCast<TCncExG02>(&el)) {
    copy = std::make_unique<TCncExG03>(cw->mN, cw->mPL, *cw->mP1, *cw->mP2, *cw->mM);
    copy->SetHint(el.Hint());
  } else if (const auto* ccw = core::ExactCast<TCncExG03>(&el)) {
    copy = std::make_unique<TCncExG02>(ccw->mN, ccw->mPL, *ccw->mP1, *ccw->mP2, *ccw->mM);
    copy->SetHint(el.Hint());
  } else {
    copy = el.clone();
  }
  std::swap(copy->mP1, copy->mP2);
  return copy;
}

}  // namespace

// Reverses both the order of the elements and the direction within each, so a connected path stays
// connected and ends where it began.
void SwapPath(TCncObjectList& PathList) {
  TCncObjectList copies;
  copies.reserve(PathList.size());
  for (auto it = PathList.rbegin(); it != PathList.rend(); ++it) {
    copies.push_back(Reversed(**it));
  }
  PathList = std::move(copies);
}

// Turns the single elements but keeps their order, and adds to OutputList without clearing it.
void SwapPathAndMakeList(const TCncObjectList& InputList, TCncObjectList& OutputList) {
  for (const auto& el : InputList) {
    OutputList.push_back(Reversed(*el));
  }
}

void AppendFeed(int32_t aN, int32_t aPl, int32_t value, const std::string& hint,
                TCncObjectList& list) {
  list.push_back(std::make_unique<core::TCncF>(aN, aPl, hint, value));
}

// Works on clones, so one pattern can serve any number of levels. Index 3 is the a coordinate. An
// element loses its own height, which makes the copy flat.
void AppendAtDepth(const TCncObjectList& Elements, double z, double a, TCncObjectList& Pathlist) {
  for (const auto& el : Elements) {
    auto copy = el->clone();
    copy->Setz(z);
    copy->SetIdxVal(3, a);
    Pathlist.push_back(std::move(copy));
  }
}

// Lines and arcs are laid down at height 0; the depth comes later through Setz. The closing MoveTo
// makes the end point the start of the next element.
void TContourBuilder::LineTo(double x, double y) {
  mList.push_back(std::make_unique<TCncExG01>(mN, mPl, mx, my, 0, x, y, 0));
  MoveTo(x, y);
}

void TContourBuilder::ArcTo(double x, double y, double mxCentre, double myCentre, bool clockwise) {
  if (clockwise) {
    mList.push_back(std::make_unique<TCncExG02>(mN, mPl, mx, my, 0, x, y, 0, mxCentre, myCentre));
  } else {
    mList.push_back(std::make_unique<TCncExG03>(mN, mPl, mx, my, 0, x, y, 0, mxCentre, myCentre));
  }
  MoveTo(x, y);
}

// Makes 11 moves: a cut and a return for each of four corners and three links between them. The
// callers rely on the list not being empty. PStart gives only height and a, and without it the
// list stays untouched. The points still have to be placed with TransformList.
int32_t CreateEdgeCutPath(int32_t aN, int32_t aPl, double aL, double aB, double /*aR*/, double d,
                          double ds, const TCVector* PStart, TCVector& PEnd, TCncObjectList& List) {
  if (PStart == nullptr) {
    return -1;
  }
  const double cx = aL / 2 - d / 2 - ds;
  const double cy = aB / 2 - d / 2 - ds;
  // Puts the tool centre half a diameter from the corner along the diagonal, so the cutting edge
  // just reaches the corner. With d 10, e is 3.54, and for aL 100 the centre goes out to 46.46.
  const double e = std::cos(std::numbers::pi / 4) * d / 2;
  const double ex = aL / 2 - e;
  const double ey = aB / 2 - e;
  const double z = PStart->z();
  const double a = PStart->a();
  auto add = [&](bool feed, double x1, double y1, double x2, double y2) {
    const TCVector p1(x1, y1, z, a);
    const TCVector p2(x2, y2, z, a);
    if (feed) {
      List.push_back(std::make_unique<TCncExG01>(aN, aPl, p1, p2));
    } else {
      List.push_back(std::make_unique<TCncExG00>(aN, aPl, p1, p2));
    }
  };
  // Top-left, top-right, bottom-right, bottom-left: in along the diagonal
  // with feed, back out with a rapid, then over to the next corner.
  const double sx[4] = {-1, 1, 1, -1};
  const double sy[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      add(false, sx[i - 1] * cx, sy[i - 1] * cy, sx[i] * cx, sy[i] * cy);
    }
    add(true, sx[i] * cx, sy[i] * cy, sx[i] * ex, sy[i] * ey);
    add(false, sx[i] * ex, sy[i] * ey, sx[i] * cx, sy[i] * cy);
  }
  PEnd = TCVector(-cx, -cy, z, a);
  return 0;
}

namespace {

// Largest angle at which a chord departs from the circle by no more than eCircle, from r * (1 -
// cos(step / 2)). Radius 4.5 and tolerance 0.1 give about 0.42 rad, or 24 degrees. For a radius
// below twice the tolerance the formula would give very coarse steps or none, so 30 degrees are
// used.
double HelixStep(double rHelix, double eCircle) {
  if (rHelix / 2 >= eCircle) {
    return 2 * std::acos((rHelix - eCircle) / rHelix);
  }
  return std::numbers::pi / 6;
}

}  // namespace

// The 3 stands for the move out to the radius, the last shorter chord and the move back to the
// axis. Depth 3, Pitch 2 and radius 4.5 give 25.3 for 25 real moves. Pitch must not be 0; the
// pocket path tests it beforehand. It must use the same step as CreateHelix to stay a valid
// estimate.
double HelixMoveCount(double Depth, double Pitch, double rHelix, double eCircle) {
  return Depth / Pitch * 2 * std::numbers::pi / HelixStep(rHelix, eCircle) + 3;
}

// Moves from the axis out along X, winds down in chords and returns to the axis at the bottom. The
// height falls by one Pitch per full turn. PEnd is therefore straight below PStart.
int32_t CreateHelix(int32_t CurrentN, int32_t aLine, const TCVector& PStart, TCVector& PEnd,
                    double Depth, double Pitch, double rHelix, double eCircle,
                    TCncObjectList& PathList) {
  TCVector last = PStart;
  last.x() += rHelix;
  PathList.push_back(std::make_unique<TCncExG01>(CurrentN, aLine, PStart, last));
  const double step = HelixStep(rHelix, eCircle);
  const double total = Depth / Pitch * 2 * std::numbers::pi;
  const auto n = static_cast<int64_t>(std::trunc(total / step));
  const double rest = total - static_cast<double>(n) * step;
  double angle = 0;
  auto pointAt = [&](double phi, double z) {
    // Starting from a copy of PStart carries its a coordinate along.
    TCVector p = PStart;
    p.x() = PStart.x() + rHelix * std::cos(phi);
    p.y() = PStart.y() + rHelix * std::sin(phi);
    p.z() = z;
    PathList.push_back(std::make_unique<TCncExG01>(CurrentN, aLine, last, p));
    last = p;
  };
  for (int64_t i = 0; i < n; ++i) {
    angle += step;
    pointAt(angle, PStart.z() - Pitch * angle / (2 * std::numbers::pi));
  }
  if (rest > 0) {
    // The last chord takes its height from Depth itself, so summed rounding in the angle does not
    // show at the bottom.
    pointAt(angle + rest, PStart.z() - Depth);
  }
  PEnd = PStart;
  PEnd.z() = PStart.z() - Depth;
  PathList.push_back(std::make_unique<TCncExG01>(CurrentN, aLine, last, PEnd));
  return 0;
}

TMRectangle::TMRectangle(core::TMessageLogger* aLog) : mLog(aLog) {}

void TMRectangle::Warn(int32_t aNo, std::string_view aMsg) const {
  if (mLog != nullptr) {
    mLog->Add(aNo, mPl, mN, aMsg);
  }
}

void TMRectangle::Error(int32_t aNo, std::string_view aMsg) const {
  Warn(aNo, aMsg);
}

// The count is a double so that a tiny step width arrives here as a huge or infinite number and
// not as an overflowed integer. The finite test also turns away a NaN.
bool FitsObjectCap(double count) {
  return std::isfinite(count) && count <= cMaxShapeObjects;
}

// The log is optional, but the refusal holds without it. The text counts lines from 1, whereas
// aLine counts from 0.
bool WithinObjectCap(core::TMessageLogger* aLog, int32_t aLine, double count) {
  if (FitsObjectCap(count)) {
    return true;
  }
  if (aLog != nullptr) {
    aLog->Add("Error in text line " + std::to_string(aLine + 1) + ": " +
                  platform::tr("Too many moves for one command"),
              core::TLogCount::Error, aLine);
  }
  return false;
}

bool TMRectangle::WithinCap(double count) const {
  return WithinObjectCap(mLog, mPl, count);
}

// The logger is taken over as a pointer, so both objects then report to the same log, which has to
// outlive them.
void TMRectangle::CopyParams(const TMRectangle* Instance) {
  if (Instance == nullptr) {
    throw platform::Exception("not assigned");
  }
  mN = Instance->mN;
  mPl = Instance->mPl;
  mP = Instance->mP;
  mL = Instance->mL;
  mB = Instance->mB;
  mR = Instance->mR;
  mPhi = Instance->mPhi;
  mT = Instance->mT;
  mdz = Instance->mdz;
  mds = Instance->mds;
  mk = Instance->mk;
  md = Instance->md;
  mSetPlungFeed(Instance->mPlungFeed);
  mFeed = Instance->mFeed;
  mG40Mode = Instance->mG40Mode;
  mLog = Instance->mLog;
}

// Runs counterclockwise and closes on its start. When one side has no straight part, two half
// circles and two lines replace the four corners, so no line of zero length arises: aL 20, aB 60
// and aR 10 start at (-10, -20). A full circle has to be sorted out before, as GenerateShape does.
void RoundedOutline(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                    TCncObjectList& Contour) {
  // Half the straight parts along X and Y.
  const double a = (aL - 2 * aR) / 2;
  const double b = (aB - 2 * aR) / 2;
  const double xs = aL / 2;
  const double ys = aB / 2;
  TContourBuilder c(aN, aPl, Contour);
  if (std::fabs(2 * a) <= eps) {
    c.MoveTo(-aR, -b);
    c.ArcTo(aR, -b, 0, -b);
    c.LineTo(aR, b);
    c.ArcTo(-aR, b, 0, b);
    c.LineTo(-aR, -b);
  } else if (std::fabs(2 * b) <= eps) {
    c.MoveTo(-a, aR);
    c.ArcTo(-a, -aR, -a, 0);
    c.LineTo(a, -aR);
    c.ArcTo(a, aR, a, 0);
    c.LineTo(-a, aR);
  } else {
    c.MoveTo(-a, ys);
    c.ArcTo(-xs, b, -a, b);
    c.LineTo(-xs, -b);
    c.ArcTo(-a, -ys, -a, -b);
    c.LineTo(a, -ys);
    c.ArcTo(xs, -b, a, -b);
    c.LineTo(xs, b);
    c.ArcTo(a, ys, a, b);
    c.LineTo(-a, ys);
  }
}

// The order of the cases matters: circles and slots have no corners to relieve, so they are caught
// before EdgeClean counts. A negative radius comes from an inset larger than the corner radius and
// gives square corners. Points are added to whatever Contour already holds.
int32_t TMRectangle::GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                   uint8_t EdgeClean, TCncObjectList* Contour) {
  if (Contour == nullptr) {
    return -1;
  }
  const double dl = aL - 2 * aR;
  const double db = aB - 2 * aR;
  const double a = dl / 2;
  const double b = db / 2;
  const double R = aR;
  const double L = aL;
  const double B = aB;
  TContourBuilder c(aN, aPl, *Contour);
  if (std::fabs(dl) <= eps && std::fabs(db) <= eps) {
    c.MoveTo(-R, 0);
    c.ArcTo(R, 0, 0, 0);
    c.ArcTo(-R, 0, 0, 0);
  } else if (std::fabs(dl) <= eps || std::fabs(db) <= eps || (EdgeClean == 0 && R >= 0)) {
    RoundedOutline(aN, aPl, aL, aB, aR, *Contour);
  } else if (EdgeClean == 0) {
    c.MoveTo(-L / 2, B / 2);
    c.LineTo(L / 2, B / 2);
    c.LineTo(L / 2, -B / 2);
    c.LineTo(-L / 2, -B / 2);
    c.LineTo(-L / 2, B / 2);
  } else {
    // The relief arc has the tool's radius and passes through the corner, its centre lying e
    // inside both sides. With md 10, e is 3.54 and the straight sides stop 7.07 short of the
    // corner.
    const double e = std::cos(std::numbers::pi / 4) * md / 2;
    c.MoveTo(-L / 2, B / 2 - 2 * e);
    c.ArcTo(-L / 2 + 2 * e, B / 2, -L / 2 + e, B / 2 - e, true);
    c.LineTo(L / 2 - 2 * e, B / 2);
    c.ArcTo(L / 2, B / 2 - 2 * e, L / 2 - e, B / 2 - e, true);
    c.LineTo(L / 2, -B / 2 + 2 * e);
    c.ArcTo(L / 2 - 2 * e, -B / 2, L / 2 - e, -B / 2 + e, true);
    c.LineTo(-L / 2 + 2 * e, -B / 2);
    c.ArcTo(-L / 2, -B / 2 + 2 * e, -L / 2 + e, -B / 2 + e, true);
    c.LineTo(-L / 2, B / 2 - 2 * e);
    if (R - mds - md / 2 > eps) {
      Warn(123, platform::tr("Radius of shape larger than tool radius"));
      // Start, end and centre of the rounding at each corner. These arcs are added as separate
      // pieces and do not join the outline above.
      const double corners[4][6] = {{-a, B / 2, -L / 2, b, -a, b},
                                    {-L / 2, -b, -a, -B / 2, -a, -b},
                                    {a, -B / 2, L / 2, -b, a, -b},
                                    {L / 2, b, a, B / 2, a, b}};
      for (const auto& k : corners) {
        c.MoveTo(k[0], k[1]);
        c.ArcTo(k[2], k[3], k[4], k[5]);
      }
    }
  }
  return -1;
}

int32_t TMRectangle::GenerateContourShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                          uint8_t EdgeClean, TCncObjectList* Contour) {
  GenerateShape(aN, aPl, aL, aB, aR, EdgeClean, Contour);
  return 0;
}

// Adds the outline at the top, then at the bottom, then a vertical line at the start of each
// element. Starts are enough for a closed contour, where an end is also the next start. The
// elements must have a start point.
void AppendOutline(TCncObjectList&& contour, const TCVector& P, double aPhi, double top, double T,
                   int32_t aN, int32_t aPl, TCncObjectList& GeoList) {
  TCncObjectList temp = std::move(contour);
  TransformList(temp, P, aPhi);
  Setz(P.z() - top, temp);
  SetIdxVal(3, P.a(), temp);
  for (const auto& el : temp) {
    // Copies go in for the top, since temp itself is lowered and used again for the bottom.
    GeoList.push_back(core::OCopy(el.get()));
  }
  Setz(P.z() - T, temp);
  SetIdxVal(3, P.a(), temp);
  TCncObjectList verticals;
  // Has to come before temp is emptied below, as the points are read from its elements.
  for (const auto& el : temp) {
    TCVector upper = *el->mP1;
    upper.z() = P.z() - top;
    TCVector bottom = *el->mP1;
    bottom.z() = P.z() - T;
    verticals.push_back(std::make_unique<TCncExG01>(aN, aPl, upper, bottom));
  }
  for (auto& el : temp) {
    GeoList.push_back(std::move(el));
  }
  for (auto& el : verticals) {
    GeoList.push_back(std::move(el));
  }
}

int32_t TMRectangle::CreateContour(TCncObjectList& GeoList) {
  TCncObjectList temp;
  // Relief is drawn under the same condition under which the path cuts it, so drawing and path
  // agree.
  GenerateContourShape(mN, mPl, mL, mB, mR, ReliefApplies() ? mEdgeClean : 0, &temp);
  AppendOutline(std::move(temp), mP, mPhi, mk > cNotSet ? mk : 0, mT, mN, mPl, GeoList);
  return 0;
}

// The G40 comes before the node so that the finished path is not offset a second time.
core::TCncFlatShape& AppendShapeNode(int32_t aN, int32_t aPl, const TCVector& P, double T, double L,
                                     double B, double R, uint8_t G40Mode, TCncObjectList& PreList) {
  if (G40Mode != 40) {
    PreList.push_back(std::make_unique<core::TCncG>(aN, aPl, platform::tr("Set G40 "), 40));
  }
  auto node = std::make_unique<core::TCncFlatShape>(aN, aPl, P, T);
  node->mToolNo = 1;
  node->mL = L;
  node->mB = B;
  node->mR = R;
  // Taken before the move, which leaves node null. The list owns the shape, and the reference
  // holds as long as the element stays in it.
  core::TCncFlatShape& shape = *node;
  PreList.push_back(std::move(node));
  return shape;
}

// Counterpart to the G40 in AppendShapeNode; it needs the same mode to form a pair with it.
void AppendRestoreG(int32_t aN, int32_t aPl, uint8_t G40Mode, TCncObjectList& PreList) {
  if (G40Mode != 40) {
    PreList.push_back(std::make_unique<core::TCncG>(
        aN, aPl, platform::tr("Restore G") + std::to_string(G40Mode), G40Mode));
  }
}

// The outline comes before the path, because it reads mk and the path builders reset mk at their
// end. The node is appended even if the path is refused, so the outline remains visible with an
// empty path.
void TMRectangle::Process(int32_t aN, int32_t aPl, TCVector& C0, TCncObjectList& PreList) {
  mN = aN;
  mPl = aPl;
  core::TCncFlatShape& shape = AppendShapeNode(mN, mPl, mP, mT, mL, mB, mR, mG40Mode, PreList);
  CreateContour(shape.mGeoList);
  CreatePath(C0, PreList, shape.mPathList);
  AppendRestoreG(mN, mPl, mG40Mode, PreList);
}

// An empty result means that the sizes fit. With d 10 and ds 0.5 the shape must measure at least
// 11. The comparisons are phrased so that a NaN size counts as a fault. With widthOnly the length
// is not tested, and a negative radius skips the radius test.
std::string_view ShapeSizeFault(double L, double B, double R, double d, double ds, bool widthOnly,
                                bool radius) {
  const double inner = d + 2 * ds;
  const bool fits = ds >= 0 && B - inner >= 0 && (widthOnly || L - inner >= 0);
  if (!fits) {
    return "Tool diameter plus allowance exceeds size of shape";
  }
  if (radius && R >= 0 && (2 * R > L + eps || 2 * R > B + eps)) {
    return "Corner radius exceeds half the width of shape";
  }
  return {};
}

bool TMRectangle::CheckSize(bool widthOnly, bool radius) const {
  const std::string_view fault = ShapeSizeFault(mL, mB, mR, md, mds, widthOnly, radius);
  if (!fault.empty()) {
    Error(ERR_SHAPE_SIZE, platform::tr(fault));
    return false;
  }
  return true;
}

// The depth per level is tested first because the path builders divide mT by it right after this
// call.
bool TMRectangle::PathAllowed() const {
  if (mdz < 0.00001) {
    Warn(123, platform::tr("Parameter dz has to be larger than 0"));
    return false;
  }
  return ShapeAcceptable();
}

bool TMRectangle::ShapeAcceptable() const {
  return CheckSize(false, true);
}

// Replaces values of 0 or less in the caller's variables, so feed words made afterwards carry the
// standard value. The log may be null.
void DefaultFeeds(core::TMessageLogger* aLog, int32_t aPl, int32_t aN, int32_t& Feed,
                  int32_t& PlungFeed) {
  if (Feed <= 0) {
    if (aLog != nullptr) {
      aLog->Add(124, aPl, aN,
                platform::tr("No feed value F set for shape. Use standard value 100 [mm/min]"));
    }
    Feed = stdContourFeed;
  }
  if (PlungFeed <= 0) {
    PlungFeed = stdPlungFeed;
    if (aLog != nullptr) {
      aLog->Add(
          125, aPl, aN,
          platform::tr("No plunging feed value E set for shape, use standard value 50 [mm/min]"));
    }
  }
}

std::string FeedHint(int32_t value) {
  return platform::trFormat("set feed to F%d", {value});
}

void TMRectangle::DefaultFeeds() {
  interp::DefaultFeeds(mLog, mPl, mN, mFeed, mPlungFeed);
}

// Circles and slots drop out because one of their sides equals twice the radius. Otherwise the
// corner radius may not exceed that of the tool plus allowance: with md 10 and mds 0.5 the limit
// is 5.5.
bool TMRectangle::ReliefApplies() const {
  const bool rectangle = std::fabs(mL - 2 * mR) > eps && std::fabs(mB - 2 * mR) > eps;
  return mEdgeClean == 1 && rectangle && mR <= md / 2 + mds + eps;
}

bool TMRectangle::WarnIfNoRelief() const {
  if (mEdgeClean == 1 && !ReliefApplies()) {
    Warn(123, platform::tr("Radius of shape larger than tool radius"));
  }
  return ReliefApplies();
}

// Signed distance to the rounded outline, negative inside. The centre of a shape 100 by 60 with
// radius 10 gives qx -40 and qy -20, so the result is -20 - 10 = -30, half the width.
double TMRectangle::OutlineDistance(double x, double y) const {
  // Back into the shape's own frame.
  const double rad = -mPhi * std::numbers::pi / 180.0;
  const double dx = x - mP.x();
  const double dy = y - mP.y();
  // The shape is symmetric about both axes, so the absolute values let one corner stand for all
  // four.
  const double lx = std::fabs(dx * std::cos(rad) - dy * std::sin(rad));
  const double ly = std::fabs(dx * std::sin(rad) + dy * std::cos(rad));
  // A negative radius stands for square corners and is treated as 0.
  const double r = std::max(mR, 0.0);
  const double qx = lx - (mL / 2 - r);
  const double qy = ly - (mB / 2 - r);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

}  // namespace nelvo::interp
