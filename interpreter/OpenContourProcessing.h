#pragma once

#include <cstdint>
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

  // Writes s to the log while debugging is enabled; without a log it
  // raises "Errorlist = nil".
  void Debug(std::string_view s);
  bool DebugEnabled() const { return mDebugEnabled; }
  void SetDebugEnabled(bool enabled) { mDebugEnabled = enabled; }

  TCncObjectList& PathList;
  core::TMessageLogger* ErrorList;

protected:
  // The open-contour build for mode 41 or 42.
  void BuildOpenPath(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                     uint8_t Mode);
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
