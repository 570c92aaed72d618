#include <algorithm>
#include <cmath>

#include "core/CncArcs.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/GeneratorLimits.h"
#include "interpreter/ProgramLineError.h"
#include "interpreter/ProgramTree.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

// The command list: the program tree flattened into execution order. It
// holds plain pointers into the root list, the compound nodes' path lists,
// the arcs' chord lists and the start-up list. Chords live only until their
// arc's next CalcPoly, so a build always replaces the whole list.
namespace nelvo::interp {

void TCncProcessor::GenerateCommandList() {
  mCommandList.clear();
  ClearStartupList();
  mCommandList.reserve(CommandCount());
  // Marks of an earlier partial run would show done work that now runs.
  // A root object and its path lose them just before they are appended, so
  // a million moves are read in one walk, not two; should the walk fail
  // part way, the rest still lose theirs.
  const auto clearMarks = [](core::TCncBase& object) {
    object.SetState(core::sfIgnoreCAM, false);
  };
  try {
    for (const auto& object : mRootList) {
      ForEachInNode(*object, clearMarks);
      AppendToCommandList(*object, false);
    }
  } catch (...) {
    ForEachInTree(mRootList, clearMarks);
    throw;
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
    AppendEntry(object);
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
  core::TCncExG02* circle = mArcApproximation ? ExactArc(object) : nullptr;
  if (circle == nullptr) {
    AppendEntry(object);
    return;
  }
  // The room is asked for before the chords are made: they are what would
  // run the memory out.
  RequireListRoom(object, circle->ChordCount());
  try {
    circle->CalcPoly();
  } catch (const platform::Exception& e) {
    throw EProgramLineError(e.what(), object.mPL, object.mN);
  }
  for (const auto& chord : *circle->PolyList()) {
    mCommandList.push_back(chord.get());
  }
}

void TCncProcessor::AppendEntry(core::TCncBase& object) {
  RequireListRoom(object, 1);
  mCommandList.push_back(&object);
}

void TCncProcessor::RequireListRoom(const core::TCncBase& object, double entries) const {
  // An arc that cannot be split has no count; splitting it says why.
  if (std::isfinite(entries) &&
      static_cast<double>(mCommandList.size()) + entries > static_cast<double>(mCommandListBound)) {
    throw EProgramLineError(
        platform::trFormat("Too many moves in the program: the command list holds at most %d",
                           {mCommandListBound}),
        object.mPL, object.mN);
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
