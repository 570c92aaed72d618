#include "interpreter/ClosedContourProcessing.h"

#include <cmath>
#include <memory>
#include <optional>

#include "core/CncArcs.h"
#include "interpreter/ContourElement.h"
#include "interpreter/ContourSearch.h"
#include "interpreter/CornerSolvers.h"
#include "interpreter/PlanePoint.h"
#include "platform/Exceptions.h"

namespace nelvo::interp {

namespace {

constexpr uint8_t kNoOffset = 40;
constexpr uint8_t kToolLeft = 41;
constexpr double kClosingGap = 0.001;  // mm: what rounding leaves at the closing corner

// The roughing passes run the path round and round: its first start and
// last end are made the very point P1Strich in x, y and z. Only a path that
// closed on it within rounding is touched; one whose closing failed keeps
// its ends rather than have its last element bent across the contour.
void CloseAtStart(TCncObjectList& path, size_t from, const TCVector& P1Strich) {
  if (path.size() < from + 2) {
    return;
  }
  TCVector& start = *path[from]->mP1;
  TCVector& end = *path.back()->mP2;
  if (std::hypot(start.x() - P1Strich.x(), start.y() - P1Strich.y()) > kClosingGap ||
      std::hypot(end.x() - P1Strich.x(), end.y() - P1Strich.y()) > kClosingGap) {
    return;
  }
  for (TCVector* p : {&start, &end}) {
    p->x() = P1Strich.x();
    p->y() = P1Strich.y();
    p->z() = P1Strich.z();
  }
}

}  // namespace

void TClosedContourProcessing::CalcClosedPathForNelvoDesk(
    const TCncObjectList& InList, TCncObjectList& _PathList, double r, uint8_t Mode,
    TCVector& /*aP1*/, TCVector& /*aP1Strich*/, TCVector& /*aPe*/, TCVector& /*aPeStrich*/) {
  if (Mode == kNoOffset) {
    CloneAll(InList, _PathList);
    return;
  }
  Debug("--------------------- start calc closed path --------------------------");
  const int StartIdx = SearchFullNextIndex(InList, 0);
  const int LastIdx = SearchPreviousIndex(InList, 0);
  if (StartIdx == -1) {
    Debug("no elementes with xy-Change available");
    for (const auto& El : InList) {
      Debug("move z by element with ID " + IdText(*El));
      AppendClone(*El, _PathList);
    }
  } else if (StartIdx == LastIdx) {
    Debug("StartIdx=LastIdx => offene Kontur, falscher Algorithmus");
    BuildOpenPath(InList, _PathList, r, Mode);
  } else {
    BuildClosedPath(InList, _PathList, r, Mode, StartIdx, LastIdx);
  }
  Debug("------------------- end calc closed path -------------------------------");
}

void TClosedContourProcessing::BuildClosedPath(const TCncObjectList& InList,
                                               TCncObjectList& _PathList, double r, uint8_t Mode,
                                               int StartIdx, int LastIdx, TPathEnds* ends) {
  const TCncBase& last = *InList[LastIdx];
  const TCncBase& first = *InList[StartIdx];
  if (!IsLineOrArc(last) || !IsLineOrArc(first)) {
    throw platform::Exception("Unkown geometry forh path calculation");
  }
  // The closing corner, solved on the side: where its solver leaves the
  // offset point is where the path begins, so the last solver, meeting the
  // same corner, closes the path exactly. A failed closing corner starts the
  // path at the first element's own offset start; the walk meets the corner
  // again at its end and reports it there.
  Debug("Calc Start Point");
  TCVector P1Strich(*first.mP1);
  bool closingFailed = false;
  {
    TCncObjectList scratch;
    TCVector corner(*last.mP1);
    closingFailed = *ProcessCorner(last, first, scratch, Mode, r, corner, P1Strich) != 0;
    if (closingFailed) {
      OffsetEndPoint(first, true, Mode, r, P1Strich);
    }
  }
  P1Strich.z() = first.mP1->z();
  P1Strich.a() = first.mP1->a();
  TCVector CurrentXY(*first.mP1);
  TCVector CurrentXYStrich(P1Strich);
  const size_t before = _PathList.size();
  std::vector<TElementOffset> contour = MovingElements(InList);
  size_t k = 0;  // the moving element being emitted
  for (int i = 0; i < static_cast<int>(InList.size()); ++i) {
    const TCncBase& El = *InList[i];
    if (!MovesInXY(El)) {
      Debug("G01 move in z ignored " + IdText(El));
      if (ends == nullptr) {
        AppendStill(El, CurrentXY, CurrentXYStrich, _PathList);
      }
      continue;
    }
    TElementOffset& entry = contour[k++];
    // The search wraps round: the last moving element pairs with the first.
    const int NextIdx = SearchFullNextIndex(InList, i + 1);
    if (NextIdx < 0) {
      Debug("error, no changing element found in path");
      continue;
    }
    const TCornerOutcome corner =
        SolveCorner(El, *InList[NextIdx], _PathList, Mode, r, CurrentXY, CurrentXYStrich,
                    "unknown command in calc open path", entry);
    if (corner == TCornerOutcome::NoSolver) {
      break;
    }
    if (corner == TCornerOutcome::Failed && i == LastIdx) {
      closingFailed = false;  // reported by the walk
    }
  }
  if (closingFailed) {
    ReportCornerFailed(last);  // the walk ended before the closing corner
  }
  if (ends != nullptr) {
    CloseAtStart(_PathList, before, P1Strich);
    ends->P1.Assign(first.mP1.get());
    ends->P1Strich.Assign(&P1Strich);
    ends->Pe.Assign(last.mP2.get());
    ends->PeStrich.Assign(_PathList.size() > before ? _PathList.back()->mP2.get() : &P1Strich);
  }
  ReportToolTooLarge(contour, true, r, Mode);
}

int TClosedContourProcessing::ProcessCircle(const TCncBase& El, TCncObjectList& _PathList,
                                            uint8_t Mode, double R) {
  const auto* arc = core::ExactCast<core::TCncExG02>(&El);
  const bool clockwise = arc != nullptr;
  if (arc == nullptr) {
    arc = core::ExactCast<core::TCncExG03>(&El);
  }
  if (arc == nullptr) {
    throw platform::Exception("Unkown geometry forh path calculation");
  }
  if (Mode == kNoOffset) {
    AppendClone(El, _PathList);
    return 0;
  }
  const bool outside = (Mode == kToolLeft) == clockwise;
  const TPlanePoint outward = (TPlanePoint(*arc->mP2) - TPlanePoint(*arc->mM)).Unit();
  const TPlanePoint moved = TPlanePoint(*arc->mP1) + (outside ? outward : -outward) * R;
  TCVector start(*arc->mP1);
  TCVector end(*arc->mP2);
  WriteXY(start, moved);
  WriteXY(end, moved);
  if (clockwise) {
    _PathList.push_back(std::make_unique<core::TCncExG02>(El.mN, El.mPL, start, end, *arc->mM));
  } else {
    _PathList.push_back(std::make_unique<core::TCncExG03>(El.mN, El.mPL, start, end, *arc->mM));
  }
  return 0;
}

}  // namespace nelvo::interp
