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
// A walk goes away from the contour and changes every point it meets that
// lies within 0.01 of the contour's programmed start (or end). Each axis
// has a flag, set at the first point off the contour point on that axis;
// the walk ends once every flag it watches is set. A feed move outside any
// compensation (a plunge, a G01 retract) sits in a contour of mode 40 whose
// path is a copy of its program: the walks go through such a path as if its
// moves stood at top level. Any other contour or shape ends the walk, so a
// walk never reaches past the neighbouring contour.
namespace nelvo::interp {

namespace {

constexpr int32_t NoAuxPositionWarning = 220;
// Farther than this from the running position, an auxiliary coordinate
// stands for one the sequence left open.
constexpr double AuxUnsetDistance = 500000;  // mm
constexpr double OnContourTolerance = 0.01;  // mm

// Flags of a walk: end x, end y, start x, start y.
struct TWalk {
  core::TCVector contourPoint;  // programmed start (end) of the contour
  core::TCVector pathPoint;     // start (end) of its offset path
  std::array<bool, 4> flags{};

  // Moves x and y of point onto the path point where they lie on the
  // contour point; flags the axes where they do not.
  void Bend(core::TCVector* point, size_t firstFlag) {
    for (int axis = 0; point != nullptr && axis < 2; ++axis) {
      if (std::fabs(point->GetItem(axis) - contourPoint.GetItem(axis)) < OnContourTolerance) {
        point->SetItem(axis, pathPoint.GetItem(axis));
      } else {
        flags[firstFlag + static_cast<size_t>(axis)] = true;
      }
    }
  }
  void BendEnd(core::TCncBase& move) { Bend(move.mP2.get(), 0); }
  void BendBoth(core::TCncBase& move) {
    Bend(move.mP2.get(), 0);
    Bend(move.mP1.get(), 2);
  }
  bool EndDone() const { return flags[0] && flags[1]; }
  bool AllDone() const { return EndDone() && flags[2] && flags[3]; }
};

bool IsSequenceNode(const core::TCncBase& object) {
  const core::TCncKind kind = object.kind();
  return kind == core::TCncKind::ToolChange || kind == core::TCncKind::AutoToolMeasurement ||
         kind == core::TCncKind::R0Move;
}

// A contour whose path is its program, moved through like top-level moves.
const core::TGeometry* UncompensatedContour(const core::TCncBase& object) {
  const auto* contour = core::ExactCast<core::TGeometry>(&object);
  return contour != nullptr && contour->mGMode == 40 ? contour : nullptr;
}

enum class TStep { Go, Stop };
enum class TDirection { IntoContour, OutOfContour };

// A straight move met by the walk: into a contour its end counts, out of
// one both of its points.
TStep StepOnMove(core::TCncBase& move, TWalk& walk, TDirection direction) {
  if (direction == TDirection::IntoContour) {
    walk.BendEnd(move);
    return walk.EndDone() ? TStep::Stop : TStep::Go;
  }
  walk.BendBoth(move);
  return walk.AllDone() ? TStep::Stop : TStep::Go;
}

// One root object of the walk, which goes away from the contour.
TStep WalkStep(core::TCncBase& object, TWalk& walk, TDirection direction) {
  const bool into = direction == TDirection::IntoContour;
  if (IsExactStraightMove(object)) {
    return StepOnMove(object, walk, direction);
  }
  if (const core::TGeometry* contour = UncompensatedContour(object)) {
    const core::TCncObjectList& path = contour->mPathList;
    for (size_t k = 0; k < path.size(); ++k) {
      core::TCncBase& member = *path[into ? path.size() - 1 - k : k];
      if (IsExactStraightMove(member) && StepOnMove(member, walk, direction) == TStep::Stop) {
        return TStep::Stop;
      }
    }
    return TStep::Go;
  }
  if (IsSequenceNode(object)) {
    const auto& sequence = static_cast<const core::TToolChange&>(object);
    if (core::TCncExG01* move = into ? sequence.GetLastGeo() : sequence.GetFirstGeo()) {
      walk.BendBoth(*move);
    }
    return walk.AllDone() ? TStep::Stop : TStep::Go;
  }
  return IsContourOrShape(object) ? TStep::Stop : TStep::Go;
}

// Walks away from every contour and shape of the root list: backwards from
// its start, or forwards from its end.
void BendNeighbours(const core::TCncObjectList& root, TDirection direction) {
  const bool into = direction == TDirection::IntoContour;
  for (size_t i = 0; i < root.size(); ++i) {
    if (!IsContourOrShape(*root[i])) {
      continue;
    }
    const auto& contour = static_cast<const core::TGeometry&>(*root[i]);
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
    TWalk walk{*contourPoint, *pathPoint};
    if (into) {
      for (size_t j = i; j-- > 0 && WalkStep(*root[j], walk, direction) == TStep::Go;) {
      }
    } else {
      for (size_t j = i + 1; j < root.size() && WalkStep(*root[j], walk, direction) == TStep::Go;
           ++j) {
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
    mLogStack.Add(NoAuxPositionWarning, 0, 0, platform::tr("C0 aux not defined"));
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
