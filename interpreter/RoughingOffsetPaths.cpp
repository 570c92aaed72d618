/*
 * Decides how a contour becomes a tool path and appends the result to the path list. The open and
 * the closed entry point test in the same order: the no-offset mode rebuilds the elements as they
 * are, a contour without a usable element is passed on as straight feed moves, and the rest goes
 * to the builder that offsets by the radius. The start and end points of the new path travel
 * through the helpers in one TPathEnds.
 */
#include <memory>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/ContourElement.h"
#include "interpreter/ContourSearch.h"
#include "interpreter/CornerSolvers.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"

namespace nelvo::interp {

namespace {

constexpr uint8_t kNoOffset = 40;

bool HasEnds(const TCncBase& El) {
  return El.mP1 != nullptr && El.mP2 != nullptr;
}

// Moves of the tool in x, y, z and a; the auxiliary moves hold other axes
// in their points and never pass for one.
bool IsToolMove(const TCncBase& El) {
  // The ends are part of the test because AppendUnshifted dereferences both points of what passes
  // here.
  return (IsLineOrArc(El) || core::IsExactly<core::TCncExG00>(&El)) && HasEnds(El);
}

}  // namespace

// The argument from is the length of the path before the append: with 5 elements there and 3
// added, the start comes from index 5 and the end from index 7. If nothing was added, the ends
// keep their values. Without an offset both points of a pair are the same.
void TOpenContourProcessing::EndsFromPath(const TCncObjectList& _PathList, size_t from,
                                          TPathEnds& ends) {
  if (_PathList.size() <= from) {
    return;
  }
  ends.P1.Assign(_PathList[from]->mP1.get());
  ends.P1Strich.Assign(_PathList[from]->mP1.get());
  ends.Pe.Assign(_PathList.back()->mP2.get());
  ends.PeStrich.Assign(_PathList.back()->mP2.get());
}

// With dropOthers, elements that are not lines or arcs with both ends are left out, as for closed
// contours; without it they raise an exception, as for open ones.
void TOpenContourProcessing::AppendRebuilt(const TCncObjectList& InList, TCncObjectList& _PathList,
                                           bool dropOthers, TPathEnds& ends) {
  // Built aside first, so that a refused object leaves the path as it was.
  TCncObjectList rebuilt;
  for (const auto& El : InList) {
    if (IsLineOrArc(*El) && HasEnds(*El)) {
      TCVector to(*El->mP2);
      AppendElementOffset(*El, *El->mP1, to, rebuilt);
    } else if (!dropOthers) {
      throw platform::Exception("unknown Element to process");
    }
  }
  const size_t before = _PathList.size();
  for (auto& El : rebuilt) {
    _PathList.push_back(std::move(El));
  }
  EndsFromPath(_PathList, before, ends);
}

void TOpenContourProcessing::AppendUnshifted(const TCncObjectList& InList,
                                             TCncObjectList& _PathList, TPathEnds& ends) {
  Debug("no elementes with xy-Change available");
  const size_t before = _PathList.size();
  for (const auto& El : InList) {
    Debug("move z by element with ID " + IdText(*El));
    if (IsToolMove(*El)) {
      // Rapids become feed moves here as well, and elements that are no tool moves are left out.
      _PathList.push_back(std::make_unique<core::TCncExG01>(El->mN, El->mPL, *El->mP1, *El->mP2));
    }
  }
  EndsFromPath(_PathList, before, ends);
}

void TOpenContourProcessing::CalcOpenPath(const TCncObjectList& InList, TCncObjectList& _PathList,
                                          double r, uint8_t Mode, TCVector& P1, TCVector& P1Strich,
                                          TCVector& Pe, TCVector& PeStrich) {
  TPathEnds ends{P1, P1Strich, Pe, PeStrich};
  Debug("--------------------- start calc open path --------------------------");
  // This mode is tested first, so it also covers contours that do not move in the plane. The
  // radius r has no effect in it.
  if (Mode == kNoOffset) {
    AppendRebuilt(InList, _PathList, false, ends);
  } else if (SearchNextIndex(InList, 0) < 0) {
    AppendUnshifted(InList, _PathList, ends);
  } else {
    BuildOpenPath(InList, _PathList, r, Mode, &ends);
  }
  Debug("------------------- end calc open path -------------------------------");
}

void TClosedContourProcessing::CalcClosedPath(const TCncObjectList& InList,
                                              TCncObjectList& _PathList, double r, uint8_t Mode,
                                              TCVector& P1, TCVector& P1Strich, TCVector& Pe,
                                              TCVector& PeStrich) {
  TPathEnds ends{P1, P1Strich, Pe, PeStrich};
  Debug("--------------------- start calc closed path --------------------------");
  if (Mode == kNoOffset) {
    AppendRebuilt(InList, _PathList, true, ends);
  } else {
    const int StartIdx = SearchFullNextIndex(InList, 0);
    const int LastIdx = SearchPreviousIndex(InList, 0);
    // Has to come before the comparison below: if both searches gave -1, the indexes would be
    // equal and the moves of the contour would be lost instead of passed on unshifted.
    if (StartIdx == -1) {
      AppendUnshifted(InList, _PathList, ends);
    } else if (StartIdx == LastIdx) {
      // One moving element has no corner to close on.
      Debug("StartIdx=LastIdx => offene Kontur, falscher Algorithmus");
    } else {
      BuildClosedPath(InList, _PathList, r, Mode, StartIdx, LastIdx, &ends);
    }
  }
  Debug("------------------- end calc closed path -------------------------------");
}

}  // namespace nelvo::interp
