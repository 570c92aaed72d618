#include "core/OCopy.h"

#include <string>

#include "platform/Exceptions.h"

namespace nelvo::core {

namespace {

// The kinds a stored sequence may hold. Sequence nodes are not among them:
// handing back the node itself would give it two owners.
bool IsSequenceMember(TCncKind kind) {
  switch (kind) {
    case TCncKind::ExG01:
    case TCncKind::ExG00:
    case TCncKind::ExG01Aux:
    case TCncKind::ExG00Aux:
    case TCncKind::ExG02:
    case TCncKind::ExG03:
    case TCncKind::Zylinder:
    case TCncKind::G:
    case TCncKind::M:
    case TCncKind::F:
    case TCncKind::S:
    case TCncKind::N:
    case TCncKind::Mex:
    case TCncKind::G10:
    case TCncKind::G04:
    case TCncKind::W0:
      return true;
    case TCncKind::Base:
    case TCncKind::Pop:
    case TCncKind::G92:
    case TCncKind::FAux:
    case TCncKind::T:
    case TCncKind::List:
    case TCncKind::ToolChange:
    case TCncKind::AutoToolMeasurement:
    case TCncKind::R0Move:
    case TCncKind::Geometry:
    case TCncKind::Shape:
    case TCncKind::FlatShape:
      return false;
  }
  return false;
}

}  // namespace

std::unique_ptr<TCncBase> OCopy(const TCncBase* T) {
  if (T == nullptr) {
    throw platform::Exception("Error in FillpathList");
  }
  if (!IsSequenceMember(T->kind())) {
    throw platform::Exception("Unknown class in tool change defintion " +
                              std::string(T->className()));
  }
  // Each of these classes copies exactly what a sequence needs: moves the
  // base part, arcs their centre without chords, words their values.
  return T->clone();
}

}  // namespace nelvo::core
