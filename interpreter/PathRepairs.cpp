#include <array>
#include <cmath>

#include "core/CncMoves.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/ProgramTree.h"
#include "platform/Translate.h"

// Repairs of the program tree after the contour offsets: the auxiliary axes
// of tool-change sequences, and the moves that lead into and out of a
// contour.
//
// A contour's offset path starts and ends r beside the programmed contour,
// but the rapid approach, the plunge and the retract around it were written
// for the programmed points. The two walks move those points, in x and y
// only, onto the offset path:
//
//        G00 approach                 offset path
//     ------------------>S~~~~~~~~~~~~~~~~~~~~~~~~~~~~>
//                        ^ plunge     r
//                        P--------------------------->  programmed contour
//
// A walk goes away from the contour along the chain of moves joined to it
// and bends, axis by axis, the point where each move meets the chain while
// that point lies within 0.01 of the contour's programmed start (or end).
// The move's other point keeps its place until the next move met is bent
// at it, so the chain stays joined. An axis is left once a move meets the
// chain off the contour point or moves along that axis; the walk ends when
// both axes are left. A move the walk cannot bend (an arc, a drilled hole)
// leaves both axes, so the moves beyond it, which no longer touch the
// contour, keep their points.
//
// Feed moves outside any compensation sit in contours of mode 40 whose path
// is their program (the very moves, shared until a walk bends one: the
// contour is unshared first, so its program keeps the points as written),
// and sequences hold their moves in their path: the walks go through such
// paths as if their moves stood at top level.
// Any other contour or shape ends the walk, so a walk never reaches past the
// neighbouring contour.
namespace nelvo::interp {

namespace {

constexpr int32_t NoAuxPositionWarning = 220;
// Farther than this from the running position, an auxiliary coordinate
// stands for one the sequence left open.
constexpr double AuxUnsetDistance = 500000;  // mm
constexpr double OnContourTolerance = 0.01;  // mm
// Points of one chain that are the same point.
constexpr double JoinTolerance = 1e-6;  // mm

enum class TDirection { IntoContour, OutOfContour };

// A contour whose path is its program, moved through like top-level moves.
core::TGeometry* UncompensatedContour(core::TCncBase& object) {
  auto* contour = core::ExactCast<core::TGeometry>(&object);
  return contour != nullptr && contour->mGMode == core::TGeometry::NoCompensation ? contour : nullptr;
}

bool IsSequenceNode(const core::TCncBase& object) {
  const core::TCncKind kind = object.kind();
  return kind == core::TCncKind::ToolChange || kind == core::TCncKind::AutoToolMeasurement ||
         kind == core::TCncKind::R0Move;
}

// One walk away from a contour: backwards from its start into the moves
// that lead to it, or forwards from its end.
class TWalk {
public:
  // The boundary is a path move of `owner`, the contour walked from when it
  // shares its path with its program.
  TWalk(const core::TCVector& contourPoint, const core::TCVector& pathPoint, TDirection direction,
        core::TCncBase* boundary, core::TGeometry* owner)
      : mContourPoint(contourPoint),
        mPathPoint(pathPoint),
        mInto(direction == TDirection::IntoContour),
        mJoined(boundary),
        mJoinedOwner(owner) {}

  // Meets one root object; false once the walk is over.
  bool Step(core::TCncBase& object) {
    if (IsExactStraightMove(object)) {
      StepOnMove(object, nullptr);
    } else if (core::TGeometry* contour = UncompensatedContour(object);
               contour != nullptr || IsSequenceNode(object)) {
      const core::TCncObjectList& path = static_cast<const core::TCncList&>(object).mPathList;
      for (size_t k = 0; k < path.size() && !Done(); ++k) {
        core::TCncBase& member = *path[mInto ? path.size() - 1 - k : k];
        if (IsExactStraightMove(member)) {
          StepOnMove(member, contour);
        } else if (IsMainAxisMove(member)) {
          Leave();
        }
      }
    } else if (IsContourOrShape(object) || IsMainAxisMove(object)) {
      Leave();
    }
    return !Done();
  }

  // The program ends while the chain still stands on the contour point: a
  // retract written there keeps its direction, since nothing follows that
  // it would have to join.
  void ProgramEnds() {
    core::TCVector* end =
        !mInto && mJoined != nullptr && IsExactStraightMove(*mJoined) ? Far(*mJoined) : nullptr;
    for (int axis = 0; end != nullptr && axis < 2; ++axis) {
      if (!mLeft[static_cast<size_t>(axis)]) {
        Bend(*end, axis, *mJoined, mJoinedOwner);
      }
    }
  }

private:
  bool Done() const { return mLeft[0] && mLeft[1]; }
  void Leave() { mLeft = {true, true}; }

  // Into a contour a move meets the chain with its end, out of one with its
  // start; the point on the other side is where the next move joins.
  core::TCVector* Near(core::TCncBase& move) const { return (mInto ? move.mP2 : move.mP1).get(); }
  core::TCVector* Far(core::TCncBase& move) const { return (mInto ? move.mP1 : move.mP2).get(); }

  // Sets one axis of the point of move to the path point's. A move its
  // contour shares with the program is unshared first, so the program keeps
  // the point as written; the contour's other moves stay shared.
  void Bend(core::TCVector& point, int axis, const core::TCncBase& move,
            core::TGeometry* owner) const {
    const double value = mPathPoint.GetItem(axis);
    if (owner != nullptr && point.GetItem(axis) != value) {
      owner->UnshareMove(move);
    }
    point.SetItem(axis, value);
  }

  // `owner` is the uncompensated contour whose path holds the move, if any.
  void StepOnMove(core::TCncBase& move, core::TGeometry* owner) {
    core::TCVector* near = Near(move);
    const core::TCVector* far = Far(move);
    if (near == nullptr || far == nullptr) {
      return;
    }
    core::TCVector* joined =
        mJoined != nullptr && IsExactStraightMove(*mJoined) ? Far(*mJoined) : nullptr;
    for (int axis = 0; axis < 2; ++axis) {
      bool& left = mLeft[static_cast<size_t>(axis)];
      if (left) {
        continue;
      }
      const double old = near->GetItem(axis);
      if (std::fabs(old - mContourPoint.GetItem(axis)) >= OnContourTolerance) {
        left = true;
        continue;
      }
      Bend(*near, axis, move, owner);
      if (joined != nullptr && std::fabs(joined->GetItem(axis) - old) < JoinTolerance) {
        Bend(*joined, axis, *mJoined, mJoinedOwner);
      }
      left = std::fabs(far->GetItem(axis) - old) >= JoinTolerance;
    }
    mJoined = &move;
    mJoinedOwner = owner;
  }

  core::TCVector mContourPoint;  // programmed start (end) of the contour
  core::TCVector mPathPoint;     // start (end) of its offset path
  bool mInto;
  // The move met last, or the contour's own first (last) move: its far
  // point is where the chain goes on.
  core::TCncBase* mJoined;
  core::TGeometry* mJoinedOwner;  // the uncompensated contour holding mJoined, if any
  std::array<bool, 2> mLeft{};    // x, y
};

// The first (last) main-axis move of a compound node's path.
core::TCncBase* BoundaryMove(const core::TCncList& node, TDirection direction) {
  const core::TCncObjectList& path = node.mPathList;
  for (size_t k = 0; k < path.size(); ++k) {
    core::TCncBase& member = *path[direction == TDirection::IntoContour ? k : path.size() - 1 - k];
    if (IsMainAxisMove(member)) {
      return &member;
    }
  }
  return nullptr;
}

// Walks away from every contour and shape of the root list: backwards from
// its start, or forwards from its end.
void BendNeighbours(const core::TCncObjectList& root, TDirection direction) {
  const bool into = direction == TDirection::IntoContour;
  for (size_t i = 0; i < root.size(); ++i) {
    if (!IsContourOrShape(*root[i])) {
      continue;
    }
    auto& contour = static_cast<core::TGeometry&>(*root[i]);
    const core::TCncExG01* programmed = into ? contour.GetFirstGeo() : contour.GetLastGeo();
    const core::TCncExG01* path =
        into ? contour.GetFirstPathElement() : contour.GetLastPathElement();
    const core::TCVector* contourPoint =
        programmed == nullptr ? nullptr : (into ? programmed->mP1 : programmed->mP2).get();
    const core::TCVector* pathPoint =
        path == nullptr ? nullptr : (into ? path->mP1 : path->mP2).get();
    if (contourPoint == nullptr || pathPoint == nullptr) {
      continue;
    }
    TWalk walk(*contourPoint, *pathPoint, direction, BoundaryMove(contour, direction),
               UncompensatedContour(contour));
    if (into) {
      for (size_t j = i; j-- > 0 && walk.Step(*root[j]);) {
      }
    } else {
      size_t j = i + 1;
      while (j < root.size() && walk.Step(*root[j])) {
        ++j;
      }
      if (j == root.size()) {
        walk.ProgramEnds();
      }
    }
  }
}

// Fills one point's open auxiliary coordinates, or takes its set ones.
void RepairAuxPoint(core::TCVector* point, core::TCVector& running) {
  for (int axis = 0; point != nullptr && axis < core::MaxAxis; ++axis) {
    if (std::fabs(point->GetItem(axis) - running.GetItem(axis)) > AuxUnsetDistance) {
      point->SetItem(axis, running.GetItem(axis));
    } else {
      running.SetItem(axis, point->GetItem(axis));
    }
  }
}

}  // namespace

int32_t TCncProcessor::RepairTurret() {
  if (mC0Aux == nullptr) {
    mLogStack.Add(NoAuxPositionWarning, core::kNoLogLine, core::kNoLogLine, platform::tr("C0 aux not defined"));
    return -1;
  }
  core::TCVector running = *mC0Aux;
  for (const auto& object : mRootList) {
    const auto* change = core::ExactCast<core::TToolChange>(object.get());
    if (change == nullptr) {
      continue;
    }
    for (const auto& member : change->mPathList) {
      const core::TCncKind kind = member->kind();
      if (kind != core::TCncKind::ExG00Aux && kind != core::TCncKind::ExG01Aux) {
        continue;
      }
      RepairAuxPoint(member->mP1.get(), running);
      RepairAuxPoint(member->mP2.get(), running);
    }
  }
  return 0;
}

void TCncProcessor::ProcessCorrectionForward() {
  BendNeighbours(mRootList, TDirection::IntoContour);
}

void TCncProcessor::ProcessCorrectionBackward() {
  BendNeighbours(mRootList, TDirection::OutOfContour);
}

}  // namespace nelvo::interp
