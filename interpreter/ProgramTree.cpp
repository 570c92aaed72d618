/*
 * Sorts program objects by their kind value and casts only after that check, so no dynamic_cast is
 * needed. CompoundNode opens a node's path list to the walks over the tree, and CommandEntries
 * relies on ExactArc to find the arcs that count as chords.
 */
#include "interpreter/ProgramTree.h"

#include "core/CncArcs.h"

namespace nelvo::interp {

using core::TCncKind;

// A compound kind left out of this list would still be visited by ForEachInNode, but its members
// would be skipped.
const core::TCncList* CompoundNode(const core::TCncBase* object) {
  if (object == nullptr) {
    return nullptr;
  }
  switch (object->kind()) {
    case TCncKind::List:
    case TCncKind::ToolChange:
    case TCncKind::AutoToolMeasurement:
    case TCncKind::R0Move:
    case TCncKind::Geometry:
    case TCncKind::Shape:
    case TCncKind::FlatShape:
      return static_cast<const core::TCncList*>(object);
    default:
      return nullptr;
  }
}

core::TCncList* CompoundNode(core::TCncBase* object) {
  return const_cast<core::TCncList*>(CompoundNode(static_cast<const core::TCncBase*>(object)));
}

bool IsContourOrShape(const core::TCncBase& object) {
  const TCncKind kind = object.kind();
  return kind == TCncKind::Geometry || kind == TCncKind::Shape || kind == TCncKind::FlatShape;
}

bool IsMainAxisMove(const core::TCncBase& object) {
  switch (object.kind()) {
    case TCncKind::ExG00:
    case TCncKind::ExG01:
    case TCncKind::ExG02:
    case TCncKind::ExG03:
    case TCncKind::Zylinder:
      return true;
    default:
      return false;
  }
}

bool IsExactStraightMove(const core::TCncBase& object) {
  return object.kind() == TCncKind::ExG00 || object.kind() == TCncKind::ExG01;
}

core::TCncExG02* ExactArc(core::TCncBase& object) {
  const TCncKind kind = object.kind();
  return kind == TCncKind::ExG02 || kind == TCncKind::ExG03 ? static_cast<core::TCncExG02*>(&object)
                                                            : nullptr;
}

// Summed as a double so that an infinite chord count carries through to the result. A line and an
// arc of 12 chords give 13 with arcChords and 2 without.
double CommandEntries(const core::TCncObjectList& path, bool arcChords) {
  double entries = 0;
  for (const auto& member : path) {
    const core::TCncExG02* arc = arcChords ? ExactArc(*member) : nullptr;
    entries += arc != nullptr ? arc->ChordCount() : 1;
  }
  return entries;
}

}  // namespace nelvo::interp
