#include <algorithm>

#include "core/CncArcs.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/ProgramTree.h"

// The command list: the program tree flattened into execution order. It
// holds plain pointers into the root list, the compound nodes' path lists,
// the arcs' chord lists and the start-up list. Chords live only until their
// arc's next CalcPoly, so a build always replaces the whole list.
namespace nelvo::interp {

void TCncProcessor::GenerateCommandList() {
  mCommandList.clear();
  ClearStartupList();
  // Marks of an earlier partial run would show done work that now runs.
  ForEachInTree(mRootList,
                [](core::TCncBase& object) { object.SetState(core::sfIgnoreCAM, false); });
  mCommandList.reserve(CommandCount());
  for (const auto& object : mRootList) {
    AppendToCommandList(*object, false);
  }
}

size_t TCncProcessor::CommandCount() const {
  // Arcs that are cut into chords add more; the list grows for those.
  size_t count = 0;
  for (const auto& object : mRootList) {
    const core::TCncList* node = CompoundNode(object.get());
    count += node != nullptr ? node->mPathList.size() : 1;
  }
  return count;
}

void TCncProcessor::AppendToCommandList(core::TCncBase& object, bool skipIgnored) {
  if (skipIgnored && (object.mFlags & core::sfIgnoreCAM) != 0) {
    return;
  }
  core::TCncList* node = CompoundNode(&object);
  if (node == nullptr) {
    mCommandList.push_back(&object);
    return;
  }
  // A compound node stands in the list as its path, never as itself.
  for (const auto& member : node->mPathList) {
    if (!skipIgnored || (member->mFlags & core::sfIgnoreCAM) == 0) {
      AppendPathMember(*member);
    }
  }
}

void TCncProcessor::AppendPathMember(core::TCncBase& object) {
  const bool arc =
      core::IsExactly<core::TCncExG02>(&object) || core::IsExactly<core::TCncExG03>(&object);
  if (!mArcApproximation || !arc) {
    mCommandList.push_back(&object);
    return;
  }
  auto& circle = static_cast<core::TCncExG02&>(object);
  circle.CalcPoly();
  for (const auto& chord : *circle.PolyList()) {
    mCommandList.push_back(chord.get());
  }
}

int32_t TCncProcessor::SetProgramLineFlag(int32_t LineNo, uint16_t Flag, bool Enable) {
  const auto entry =
      std::find_if(mCommandList.begin(), mCommandList.end(),
                   [LineNo](const core::TCncBase* object) { return object->mPL == LineNo; });
  if (entry == mCommandList.end()) {
    return -1;
  }
  (*entry)->SetState(Flag, Enable);
  return 0;
}

void TCncProcessor::ClearStartupList() {
  if (mStartupList.empty()) {
    return;
  }
  std::erase_if(mCommandList, [this](const core::TCncBase* entry) {
    return std::any_of(mStartupList.begin(), mStartupList.end(),
                       [entry](const auto& object) { return object.get() == entry; });
  });
  mStartupList.clear();
}

void TCncProcessor::ClearRootList() {
  mCommandList.clear();
  mGeometryList = nullptr;
  mRootList.clear();
}

}  // namespace nelvo::interp
