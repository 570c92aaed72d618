#pragma once

#include "core/CncBase.h"
#include "core/CncList.h"

namespace nelvo::core {
class TCncExG02;
}

// Small questions the passes ask of the program tree. Kinds are compared
// exactly; where a family is meant it is spelled out here once.
namespace nelvo::interp {

// The object as a compound node (sequence, tool change, measurement,
// reference move, contour or shape); null for any other object.
core::TCncList* CompoundNode(core::TCncBase* object);
const core::TCncList* CompoundNode(const core::TCncBase* object);

// True for a contour or shape node: a TGeometry of any kind.
bool IsContourOrShape(const core::TCncBase& object);

// True for a move of the main axes: a rapid, a feed move, an arc or a
// drilled hole. Auxiliary moves carry the axes B to E in their points and
// never stand for a main-axis position.
bool IsMainAxisMove(const core::TCncBase& object);

// True for a straight move of exactly the rapid or feed class.
bool IsExactStraightMove(const core::TCncBase& object);

// The object as an arc of exactly the clockwise or counter-clockwise class,
// the ones the command list splits into chords; null otherwise.
core::TCncExG02* ExactArc(core::TCncBase& object);

// The entries a path puts into the command list: an arc its chords when
// arcs are approximated (infinity for one that cannot be split), anything
// else one.
double CommandEntries(const core::TCncObjectList& path, bool arcChords);

// Calls visit on a root object and, for a compound node, on every member of
// its path list.
template <class Visit>
void ForEachInNode(core::TCncBase& object, Visit visit) {
  visit(object);
  if (const core::TCncList* node = CompoundNode(&object); node != nullptr) {
    for (const auto& member : node->mPathList) {
      visit(*member);
    }
  }
}

// ForEachInNode over every root object.
template <class Visit>
void ForEachInTree(const core::TCncObjectList& root, Visit visit) {
  for (const auto& object : root) {
    ForEachInNode(*object, visit);
  }
}

}  // namespace nelvo::interp
