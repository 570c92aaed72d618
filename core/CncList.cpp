/*
 * Finds and shifts moves within object lists. The searches and OffsetMotions all rest on AsMoveOf,
 * which picks objects by exact kind, so the kinds handed in decide what counts.
 */
#include "core/CncList.h"

#include <algorithm>
#include <ranges>

namespace nelvo::core {

namespace {

// The cast is unchecked: a tag in kinds that belongs to no move class would make the result
// invalid.
TCncExG01* AsMoveOf(TCncBase* object, std::span<const TCncKind> kinds) {
  const bool wanted = object != nullptr && std::ranges::find(kinds, object->kind()) != kinds.end();
  return wanted ? static_cast<TCncExG01*>(object) : nullptr;
}

template <class Range>
TCncExG01* FindMove(Range&& members, std::span<const TCncKind> kinds) {
  for (const auto& member : members) {
    if (TCncExG01* move = AsMoveOf(member.get(), kinds)) {
      return move;
    }
  }
  return nullptr;
}

}  // namespace

TCncList::TCncList(int32_t aN, int32_t aPL, std::string_view aHint) : TCncBase(aN, aPL, aHint) {}

TCncList::TCncList(const TCncList* instance) : TCncBase(instance) {}

TCncExG01* TCncList::GetFirstPathElement() const {
  return FirstOf(mPathList, kFeedKinds);
}

TCncExG01* TCncList::GetLastPathElement() const {
  return LastOf(mPathList, kFeedKinds);
}

TCncExG01* TCncList::MoveOf(TCncBase* object, MoveKinds kinds) {
  return AsMoveOf(object, kinds);
}

TCncExG01* TCncList::FirstOf(const TCncObjectList& list, MoveKinds kinds) {
  return FindMove(list, kinds);
}

TCncExG01* TCncList::LastOf(const TCncObjectList& list, MoveKinds kinds) {
  // The reversed view makes the last match the first one found, without copying the list.
  return FindMove(list | std::views::reverse, kinds);
}

void TCncList::OffsetMotions(const TCncObjectList& list, const TCVector& Offsett) {
  for (const auto& member : list) {
    if (TCncExG01* motion = MoveOf(member.get(), kMotionKinds)) {
      // AddOfs is virtual, so an arc is shifted by its own override.
      motion->AddOfs(Offsett);
    }
  }
}

}  // namespace nelvo::core
