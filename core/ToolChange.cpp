/*
 * Shifts a tool-change sequence by an offset and finds its first and last straight moves; both
 * searches share one list of two kinds, so arcs and other members are passed over.
 */
#include "core/ToolChange.h"

#include <array>

namespace nelvo::core {

namespace {

constexpr std::array kStraightKinds{TCncKind::ExG00, TCncKind::ExG01};

}  // namespace

TToolChange::TToolChange(int32_t aN, int32_t aPL, int32_t aToolNumber)
    : TCncList(aN, aPL, "Tool change"), mToolNumber(aToolNumber) {}

TToolChange::TToolChange(const TToolChange* instance) : TCncList(instance) {}

void TToolChange::AddOfs(const TCVector& Offsett) {
  TCncBase::AddOfs(Offsett);
  OffsetMotions(mPathList, Offsett);
}

TCncExG01* TToolChange::GetLastGeo() const {
  return LastOf(mPathList, kStraightKinds);
}

TCncExG01* TToolChange::GetFirstGeo() const {
  return FirstOf(mPathList, kStraightKinds);
}

}  // namespace nelvo::core
