#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/CncBase.h"
#include "core/CncMoves.h"

namespace nelvo::core {

// A program object that holds a sequence of others: the base of the
// tool-change, measurement and reference-move sequences and of contours and
// shapes. The node owns every member of its path list; the list always
// exists, and a copy starts with it empty.
class TCncList : public TCncBase {
  NELVO_CNC_KIND(TCncList, List)
public:
  TCncList(int32_t aN, int32_t aPL, std::string_view aHint);
  // The base part only: a copy carries no members.
  explicit TCncList(const TCncList* instance);

  // The members of the path list. A contour answers for its geometry list
  // instead, so which count a caller gets depends on the type it holds.
  int32_t Count() const { return static_cast<int32_t>(mPathList.size()); }

  // The first (last) path member that is exactly a feed move or an arc;
  // rapid moves do not count. Null when there is none.
  virtual TCncExG01* GetFirstPathElement() const;
  virtual TCncExG01* GetLastPathElement() const;

  TCncObjectList mPathList;  // the sequence, or a contour's tool path

protected:
  // The kinds the searches below accept are all move classes, so what they
  // find is a TCncExG01 or one of its descendants.
  using MoveKinds = std::span<const TCncKind>;
  static constexpr std::array kFeedKinds{TCncKind::ExG01, TCncKind::ExG02, TCncKind::ExG03};
  static constexpr std::array kMotionKinds{TCncKind::ExG00, TCncKind::ExG01, TCncKind::ExG02,
                                           TCncKind::ExG03};

  // The object as a move when its exact kind is one of kinds, else null.
  static TCncExG01* MoveOf(TCncBase* object, MoveKinds kinds);
  // The first (last) member whose exact kind is one of kinds; null when none.
  static TCncExG01* FirstOf(const TCncObjectList& list, MoveKinds kinds);
  static TCncExG01* LastOf(const TCncObjectList& list, MoveKinds kinds);
  // Moves every member of an exact motion kind (rapid, feed, arc) by the
  // offset; other members stay where they are.
  static void OffsetMotions(const TCncObjectList& list, const TCVector& Offsett);
};

}  // namespace nelvo::core
