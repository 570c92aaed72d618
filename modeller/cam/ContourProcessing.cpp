/*
 * Turns a contour into tool moves: the contour is offset sideways by the tool radius, cut in
 * passes of increasing depth and, if an allowance is set, cut once more at full depth along the
 * final offset. SetParams stores the job and must come before Process, which picks the open or
 * closed variant; both end up in machine. There the offset paths are calculated first, then
 * roughing and finishing append moves to one shared container, whose last point tells each phase
 * where the tool stands. PathList receives the result only at the end. CreateShape is independent
 * of this and builds a wire model of the contour extruded downwards.
 */
#include "modeller/cam/ContourProcessing.h"

#include <string>

#include "platform/Exceptions.h"
#include "platform/Rounding.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

using view::TGraphBase;
using view::TVector;

namespace {

// The cast is unchecked, so call this only after ObjectID has shown an ExG02 or ExG03. The
// reference points into the arc and is passed on by address, so the arc must stay alive meanwhile.
const TVector& centreOf(const TGraphBase& arc) {
  return static_cast<const view::TGBArc&>(arc).M();
}

TVector at(const TVector& p, double z) {
  return TVector(p.x(), p.y(), z);
}

std::string id(const TGraphBase& element) {
  return std::to_string(element.ObjectID());
}

// Every element of a pass list at the pass's depth.
void lowerTo(view::TView3DList& path, double depth) {
  // Sets an absolute height, so repeated calls don't add up, but the original heights are lost:
  // read them from the path before the first call.
  for (const auto& element : path.List())
    element->SetZ(depth);
}

}  // namespace

// What every phase of one computation shares.
struct TCamOpenContourProcessing::TPass {
  bool closed;
  double DeltaZ;
  // Total depth, counted positive downwards from the contour's height; the deepest cut lies at
  // that height minus T.
  double T;
  double DeltaT;
  // Absolute z of the finishing cut. It stays 0 during roughing, which works out its own depth for
  // each pass.
  double depth;
  TVector P1Strich;  // of the pass's own path
  TVector PeStrich;
};

TCamOpenContourProcessing::TCamOpenContourProcessing(view::TView3DList* PathL, TCamLog* ErrorL)
    : TCamBase(PathL, ErrorL) {}

// Only the pointers are kept, so the list and the points must outlive the call to Process.
// Current, PStart and PEnd may be null; machine then leaves out the matching moves.
void TCamOpenContourProcessing::SetParams(const TElementPointers* List, const TVector* Current,
                                          const TVector* PStart, const TVector* PEnd, double DeltaZ,
                                          double DeltaS, double r, view::TCorrection Mode, double T,
                                          double DeltaT) {
  _List = List;
  _Current = Current;
  _PStart = PStart;
  _PEnd = PEnd;
  _DeltaZ = DeltaZ;
  _DeltaS = DeltaS;
  _r = r;
  _Mode = Mode;
  _Tiefe = T;
  _DeltaT = DeltaT;
}

// Maps the mode to the codes the offset calculation takes: 40 follows the contour itself, 41 is
// left, and every other value counts as 42.
int TCamOpenContourProcessing::correctionCode() const {
  switch (_Mode) {
    case view::TCorrection::correction_center:
      return 40;
    case view::TCorrection::correction_left:
      return 41;
    default:
      return 42;
  }
}

void TCamOpenContourProcessing::Process() {
  ProcessOpenContour(_List, _Current, _PStart, _PEnd, _DeltaZ, _DeltaS, _r, correctionCode(),
                     _Tiefe, _DeltaT);
}

void TCamClosedContourProcessing::Process() {
  ProcessClosedContour(_List, _Current, _PStart, _PEnd, _DeltaZ, _DeltaS, _r, correctionCode(),
                       _Tiefe, _DeltaT);
}

// Messages share mErrorList with the container's own errors; without that list, or with debugging
// off, they are dropped.
void TCamOpenContourProcessing::Debug(const std::string& s) const {
  if (mEnableDebug && mErrorList)
    mErrorList->push_back(s);
}

TOffsetPathContext TCamOpenContourProcessing::offsetContext() const {
  // The lambda holds this, so the context must not outlive the object. Offset elements get the
  // G01s layer for open and closed contours alike.
  return {mLayer_G01s, [this](const std::string& s) { Debug(s); }};
}

void TCamOpenContourProcessing::CalcOpenPath(const TElementPointers* InList,
                                             view::TView3DList& _PathList, double r, int Mode,
                                             TVector& P1, TVector& P1Strich, TVector& Pe,
                                             TVector& PeStrich) const {
  // The namespace is needed: the bare name would find this member function, not the free function
  // that does the work.
  modeller::CalcOpenPath(offsetContext(), InList, _PathList, r, Mode, P1, P1Strich, Pe, PeStrich);
}

void TCamClosedContourProcessing::CalcClosedPath(const TElementPointers* InList,
                                                 view::TView3DList& _PathList, double r, int Mode,
                                                 TVector& P1, TVector& P1Strich, TVector& Pe,
                                                 TVector& PeStrich) const {
  modeller::CalcClosedPath(offsetContext(), InList, _PathList, r, Mode, P1, P1Strich, Pe, PeStrich);
}

void TCamOpenContourProcessing::CalcShortestPath(const TVector* /*PStart*/, const TVector* /*Pend*/,
                                                 const TElementPointers* /*Geo*/) {
  Debug("TODO: Calc shortest Path für all holes...");
}

void TCamOpenContourProcessing::ProcessOpenContour(const TElementPointers* List,
                                                   const TVector* Current, const TVector* PStart,
                                                   const TVector* PEnd, double DeltaZ,
                                                   double DeltaS, double r, int Mode, double T,
                                                   double DeltaT) {
  machine(false, List, Current, PStart, PEnd, DeltaZ, DeltaS, r, Mode, T, DeltaT);
}

void TCamClosedContourProcessing::ProcessClosedContour(const TElementPointers* List,
                                                       const TVector* Current,
                                                       const TVector* PStart, const TVector* PEnd,
                                                       double DeltaZ, double DeltaS, double r,
                                                       int Mode, double T, double DeltaT) {
  machine(true, List, Current, PStart, PEnd, DeltaZ, DeltaS, r, Mode, T, DeltaT);
}

// Shared by both contour kinds. An exception from the offset calculation leaves PathList
// untouched, because both paths are calculated before the first move is made.
void TCamOpenContourProcessing::machine(bool closed, const TElementPointers* List,
                                        const TVector* Current, const TVector* PStart,
                                        const TVector* PEnd, double DeltaZ, double DeltaS, double r,
                                        int Mode, double T, double DeltaT) {
  int passes = 0;
  if (DeltaT > 0) {
    // Rounds the number of passes up: T 5 with DeltaT 2 gives 2.5, rounded to 2, and the 1 left
    // over adds a third pass. T 7 gives 3.5, rounded to 4, with nothing left over.
    passes = static_cast<int>(platform::roundEven(T / DeltaT));
    if (T - passes * DeltaT > 0)
      ++passes;
  }
  // The two phases are switched independently: without DeltaT there is no roughing and finishing
  // cuts the whole depth at once; without DeltaS roughing is the only cut.
  const bool rough = DeltaT > 0;
  const bool finish = DeltaS > 0;
  auto roughPath = std::make_unique<view::TView3DList>();
  auto finishPath = std::make_unique<view::TView3DList>();
  TVector P1Schrupp, P1StrichSchrupp, PeSchrupp, PeStrichSchrupp;
  TVector P1Schlicht, P1StrichSchlicht, PeSchlicht, PeStrichSchlicht;
  const TOffsetPathContext context = offsetContext();
  const auto calc = closed ? modeller::CalcClosedPath : modeller::CalcOpenPath;
  if (rough) {
    // Roughing stays DeltaS further out: with r 3 and DeltaS 0.2 the centre runs at 3.2, leaving
    // 0.2 for the finishing path at 3.
    calc(context, List, *roughPath, r + DeltaS, Mode, P1Schrupp, P1StrichSchrupp, PeSchrupp,
         PeStrichSchrupp);
  }
  if (finish) {
    calc(context, List, *finishPath, r, Mode, P1Schlicht, P1StrichSchlicht, PeSchlicht,
         PeStrichSchlicht);
  }

  TCamListContainer b(Current, mErrorList);
  b.SetzFeedValue(mzFeed);
  b.SetxyFeedValue(mxyFeed);
  b.SetLayer(mLayer_G00, mLayer_G01s);
  // The clearance height is measured from the first element's start; a null or empty list counts
  // as height 0.
  const double z0 = List && !List->empty() ? double{List->front()->P1().z()} : 0.0;
  const TVector above = at(rough ? P1StrichSchrupp : P1StrichSchlicht, z0 + DeltaZ);
  const bool anyPass = rough || finish;
  if (Current) {
    if (PStart)
      b.LineTo(PStart, 0, 0);
    if (anyPass)
      b.LineTo(&above, 0, 0);
  } else if (PStart) {
    if (!closed)
      Debug("G00 from Current to PStart.z " + sc(*PStart));
    // With no current position, PStart is entered as the last point without a move, so the path
    // begins there.
    b.LastVec().Copy(*PStart);
    if (anyPass)
      b.LineTo(&above, 0, 0);
  } else if (anyPass) {
    // Neither a current position nor a start point is given: the path begins directly above the
    // first cut.
    b.LastVec().Copy(above);
  } else {
    // Nothing to cut and no known start: PEnd is only noted as the last point, and the return
    // leaves PathList as it was.
    if (PEnd)
      b.LastVec().Copy(*PEnd);
    return;
  }

  // A positive DeltaT is not enough: T 0 gives 0 passes, and finishing must then make its own
  // approach and plunge.
  const bool roughs = roughPath->GetCount() > 0 && passes > 0;
  const bool finishes = finishPath->GetCount() > 0 && finish;
  TPass pass{closed, DeltaZ, T, DeltaT, 0, P1StrichSchrupp, PeStrichSchrupp};
  if (roughs)
    roughing(pass, b, *roughPath, passes, finishes);
  if (finishes) {
    // The pass still carries the roughing corners; finishing needs those of its own path, which
    // lies DeltaS closer to the contour.
    pass.P1Strich = P1StrichSchlicht;
    pass.PeStrich = PeStrichSchlicht;
    if (roughs) {
      // The tool is at full depth after the last roughing pass.
      pass.depth = b.LastVec().z();
    } else {
      pass.depth = double{P1StrichSchlicht.z()} - T;
    }
    // The number of passes tells finishing whether the tool is already down and, by being odd or
    // even, at which end of an open contour it stands.
    finishing(pass, b, *finishPath, roughs ? passes : 0);
  }
  if (PEnd) {
    // Comes after the phases because the last one to run has lifted the tool to clearance height,
    // so this move starts above the contour.
    b.LineTo(PEnd, 0, 0);
    Debug("G00 to Pend");
  }
  if (PathList)
    b.Copy(*PathList);
  Debug("---------------end contour processing--------------");
  ClearGraphList(roughPath);
  ClearGraphList(finishPath);
}

void TCamOpenContourProcessing::roughing(const TPass& pass, TCamListContainer& b,
                                         view::TView3DList& path, int passes,
                                         bool finishingFollows) const {
  // Roughing and finishing use opposite G01 layers, and the assignment is swapped between open and
  // closed contours.
  b.SetLayer(mLayer_G00, pass.closed ? mLayer_G01a : mLayer_G01s);
  const TVector start = at(pass.P1Strich, double{pass.P1Strich.z()} + pass.DeltaZ);
  Debug("G00 to P1SchruppStrich + DeltaZ" + sc(start));
  b.LineTo(&start, 0, 0);
  const auto& elements = path.List();
  // Must be read before lowerTo overwrites the heights. The first element that moves in XY sets
  // the reference; if none does, the front element's height stays.
  double zStart = elements.front()->P1().z();
  for (const auto& element : elements) {
    if (xyHasChanged(*element)) {
      zStart = element->P1().z();
      break;
    }
  }
  // The log lines for single cuts are written for open contours only.
  const bool talk = !pass.closed;
  double depth = zStart;
  for (int i = 0; i < passes; ++i) {
    // The last pass goes straight to the full depth, taking whatever remains: from 0 with T 5 and
    // DeltaT 2 the depths are -2, -4 and -5.
    depth = i == passes - 1 ? zStart - pass.T : depth - pass.DeltaT;
    Debug("G01 eintauchen auf " + DebugNumber(depth));
    // The plunge happens where the previous pass ended, at the z feed; the xy feed must be set
    // again before the first cut along the path.
    b.SetzFeed();
    b.LineToZ(depth, 0, 1);
    b.SetxyFeed();
    lowerTo(path, depth);
    // Passes alternate in direction, so the tool needn't lift and travel back. A return pass takes
    // the elements from last to first and each from P2 to P1.
    const bool forward = i % 2 == 0;
    for (size_t k = 0; k < elements.size(); ++k) {
      const TGraphBase& e = *elements[forward ? k : elements.size() - 1 - k];
      const int32_t kind = e.ObjectID();
      if (kind == view::ObjID_ExG01) {
        if (talk)
          Debug("Schruppen forward El: " + id(e) + " Type " + "2" + MS(e.P1(), e.P2()));
        b.LineTo(forward ? &e.P2() : &e.P1(), 0, 1);
      } else if (kind == view::ObjID_ExG02) {
        if (talk && !forward)
          Debug("Schruppen return El: " + id(e) + " Type " + "2" + MS(e.P2(), e.P1()));
        // Travelling an arc backwards reverses its sense of rotation, so 2 becomes 3 here and 3
        // becomes 2 below; the centre stays the same.
        b.CircleTo(&centreOf(e), forward ? &e.P2() : &e.P1(), 0, forward ? 2 : 3);
      } else if (kind == view::ObjID_ExG03) {
        if (talk && forward)
          Debug("Schruppen forward El: " + id(e) + " Type " + "3" + MS(e.P1(), e.P2()));
        b.CircleTo(&centreOf(e), forward ? &e.P2() : &e.P1(), 0, forward ? 3 : 2);
      } else {
        Debug(forward ? "unbekannter Geometriebefehl in Processopencontour"
                      : "unbekannter Geometriebefehl beim Schruppen");
      }
    }
  }
  // Lifts to DeltaZ above the contour: depth -5 with T 5 and DeltaZ 2 ends at 2. If finishing
  // follows, the tool stays down, since machine reads the finishing depth from the last point.
  if (!finishingFollows)
    b.LineToZ(depth + pass.T + pass.DeltaZ, 0, 0);
}

void TCamOpenContourProcessing::finishing(const TPass& pass, TCamListContainer& b,
                                          view::TView3DList& path, int roughingPasses) const {
  b.SetLayer(mLayer_G00, pass.closed ? mLayer_G01s : mLayer_G01a);
  // Without roughing the tool is not yet in the material, so it first goes above the start; the
  // entry move below then plunges vertically.
  if (roughingPasses == 0) {
    const TVector start = at(pass.P1Strich, double{pass.P1Strich.z()} + pass.DeltaZ);
    Debug("G00 to P1SchruppStrich + DeltaZ" + sc(start));
    b.LineTo(&start, 0, 0);
  }
  const double depth = pass.depth;
  const double retract = depth + pass.T + pass.DeltaZ;
  lowerTo(path, depth);
  const auto& elements = path.List();
  const bool talk = !pass.closed;
  // The tool stands at the far end of an open contour after an odd number
  // of roughing passes: it finishes back from there.
  const bool backward = !pass.closed && roughingPasses % 2 == 1;
  const TVector entry = at(backward ? pass.PeStrich : pass.P1Strich, depth);
  Debug(std::string(backward ? "G01 to PeStrichSchlicht x:" : "G01 to P1StrichSchlicht x:") +
        DebugNumber(entry.x()) + " y:" + DebugNumber(entry.y()));
  // After roughing this is a sideways cut at constant depth, from the end of the roughing path to
  // the neighbouring end of the finishing path.
  b.LineTo(&entry, 0, 1);
  const TVector* reached = nullptr;
  for (size_t k = 0; k < elements.size(); ++k) {
    const TGraphBase& e = *elements[backward ? elements.size() - 1 - k : k];
    const int32_t kind = e.ObjectID();
    const TVector& target = backward ? e.P1() : e.P2();
    if (kind == view::ObjID_ExG01) {
      if (talk) {
        Debug(backward ? "Schruppen forward El: " + id(e) + " Type " + "2" + MS(e.P1(), e.P2())
                       : "Schlichten forward El: " + id(e) + " Type " + "2" + MS(e.P1(), e.P2()));
      }
      b.LineTo(&target, 0, 1);
    } else if (kind == view::ObjID_ExG02 || kind == view::ObjID_ExG03) {
      const bool clockwise = kind == view::ObjID_ExG02;
      if (talk) {
        Debug("Schlichten forward El: " + id(e) + " Type " + (clockwise ? "2" : "3") +
              (backward ? MS(e.P2(), e.P1()) : MS(e.P1(), e.P2())));
      }
      // Gives 2 for a clockwise arc run forwards or a counterclockwise one run backwards, and 3
      // for the other two cases.
      b.CircleTo(&centreOf(e), &target, 0, clockwise != backward ? 2 : 3);
    } else {
      Debug("unbekannter Befehl beim Schlichtvorgang");
      continue;
    }
    reached = &target;
  }
  // Lifts vertically from the end of the last element cut; if no element was cut, from wherever
  // the tool stands.
  const TVector up = at(reached ? *reached : b.LastVec(), retract);
  b.LineTo(&up, 0, 0);
}

// Each element gets a copy lowered by Depht and vertical lines joining the two. Null arguments do
// nothing; an unlisted kind throws midway, when Shape has already been cleared and may hold
// earlier elements.
void TCamOpenContourProcessing::CreateShape(const TElementPointers* Geo, view::TView3DList* Shape,
                                            double Depht) {
  if (!Geo || !Shape)
    return;
  Shape->Clear();
  const TGraphBase* lastCopy = nullptr;
  for (const TGraphBase* element : *Geo) {
    switch (element->ObjectID()) {
      case view::ObjID_GraphBase:
      case view::ObjID_Line:
      case view::ObjID_Point:
      case view::ObjID_PolyLine:
      case view::ObjID_PLine:
      case view::ObjID_Arc:
      case view::ObjID_Circle:
      case view::ObjID_ExGroup:
      case view::ObjID_ExG00:
      case view::ObjID_ExG01:
      case view::ObjID_ExG02:
      case view::ObjID_ExTool:
      case view::ObjID_ExCylinder:
      case view::ObjID_ExCenter:
      case view::ObjID_ExPStart:
      case view::ObjID_ExPEnd:
        break;
      default:
        throw platform::Exception("Unknown class type" + std::string(element->className()));
    }
    std::unique_ptr<TGraphBase> copy = element->clone();
    copy->SetZ(double{copy->P1().z()} - Depht);
    // Shape owns the copy; the raw pointer is kept to draw the joining lines and stays in use
    // after the loop.
    lastCopy = Shape->Get(Shape->Add(std::move(copy)));
    view::TLayer* layer = element->Layer();
    const int32_t kind = element->ObjectID();
    const auto* poly = dynamic_cast<const view::TGBPLine*>(element);
    const bool walls =
        (kind == view::ObjID_PLine || kind == view::ObjID_Arc || kind == view::ObjID_PolyLine) &&
        poly && !poly->LineList().empty();
    if (!walls) {
      // One line at the start is enough: the next element's start, or the closing line after the
      // loop, covers the end.
      Shape->Add(std::make_unique<view::TGBLine>(element->P1(), lastCopy->P1(), nullptr, layer));
      continue;
    }
    const auto& segments = poly->LineList();
    // Thins out the lines on finely divided curves: 10 segments give 10 lines, 25 use every second
    // one and give 13, 100 use every tenth and give 10.
    const size_t every = segments.size() <= 10 ? 1 : segments.size() / 10;
    for (size_t k = 0; k < segments.size(); k += every) {
      const TVector& top = segments[k]->P1();
      Shape->Add(
          std::make_unique<view::TGBLine>(top, at(top, double{top.z()} - Depht), nullptr, layer));
    }
  }
  // Closes the far end of the last element, which no start line covers; lastCopy is null only for
  // an empty Geo.
  if (lastCopy) {
    const TGraphBase& last = *Geo->back();
    Shape->Add(std::make_unique<view::TGBLine>(last.P2(), lastCopy->P2(), nullptr, last.Layer()));
  }
}

// Destroys the list and leaves the caller's pointer null, so a second call does no harm; pointers
// to its elements are invalid afterwards. The result is always 0.
int ClearGraphList(std::unique_ptr<view::TView3DList>& List) {
  List.reset();
  return 0;
}

}  // namespace nelvo::modeller
