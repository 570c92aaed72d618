/*
 * Walks the contour's objects once, in order, and appends the matching piece of tool-centre path
 * for each. Two points carry the state: CurrentXY on the programmed contour and CurrentXYStrich on
 * the offset path, where the next piece starts. A moving element is solved together with the next
 * moving one, and the last one runs to the offset of its own end. The offset emitted for each
 * element is noted on the way, because the fit of the tool can be judged only once the walk is
 * over.
 */
#include "interpreter/OpenContourProcessing.h"

#include <memory>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/OCopy.h"
#include "interpreter/ContourElement.h"
#include "interpreter/ContourSearch.h"
#include "interpreter/CornerSolvers.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

constexpr uint8_t kNoOffset = 40;

}  // namespace

TOpenContourProcessing::TOpenContourProcessing(TCncObjectList& PathL, core::TMessageLogger* ErrorL)
    : PathList(PathL), ErrorList(ErrorL) {}

void TOpenContourProcessing::Debug(std::string_view s) {
  if (!mDebugEnabled) {
    return;
  }
  if (ErrorList == nullptr) {
    throw platform::Exception("Errorlist = nil");
  }
  ErrorList->Add(s);
}

void TOpenContourProcessing::Report(int number, const TCncBase& El, std::string_view text) {
  // Unlike Debug, this needs the log even with debugging off: without one, the first reported
  // error raises and ends the build.
  if (ErrorList == nullptr) {
    throw platform::Exception("Errorlist = nil");
  }
  ErrorList->Add(number, El.mPL, El.mN, platform::tr(text));
}

void TOpenContourProcessing::ReportCornerFailed(const TCncBase& El) {
  Report(841, El, "Radius compensation: offset elements do not meet at this corner");
}

void TOpenContourProcessing::ReportNoOffset(const TCncBase& En) {
  Report(843, En, "Radius compensation: element cannot be offset, rest of contour dropped");
}

void TOpenContourProcessing::ReportToolTooLarge(const std::vector<TElementOffset>& contour,
                                                bool closed, double r, uint8_t Mode) {
  // Elements without an offset still get the radius test: under G41 a counter-clockwise arc of
  // radius 3 with r = 5 gives 3 - 5 = -2 and is reported.
  for (const TCncBase* El : FindToolTooLarge(contour, closed, r, Mode)) {
    Report(842, *El, "Radius compensation: tool radius too large for this contour element");
  }
}

void TOpenContourProcessing::AppendClone(const TCncBase& El, TCncObjectList& _PathList) {
  _PathList.push_back(core::OCopy(&El));
}

void TOpenContourProcessing::CloneAll(const TCncObjectList& InList, TCncObjectList& _PathList) {
  _PathList.reserve(_PathList.size() + InList.size());
  for (const auto& El : InList) {
    AppendClone(*El, _PathList);
  }
}

bool TOpenContourProcessing::AppendStill(const TCncBase& El, TCVector& CurrentXY,
                                         TCVector& CurrentXYStrich, TCncObjectList& _PathList) {
  const bool rapid = core::IsExactly<core::TCncExG00>(&El);
  const bool move = rapid || core::IsExactly<core::TCncExG01>(&El) || AsArc(El) != nullptr;
  // A move that lacks one of its points cannot be placed on the offset path, so it is cloned like
  // a word.
  if (!move || El.mP1 == nullptr || El.mP2 == nullptr) {
    AppendClone(El, _PathList);
    return false;
  }
  // Both ends share the offset point's x/y: at (10, 5), a plunge from z 2 to z -3 runs from (10,
  // 5, 2) to (10, 5, -3).
  const TCVector from(CurrentXYStrich.x(), CurrentXYStrich.y(), El.mP1->z(), El.mP1->a());
  const TCVector to(CurrentXYStrich.x(), CurrentXYStrich.y(), El.mP2->z(), El.mP2->a());
  if (rapid) {
    _PathList.push_back(std::make_unique<core::TCncExG00>(El.mN, El.mPL, from, to));
  } else {
    _PathList.push_back(std::make_unique<core::TCncExG01>(El.mN, El.mPL, from, to));
  }
  // The offset point takes over only z and a; its x/y must stay, or the next element would not
  // join the path.
  CurrentXY.Assign(El.mP2.get());
  CurrentXYStrich.z() = El.mP2->z();
  CurrentXYStrich.a() = El.mP2->a();
  return true;
}

TOpenContourProcessing::TCornerOutcome TOpenContourProcessing::SolveCorner(
    const TCncBase& El, const TCncBase& En, TCncObjectList& _PathList, uint8_t Mode, double r,
    TCVector& CurrentXY, TCVector& CurrentXYStrich, std::string_view noSolverText,
    TElementOffset& entry) {
  const size_t before = _PathList.size();
  const std::optional<int> result =
      ProcessCorner(El, En, _PathList, Mode, r, CurrentXY, CurrentXYStrich);
  // An empty result means no solver for this pair, zero a solved corner, any other value a failed
  // one. After a failure entry.offset stays null and the walk goes on.
  if (!result) {
    Debug(noSolverText);
    ReportNoOffset(En);
    return TCornerOutcome::NoSolver;
  }
  if (*result != 0) {
    ReportCornerFailed(El);
    return TCornerOutcome::Failed;
  }
  // The solver appends the element's offset first and a corner arc after it, so back() could be
  // the arc. The pointer survives growth of the list, which moves the owning pointers and not the
  // objects.
  entry.offset = _PathList[before].get();
  return TCornerOutcome::Solved;
}

std::string TOpenContourProcessing::IdText(const TCncBase& El) {
  return std::to_string(El.ObjectID());
}

std::vector<TElementOffset> TOpenContourProcessing::MovingElements(const TCncObjectList& InList) {
  std::vector<TElementOffset> moving;
  for (const auto& El : InList) {
    if (MovesInXY(*El)) {
      moving.push_back({El.get(), nullptr});
    }
  }
  return moving;
}

void TOpenContourProcessing::CalcOpenPathForNelvoDesk(const TCncObjectList& InList,
                                                      TCncObjectList& _PathList, double r,
                                                      uint8_t Mode, TCVector& /*aP1*/,
                                                      TCVector& /*aP1Strich*/, TCVector& /*aPe*/,
                                                      TCVector& /*aPeStrich*/) {
  if (Mode == kNoOffset) {
    CloneAll(InList, _PathList);
    return;
  }
  BuildOpenPath(InList, _PathList, r, Mode);
}

void TOpenContourProcessing::BuildOpenPath(const TCncObjectList& InList, TCncObjectList& _PathList,
                                           double r, uint8_t Mode, TPathEnds* ends) {
  const int StartIdx = SearchNextIndex(InList, 0);
  if (StartIdx < 0) {
    // Without motion in x/y there is no direction to offset along; ends stays unwritten here.
    CloneAll(InList, _PathList);
    return;
  }
  const size_t before = _PathList.size();
  const TCncBase& first = *InList[StartIdx];
  TCVector P1Strich(*first.mP1);
  // OffsetEndPoint stands first so that it also runs when ends is given; with the operands
  // swapped, a roughing build would start unshifted.
  if (!OffsetEndPoint(first, true, Mode, r, P1Strich) && ends == nullptr) {
    throw platform::Exception("Unkown geometry forh path calculation");
  }
  if (ends != nullptr) {
    // A first element that cannot be offset starts the path unshifted; the
    // walk reports it where it cuts the path off.
    Debug("Calc P1 and P1 Strich ID = " + IdText(first));
    ends->P1.Assign(first.mP1.get());
    ends->P1Strich.Assign(&P1Strich);
  }
  TCVector CurrentXY(*first.mP1);
  TCVector CurrentXYStrich(P1Strich);
  // Holds one entry per object that passes MovesInXY, the same test the loop uses, so k stays in
  // step with the walk.
  std::vector<TElementOffset> contour = MovingElements(InList);
  size_t k = 0;  // the moving element being emitted
  bool reachedEnd = false;
  for (int i = 0; i < static_cast<int>(InList.size()); ++i) {
    const TCncBase& El = *InList[i];
    if (!MovesInXY(El)) {
      if (ends != nullptr) {
        Debug("G01 move in z ignored " + IdText(El));
      } else if (AppendStill(El, CurrentXY, CurrentXYStrich, _PathList)) {
        Debug("G01 move in z ignored " + IdText(El));
      }
      continue;
    }
    TElementOffset& entry = contour[k++];
    // Still objects are skipped in this search, so in line, plunge, line the corner is solved
    // first and the plunge then runs at the point the solver left.
    const int NextIdx = SearchNextIndex(InList, i + 1);
    if (NextIdx >= 0) {
      const TCncBase& En = *InList[NextIdx];
      const TCornerOutcome outcome =
          SolveCorner(El, En, _PathList, Mode, r, CurrentXY, CurrentXYStrich,
                      "Unknown command in calc open path", entry);
      if (outcome == TCornerOutcome::NoSolver) {
        break;
      }
      if (ends != nullptr) {
        Debug("Calc element ID" + IdText(El) + " and element ID" + IdText(En));
      }
      continue;
    }
    // The last moving element ends at the offset of its own end point.
    TCVector end;
    if (!OffsetEndPoint(El, false, Mode, r, end)) {
      ReportNoOffset(El);
      break;
    }
    if (ends != nullptr) {
      Debug("Set Pe and calc PeStrich and add element " + IdText(El));
      ends->Pe.Assign(El.mP2.get());
      ends->PeStrich.Assign(&end);
      reachedEnd = true;
    }
    // Must come before CurrentXYStrich is advanced, which is still the start of this piece.
    AppendElementOffset(El, CurrentXYStrich, end, _PathList);
    entry.offset = _PathList.back().get();
    CurrentXYStrich.Assign(&end);
    CurrentXY.Assign(El.mP2.get());
  }
  if (ends != nullptr && !reachedEnd) {
    // Cut short: the path ends where the tool stands, not at an offset
    // point never reached.
    ends->Pe.Assign(&CurrentXY);
    ends->PeStrich.Assign(&CurrentXYStrich);
    // The list may already hold objects from earlier calls, so only growth since `before` shows
    // that this build appended something.
    if (_PathList.size() > before) {
      ends->PeStrich.Assign(_PathList.back()->mP2.get());
    }
  }
  // Also runs after a walk that was cut short, so the elements already offset are still checked.
  ReportToolTooLarge(contour, false, r, Mode);
}

}  // namespace nelvo::interp
