#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CncBase.h"
#include "core/MessageLogger.h"
#include "interpreter/OffsetPathCheck.h"

namespace nelvo::interp {

using core::TCncBase;
using core::TCncObjectList;
using core::TCVector;

// Tool-radius compensation: the path of the tool centre for a contour
// programmed under G41 (tool left of the direction of travel) or G42 (right).
//
// The invariant: every point of the path keeps exactly the tool radius r
// from the programmed contour, on the tool side, and the path is one
// unbroken chain of lines and arcs. Each element is offset by r along its
// normal: a line to a parallel line, an arc to a concentric arc of radius
// R + r or R - r (it grows when the tool runs outside the arc's curve).
// Where two elements meet, their offsets generally do not. With the tool
// on the left (G41), ---- the contour, ~~~~ the tool centre:
//
//      outside corner: turn right              inside corner: turn left
//
//      ~~~~~~~~~~~~~~.                                     ~ |
//                     '.  corner arc of                    ~ |
//      --------------+  ~  radius r around       ~~~~~~~~~~X |
//                    |  ~  the corner point                  |
//                    |  ~                        ------------+
//
//  - at an outside corner (the contour turns away from the tool) the two
//    offsets are joined by an arc of radius r around the programmed corner,
//    which keeps the distance r round the corner;
//  - at an inside corner (the contour turns towards the tool) both offsets
//    are cut where they intersect (X); a tool there touches both elements.
//
// The path is built corner by corner: a solver emits the offset of one
// element up to the corner with the next moving element, and the corner arc
// if any. Each appended object carries the block number and line of the
// programmed element it stands for, so the listing and the preview point
// back to the program line. Moves that do not change x/y (plunges, lifts)
// run vertically at the current offset point, and words (feeds, speeds)
// are cloned in their place.
//
// A contour the tool cannot follow is reported, never cut wrong in silence:
// offsets that do not meet at a corner (error 841), an arc whose offset
// radius falls below zero or an element whose offset runs backwards into
// its neighbour, a swallowtail (842), and a move that cannot be offset,
// after which nothing more is appended (843). What was built stays, so the
// preview shows where the contour went wrong.
//
// TOpenContourProcessing builds open contours: the path starts at the
// offset of the first element's start point and ends at the offset of the
// last element's end point. A builder serves one contour and keeps nothing
// of it; the path list and the log are the caller's.
//
// The same classes machine a contour milled to depth (roughing passes at
// r plus an allowance, stepping down, then one finishing pass at r); the
// offset paths of those passes keep only the moves in x/y and report where
// the programmed and the offset path start and end.

// Side of the roughing parameters: no offset (code 40), tool left of the
// direction of travel (41), tool right (42, also any other value).
enum TToolSide : uint8_t { tsNone = 0, tsLeft = 1, tsRight = 2 };

// The points a roughing path build reports: start and end of the
// programmed contour (P1, Pe) and of its offset path (P1Strich, PeStrich).
struct TPathEnds {
  TCVector& P1;
  TCVector& P1Strich;
  TCVector& Pe;
  TCVector& PeStrich;
};

class TOpenContourProcessing {
public:
  TOpenContourProcessing(TCncObjectList& PathL, core::TMessageLogger* ErrorL);
  virtual ~TOpenContourProcessing() = default;
  TOpenContourProcessing(const TOpenContourProcessing&) = delete;
  TOpenContourProcessing& operator=(const TOpenContourProcessing&) = delete;

  // Appends the offset path of the open contour InList for tool radius r
  // and the mode 40, 41 or 42 (any other value counts as 42) to _PathList.
  // Mode 40 appends a copy of every object. The four vectors are not used.
  // A contour whose first moving element is neither a line nor an arc
  // raises "Unkown geometry forh path calculation" before anything is
  // appended.
  void CalcOpenPathForNelvoDesk(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                                uint8_t Mode, TCVector& aP1, TCVector& aP1Strich, TCVector& aPe,
                                TCVector& aPeStrich);

  // The offset path of the open contour InList in the x/y plane, for
  // roughing and finishing: the path holds only moves that change x or y,
  // and the four points are written. Mode 40 rebuilds every line and arc
  // and raises "unknown Element to process" on anything else, before
  // anything is appended. A contour where nothing moves in x/y gives a
  // feed move per line, rapid or arc, unshifted. Where the build itself does
  // not reach a point (mode 40, nothing moving, a path cut short) it comes
  // from the path: P1 and P1Strich its first start, Pe and PeStrich its last
  // end. An empty contour appends nothing and leaves the points.
  void CalcOpenPath(const TCncObjectList& InList, TCncObjectList& _PathList, double r, uint8_t Mode,
                    TCVector& P1, TCVector& P1Strich, TCVector& Pe, TCVector& PeStrich);

  // Stores the roughing parameters. List, Current and the optional PStart
  // and PEnd are referred to, not copied: they must outlive Process.
  virtual void SetParams(const TCncObjectList& List, const TCVector& Current,
                         const TCVector* PStart, const TCVector* PEnd, double DeltaZ, double DeltaS,
                         double r, TToolSide Mode, double T, double DeltaT);
  // Machines the stored contour as an open one (ProcessOpenContour). The
  // closed class hides this with its own Process: a call through a
  // TOpenContourProcessing reference runs the open variant. Before
  // SetParams it raises "Roughing parameters not set".
  void Process();

  // Appends to PathList the machining of the contour List milled T deep:
  // a rapid to PStart when given, a rapid to DeltaZ above the contour's
  // start height over the path start, roughing passes every DeltaT down
  // along the offset by r + DeltaS, each run the other way round from the
  // one before, a finishing pass at r when DeltaS > 0, the lift to DeltaZ
  // above the start height, and a rapid to PEnd when given. Mode is the
  // code 40, 41 or 42. A DeltaS below 0 counts as 0: roughing at r leaves no
  // allowance for a finish. An empty contour appends nothing; an offset
  // path that stays empty gets no approach, passes or lift. Every move is
  // logged to ErrorList when there is one. Parameters that are not finite
  // raise "Roughing parameters must be finite", more than 10000 passes
  // "Too many roughing passes", both before anything is appended.
  void ProcessOpenContour(const TCncObjectList& List, const TCVector& Current,
                          const TCVector* PStart, const TCVector* PEnd, double DeltaZ,
                          double DeltaS, double r, uint8_t Mode, double T, double DeltaT);

  // Writes s to the log while debugging is enabled; without a log it
  // raises "Errorlist = nil".
  void Debug(std::string_view s);
  bool DebugEnabled() const { return mDebugEnabled; }
  void SetDebugEnabled(bool enabled) { mDebugEnabled = enabled; }

  TCncObjectList& PathList;
  core::TMessageLogger* ErrorList;

  // The roughing parameters of SetParams.
  const TCncObjectList* _List = nullptr;
  const TCVector* _Current = nullptr;
  const TCVector* _PStart = nullptr;
  const TCVector* _PEnd = nullptr;
  double _DeltaZ = 0;
  double _DeltaS = 0;
  double _r = 0;
  TToolSide _Mode = tsNone;
  double _Tiefe = 0;
  double _DeltaT = 0;

protected:
  // The open-contour build for mode 41 or 42. With ends it is the roughing
  // build: objects that do not move in x/y add nothing, a first element
  // that cannot be offset starts the path unshifted, and the points are
  // written.
  void BuildOpenPath(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                     uint8_t Mode, TPathEnds* ends = nullptr);
  // The roughing build's path for mode 40 (every line and arc rebuilt;
  // anything else raises, or is dropped with dropOthers) and for a contour
  // where nothing moves in x/y (a feed move per line, rapid or arc). The
  // points come from the path appended.
  void AppendRebuilt(const TCncObjectList& InList, TCncObjectList& _PathList, bool dropOthers,
                     TPathEnds& ends);
  void AppendUnshifted(const TCncObjectList& InList, TCncObjectList& _PathList, TPathEnds& ends);
  // P1 and P1Strich from the first start of the path appended from index
  // `from` on, Pe and PeStrich from its last end; nothing for an empty one.
  static void EndsFromPath(const TCncObjectList& _PathList, size_t from, TPathEnds& ends);
  // The roughing parameters, or "Roughing parameters not set".
  void RequireParams() const;
  // The code 40, 41 or 42 of a side.
  static uint8_t ModeCode(TToolSide Mode);
  // A counted log entry on the element's line and block.
  void Report(int number, const TCncBase& El, std::string_view text);
  void ReportCornerFailed(const TCncBase& El);
  void ReportNoOffset(const TCncBase& En);
  // Reports 842 on every element where the tool does not fit.
  void ReportToolTooLarge(const std::vector<TElementOffset>& contour, bool closed, double r,
                          uint8_t Mode);

  enum class TCornerOutcome { Solved, Failed, NoSolver };
  // Solves the corner between the moving element El and the next one, En,
  // reports a failed corner and notes El's offset in `entry`. A pair
  // without a solver ends the path, reported on En.
  TCornerOutcome SolveCorner(const TCncBase& El, const TCncBase& En, TCncObjectList& _PathList,
                             uint8_t Mode, double r, TCVector& CurrentXY, TCVector& CurrentXYStrich,
                             std::string_view noSolverText, TElementOffset& entry);

  static void CloneAll(const TCncObjectList& InList, TCncObjectList& _PathList);
  static void AppendClone(const TCncBase& El, TCncObjectList& _PathList);
  // An object that does not move in x/y: a word is cloned; a move (a
  // line, a rapid, an arc whose ends meet) runs vertically at the current
  // offset point with its own z and a. True for a move.
  static bool AppendStill(const TCncBase& El, TCVector& CurrentXY, TCVector& CurrentXYStrich,
                          TCncObjectList& _PathList);
  static std::string IdText(const TCncBase& El);
  // The moving elements of InList in order, none offset yet.
  static std::vector<TElementOffset> MovingElements(const TCncObjectList& InList);

private:
  bool mDebugEnabled = false;
};

}  // namespace nelvo::interp
