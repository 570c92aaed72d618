#include "modeller/cam/ContourOffsetPath.h"

#include <cmath>
#include <string>

#include "modeller/cam/CamCode.h"
#include "modeller/cam/ContourClearance.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/PlanarFunctions.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

using view::TGraphBase;
using view::TVector;

namespace {

enum class Kind { Line, Cw, Ccw, Other };

Kind kindOf(const TGraphBase& element) {
  switch (element.ObjectID()) {
    case view::ObjID_ExG01:
      return Kind::Line;
    case view::ObjID_ExG02:
      return Kind::Cw;
    case view::ObjID_ExG03:
      return Kind::Ccw;
    default:
      return Kind::Other;
  }
}

bool isArc(Kind kind) {
  return kind == Kind::Cw || kind == Kind::Ccw;
}

// Only for elements whose exact class is an arc move.
const TVector& centreOf(const TGraphBase& arc) {
  return static_cast<const view::TGBArc&>(arc).M();
}

TVector withZ(const TVector& p, double z) {
  return TVector(p.x(), p.y(), z);
}

bool withinXY(const TVector& a, const TVector& b, double tolerance) {
  return std::fabs(double{a.x()} - b.x()) < tolerance &&
         std::fabs(double{a.y()} - b.y()) < tolerance;
}

// What a junction's kernel function gives: where El's offset ends and,
// on the outside of a corner, the connecting arc to En's offset.
struct TJunction {
  int count = 0;
  TVector corner;
  bool arc = false;
  TVector arcStart;
  TVector arcEnd;
};

// How each pair of kinds fails and whether it leaves out a short
// connecting arc.
struct TJunctionRule {
  int code;           // 0: never fails
  int lowestSuccess;  // a count below it is a failure
  bool skipShortArc;  // below 0.02 in x and in y
  bool lineArc;       // the short arc's end, not its start, goes on
};

TJunctionRule ruleFor(Kind a, Kind b) {
  if (a == Kind::Line)
    return b == Kind::Line ? TJunctionRule{0, INT32_MIN, true, false}
                           : TJunctionRule{11, 1, true, true};
  if (b == Kind::Line)
    return a == Kind::Cw ? TJunctionRule{13, 1, true, false} : TJunctionRule{14, 1, false, false};
  if (a == Kind::Cw)
    return b == Kind::Cw ? TJunctionRule{15, 1, false, false} : TJunctionRule{16, 1, true, false};
  return b == Kind::Ccw ? TJunctionRule{17, 1, false, false} : TJunctionRule{18, 1, false, false};
}

// lineStart: where the line of a line-arc junction starts.
TJunction calcJunction(Kind a, Kind b, const TGraphBase& El, const TGraphBase& En, int mode,
                       double r, const TVector& lineStart) {
  TJunction j;
  TVector S1, S2;
  if (a == Kind::Line && b == Kind::Line) {
    CalcLineLine(El.P1(), El.P2(), En.P2(), r, mode, S1, S2, j.count, j.arc);
    j.corner = S1;
    j.arcStart = S1;
    j.arcEnd = S2;
  } else if (a == Kind::Line) {
    double R = 0, RStrich = 0;
    TVector P2Strich, S;
    auto calc = b == Kind::Cw ? CalcLineCircleG02 : CalcLineCircleG03;
    calc(lineStart, El.P2(), centreOf(En), r, mode, R, RStrich, P2Strich, S, j.count, j.arc);
    j.corner = j.arc ? P2Strich : S;
    j.arcStart = P2Strich;
    j.arcEnd = S;
  } else if (b == Kind::Line) {
    double R = 0, RStrich = 0;
    TVector P1Strich, S;
    auto calc = a == Kind::Cw ? CalcCircleLineG02 : CalcCircleLineG03;
    calc(En.P1(), En.P2(), centreOf(El), r, mode, R, RStrich, P1Strich, S, j.count, j.arc);
    j.corner = S;
    j.arcStart = S;
    j.arcEnd = P1Strich;
  } else {
    double R1 = 0, R2 = 0, R1s = 0, R2s = 0;
    auto calc = a == Kind::Cw ? (b == Kind::Cw ? CalcCircleCircleG02G02 : CalcCircleCircleG02G03)
                              : (b == Kind::Cw ? CalcCircleCircleG03G02 : CalcCircleCircleG03G03);
    calc(centreOf(El), centreOf(En), El.P2(), r, mode, R1, R2, R1s, R2s, S1, S2, j.count, j.arc);
    j.corner = S1;
    j.arcStart = S1;
    j.arcEnd = S2;
  }
  const double z = El.P2().z();
  j.corner = withZ(j.corner, z);
  j.arcStart = withZ(j.arcStart, z);
  j.arcEnd = withZ(j.arcEnd, z);
  return j;
}

// Degrees from the arc's start to p, in the arc's own direction, [0, 360).
double angleAlong(const TGraphBase& arc, const TVector& p) {
  const TVector& M = centreOf(arc);
  const double a0 = std::atan2(double{arc.P1().y()} - M.y(), double{arc.P1().x()} - M.x());
  const double a1 = std::atan2(double{p.y()} - M.y(), double{p.x()} - M.x());
  double d = (a1 - a0) * 180 / 3.14159265358979323846;
  if (kindOf(arc) == Kind::Cw)
    d = -d;
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360 : d;
}

// Degrees a point may lie off either end of an arc's sweep and still count
// as on it.
constexpr double kSweepSlack = 1;

// Whether a corner point lies on the arc's sweep (within kSweepSlack at
// either end): an inside corner that falls off an arc's ends is one the
// tool does not fit, and cutting it would gouge the contour.
bool onSweep(const TGraphBase& arc, const TVector& p) {
  if (IsFullCircle(arc))
    return true;
  const double at = angleAlong(arc, p);
  return at <= angleAlong(arc, arc.P2()) + kSweepSlack || at >= 360 - kSweepSlack;
}

// A corner of two offsets that meet must lie on both arcs among them.
bool cornerFits(Kind a, Kind b, const TGraphBase& El, const TGraphBase& En, const TJunction& j) {
  if (j.arc)
    return true;
  return (!isArc(a) || onSweep(El, j.corner)) && (!isArc(b) || onSweep(En, j.corner));
}

// Error codes of offsets the tool cannot cut, beside the junctions' own.
constexpr int kOffsetRunsBack = 20;  // an element's offset runs against it
constexpr int kOffsetGouges = 21;    // the path comes closer than r to the contour

// An inside corner past the far end of a short element (or before the start
// of an arc) turns its offset round: the tool is wider than the feature and
// would cut back through it. Ends within 0.001 are a point, not a turn.
bool runsBack(const TGraphBase& El, Kind kind, const TVector& from, const TVector& to) {
  if (withinXY(from, to, kFullCircleTolerance) || IsFullCircle(El))
    return false;
  if (kind == Kind::Line) {
    const double ex = double{El.P2().x()} - El.P1().x(), ey = double{El.P2().y()} - El.P1().y();
    const double length = std::hypot(ex, ey);
    const double along = ((double{to.x()} - from.x()) * ex + (double{to.y()} - from.y()) * ey);
    return length > 0 && along / length < -kFullCircleTolerance;
  }
  const double sweep = std::fmod(angleAlong(El, to) - angleAlong(El, from) + 720, 360);
  return sweep > angleAlong(El, El.P2()) + kSweepSlack;
}

// A connecting arc is left out where its rule says so, and always when its
// ends (nearly) coincide: drawn, it would be a full turn around the corner.
bool leavesOutArc(const TJunctionRule& rule, const TJunction& j) {
  if (rule.skipShortArc && withinXY(j.arcStart, j.arcEnd, 0.02))
    return true;
  return withinXY(j.arcStart, j.arcEnd, kFullCircleTolerance);
}

// Where En's offset starts.
TVector nextStart(const TJunctionRule& rule, const TJunction& j) {
  if (!j.arc)
    return j.corner;
  if (leavesOutArc(rule, j))
    return rule.lineArc ? j.arcEnd : j.arcStart;
  return j.arcEnd;
}

std::unique_ptr<TGraphBase> arcMove(bool clockwise, const TVector& from, const TVector& to,
                                    const TVector& M, view::TLayer* layer) {
  if (clockwise) {
    return std::make_unique<view::TGBExG02>(from.x(), from.y(), from.z(), to.x(), to.y(), to.z(),
                                            M.x(), M.y(), M.z(), nullptr, layer);
  }
  return std::make_unique<view::TGBExG03>(from.x(), from.y(), from.z(), to.x(), to.y(), to.z(),
                                          M.x(), M.y(), M.z(), nullptr, layer);
}

// El's offset from `from` to `to`: a line, or an arc of El's direction
// around El's centre. The offset of a full circle whose ends meet is a full
// turn; an offset arc of any other element that shrinks to a point stays a
// point, as a line, instead of turning once round.
void appendOffset(TOffsetPath& PL, const TGraphBase& El, Kind kind, const TVector& from,
                  const TVector& to) {
  if (kind == Kind::Line || (withinXY(from, to, kFullCircleTolerance) && !IsFullCircle(El))) {
    PL.Elements.push_back(std::make_unique<view::TGBExG01>(from, to, nullptr, PL.Layer));
    return;
  }
  const TVector end = withinXY(from, to, kFullCircleTolerance) ? withZ(from, to.z()) : to;
  PL.Elements.push_back(arcMove(kind == Kind::Cw, from, end, centreOf(El), PL.Layer));
}

int handleJunction(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                   double radius, TVector& CurrentXY, TVector& CurrentXYStrich,
                   const TVector& lineStart) {
  const Kind a = kindOf(El), b = kindOf(En);
  const TJunctionRule rule = ruleFor(a, b);
  const TJunction j = calcJunction(a, b, El, En, mode, radius, lineStart);
  if (j.count < rule.lowestSuccess || !cornerFits(a, b, El, En, j))
    return rule.code;
  if (runsBack(El, a, CurrentXYStrich, j.corner))
    return kOffsetRunsBack;
  appendOffset(PL, El, a, CurrentXYStrich, j.corner);
  if (j.arc && !leavesOutArc(rule, j))
    PL.Elements.push_back(arcMove(mode == 41, j.arcStart, j.arcEnd, El.P2(), PL.Layer));
  CurrentXYStrich = nextStart(rule, j);
  CurrentXY.Copy(El.P2());
  return 0;
}

template <Kind A, Kind B>
int handler(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode, double radius,
            TVector& CurrentXY, TVector& CurrentXYStrich) {
  if (kindOf(El) != A || kindOf(En) != B)
    throw platform::Exception("Error: Unknown command in calc open path");
  const TVector lineStart = CurrentXY;
  return handleJunction(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich, lineStart);
}

[[noreturn]] void raiseJunctionFailure(int index, int code) {
  throw platform::Exception("Contour offset failed at element " + std::to_string(index) +
                            " (error " + std::to_string(code) + ")");
}

// An arc with its centre on the tool's side and a radius below r would be
// cut inverted (its offset radius R - r is negative): refused before
// anything is built.
void refuseTooTightArcs(const TElementPointers& L, int mode, double r) {
  for (size_t i = 0; i < L.size(); ++i) {
    const Kind kind = kindOf(*L[i]);
    if (!isArc(kind) || !MovesInXY(*L[i]))
      continue;
    const bool centreOnToolSide = (mode == 41) == (kind == Kind::Ccw);
    const double R = view::CalcAbstand(L[i]->P1(), centreOf(*L[i]));
    if (centreOnToolSide && R < r - view::EpsilonE3)
      raiseJunctionFailure(static_cast<int>(i), 19);
  }
}

// The unit offset direction at P (El's start or end), scaled by r.
TVector offsetAt(const TGraphBase& El, const TVector& P, int mode, double r) {
  const bool left = mode == 41;
  TVector e;
  switch (kindOf(El)) {
    case Kind::Line:
      if (left)
        view::CalcN0pos(El.P1(), El.P2(), e);
      else
        view::CalcN0neg(El.P1(), El.P2(), e);
      break;
    case Kind::Cw:
    case Kind::Ccw: {
      // Away from the centre on the outside of the arc's turn.
      const bool outward = left == (kindOf(El) == Kind::Cw);
      const TVector& M = centreOf(El);
      view::NormalizeVector(outward ? TVector(P, M) : TVector(M, P), e);
      break;
    }
    case Kind::Other:
      throw platform::Exception("Error: Unknown geometry for path calculation");
  }
  return TVector(double{P.x()} + r * e.x(), double{P.y()} + r * e.y(), P.z());
}

void debug(const TOffsetPathContext& context, const std::string& line) {
  if (context.Debug)
    context.Debug(line);
}

// The contour element whose junction built each path element.
using TOwners = std::vector<int>;

// A tool wider than a feature crosses back over the path there, and some
// point of it comes nearer the contour than r: refused at the first element
// whose offset (or the connecting arc after it) does, before anything is
// handed over. Each path element is measured exactly against the contour
// elements whose boxes come within reach: O(n m) for n path and m contour
// elements at worst, far less for contours that are not all in one spot.
void refuseGouges(const TElementPointers& L, const TOffsetPath& path, const TOwners& owners,
                  double r) {
  const TContourClearance contour(L);
  const double least = r - view::EpsilonE3;
  for (size_t k = 0; k < path.Elements.size(); ++k) {
    TPlanarPiece piece;
    if (PlanarPieceOf(*path.Elements[k], piece) && contour.ComesCloser(piece, least))
      raiseJunctionFailure(owners[k], kOffsetGouges);
  }
}

void handOver(const TElementPointers& L, TOffsetPath& path, const TOwners& owners, double r,
              view::TView3DList& target) {
  refuseGouges(L, path, owners, r);
  for (std::unique_ptr<TGraphBase>& element : path.Elements)
    target.Add(std::move(element));
  path.Elements.clear();
}

// Every element as a cutting line between its ends: a contour that does
// not move in XY is just its z moves.
void copyAsLines(const TOffsetPathContext& context, const TElementPointers& L,
                 view::TView3DList& target, const char* perElement) {
  debug(context, "no elementes with xy-Change available");
  for (const TGraphBase* element : L) {
    target.Add(
        std::make_unique<view::TGBExG01>(element->P1(), element->P2(), nullptr, context.Layer));
    if (perElement)
      debug(context, perElement + std::to_string(element->ObjectID()));
  }
}

// An unchanged copy of each line and arc; other classes raise (open path)
// or are left out (closed path).
void copyUnchanged(const TElementPointers& L, view::TView3DList& target, bool raiseOnOther) {
  for (const TGraphBase* element : L) {
    if (kindOf(*element) == Kind::Other) {
      if (raiseOnOther)
        throw platform::Exception("unknown Element to process");
      continue;
    }
    target.Add(element->clone());
  }
}

TJunctionHandler handlerFor(Kind a, Kind b) {
  static constexpr TJunctionHandler table[3][3] = {
      {ProcessG01G01, ProcessG01G02, ProcessG01G03},
      {ProcessG02G01, ProcessG02G02, ProcessG02G03},
      {ProcessG03G01, ProcessG03G02, ProcessG03G03},
  };
  if (a == Kind::Other || b == Kind::Other)
    return nullptr;
  return table[static_cast<int>(a)][static_cast<int>(b)];
}

}  // namespace

bool IsFullCircle(const TGraphBase& El) {
  if (!isArc(kindOf(El)))
    return false;
  return withinXY(El.P1(), El.P2(), kFullCircleTolerance) &&
         view::CalcAbstand(El.P1(), centreOf(El)) >= kFullCircleTolerance;
}

bool MovesInXY(const TGraphBase& El) {
  return xyHasChanged(El) || IsFullCircle(El);
}

int SearchNextIndex(const TElementPointers& L, int StartIdx) {
  const int count = static_cast<int>(L.size());
  if (count == 0)
    return -2;
  for (int i = std::max(StartIdx, 0); i < count; ++i) {
    if (MovesInXY(*L[i]))
      return i;
  }
  return -1;
}

int SearchFullNextIndex(const TElementPointers& L, int StartIdx) {
  const int count = static_cast<int>(L.size());
  if (count < 2)
    return -2;
  const int found = SearchNextIndex(L, StartIdx);
  if (found >= 0 || StartIdx <= 0)
    return found < 0 ? -1 : found;
  for (int i = 0; i <= StartIdx && i < count; ++i) {
    if (MovesInXY(*L[i]))
      return i;
  }
  return -1;
}

int SearchPreviousIndex(const TElementPointers& L, int StartIdx) {
  const int count = static_cast<int>(L.size());
  if (count < 2)
    return -2;
  for (int i = std::min(StartIdx, count - 1); StartIdx > 0 && i >= 0; --i) {
    if (MovesInXY(*L[i]))
      return i;
  }
  for (int i = count - 1; i >= StartIdx && i >= 0; --i) {
    if (MovesInXY(*L[i]))
      return i;
  }
  return -1;
}

int ProcessG01G01(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Line, Kind::Line>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG01G02(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Line, Kind::Cw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG01G03(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Line, Kind::Ccw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG02G01(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Cw, Kind::Line>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG02G02(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Cw, Kind::Cw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG02G03(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Cw, Kind::Ccw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG03G01(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Ccw, Kind::Line>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG03G02(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Ccw, Kind::Cw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}
int ProcessG03G03(const TGraphBase& El, const TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, TVector& CurrentXY, TVector& CurrentXYStrich) {
  return handler<Kind::Ccw, Kind::Ccw>(El, En, PL, mode, radius, CurrentXY, CurrentXYStrich);
}

void CalcOpenPath(const TOffsetPathContext& Context, const TElementPointers* InList,
                  view::TView3DList& _PathList, double r, int Mode, TVector& P1, TVector& P1Strich,
                  TVector& Pe, TVector& PeStrich) {
  if (!InList || InList->empty())
    return;
  const TElementPointers& L = *InList;
  if (Mode == 40) {
    P1.Copy(L.front()->P1());
    P1Strich.Copy(P1);
    Pe.Copy(L.back()->P2());
    PeStrich.Copy(Pe);
    copyUnchanged(L, _PathList, true);
    return;
  }
  const int StartIdx = SearchNextIndex(L, 0);
  if (StartIdx < 0) {
    copyAsLines(Context, L, _PathList, nullptr);
    return;
  }
  refuseTooTightArcs(L, Mode, r);
  const TGraphBase& first = *L[StartIdx];
  P1.Copy(first.P1());
  P1Strich.Copy(offsetAt(first, first.P1(), Mode, r));
  const TVector start = P1Strich;
  TVector CurrentXY = P1;
  TVector CurrentXYStrich = P1Strich;
  TOffsetPath path{Context.Layer, {}};
  TOwners owners;
  for (int i = StartIdx; i < static_cast<int>(L.size()); ++i) {
    const TGraphBase& El = *L[i];
    if (!MovesInXY(El))
      continue;
    const int NextIdx = SearchNextIndex(L, i + 1);
    if (NextIdx < 0) {
      Pe.Copy(El.P2());
      PeStrich.Copy(offsetAt(El, El.P2(), Mode, r));
      if (runsBack(El, kindOf(El), CurrentXYStrich, PeStrich))
        raiseJunctionFailure(i, kOffsetRunsBack);
      appendOffset(path, El, kindOf(El), CurrentXYStrich, PeStrich);
      owners.resize(path.Elements.size(), i);
      debug(Context, "Set Pe and calc PeStrich and add element " + std::to_string(El.ObjectID()));
      continue;
    }
    const TGraphBase& En = *L[NextIdx];
    const TJunctionHandler process = handlerFor(kindOf(El), kindOf(En));
    if (!process) {
      debug(Context, "Unknown command in calc open path");
      handOver(L, path, owners, r, _PathList);
      return;
    }
    if (const int code = process(El, En, path, Mode, r, CurrentXY, CurrentXYStrich))
      raiseJunctionFailure(i, code);
    owners.resize(path.Elements.size(), i);
    debug(Context, "Calc element ID" + std::to_string(El.ObjectID()) + " and element ID" +
                       std::to_string(En.ObjectID()));
  }
  P1Strich.Copy(start);
  debug(Context, "------------------- end calc open path -------------------------------");
  handOver(L, path, owners, r, _PathList);
}

void CalcClosedPath(const TOffsetPathContext& Context, const TElementPointers* InList,
                    view::TView3DList& _PathList, double r, int Mode, TVector& P1,
                    TVector& P1Strich, TVector& Pe, TVector& PeStrich) {
  if (!InList || InList->empty())
    return;
  const TElementPointers& L = *InList;
  if (Mode == 40) {
    P1.Copy(L.front()->P1());
    P1Strich.Copy(P1);
    Pe.Copy(L.back()->P1());
    PeStrich.Copy(Pe);
    copyUnchanged(L, _PathList, false);
    return;
  }
  debug(Context, "--------------------- start calc closed path --------------------------");
  const int StartIdx = SearchFullNextIndex(L, 0);
  const int LastIdx = SearchPreviousIndex(L, 0);
  if (StartIdx == -1) {
    copyAsLines(Context, L, _PathList, "move z by element with ID ");
    return;
  }
  if (StartIdx == LastIdx)
    throw platform::Exception("StartIdx=LastIdx => offene Kontur, falscher Algorithmus");
  refuseTooTightArcs(L, Mode, r);

  // The closing corner, from the last moving element into the first, gives
  // the start of the path; its line starts at the last element's start.
  const TGraphBase& last = *L[LastIdx];
  const TGraphBase& first = *L[StartIdx];
  const Kind a = kindOf(last), b = kindOf(first);
  if (!handlerFor(a, b))
    throw platform::Exception("Error: Unknown command in calc open path");
  P1.Copy(first.P1());
  TVector CurrentXY = P1;
  const TJunctionRule rule = ruleFor(a, b);
  const TJunction closing = calcJunction(a, b, last, first, Mode, r, last.P1());
  if (closing.count < rule.lowestSuccess || !cornerFits(a, b, last, first, closing))
    raiseJunctionFailure(LastIdx, rule.code);
  P1Strich.Copy(nextStart(rule, closing));
  TVector CurrentXYStrich = P1Strich;

  TOffsetPath path{Context.Layer, {}};
  TOwners owners;
  for (int i = 0; i < static_cast<int>(L.size()); ++i) {
    const TGraphBase& El = *L[i];
    if (!MovesInXY(El))
      continue;
    const int NextIdx = SearchFullNextIndex(L, i + 1);
    if (NextIdx < 0)
      throw platform::Exception("Error, No changing element found in path");
    const TGraphBase& En = *L[NextIdx];
    const TJunctionHandler process = handlerFor(kindOf(El), kindOf(En));
    if (!process)
      throw platform::Exception("Error: Unknown command in calc open path");
    if (const int code = process(El, En, path, Mode, r, CurrentXY, CurrentXYStrich))
      raiseJunctionFailure(i, code);
    owners.resize(path.Elements.size(), i);
  }
  PeStrich.Copy(CurrentXYStrich);
  Pe.Copy(L.back()->P1());
  handOver(L, path, owners, r, _PathList);
}

}  // namespace nelvo::modeller
