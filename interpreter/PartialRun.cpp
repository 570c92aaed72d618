#include <optional>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/ProgramTree.h"
#include "platform/Translate.h"

// Partial runs: the program starts at a block number. Everything before it
// stays in the tree, marked sfIgnoreCAM, and is left out of the command
// list. What that part of the program left in force has to be set again
// before the first move, so the start-up list replays it:
//
//   T (tool in force)  S (speed)  M3/M4 (spindle on)  F (feed)  approach
//
// and then approaches the start point from the position at the start of
// the passes, C, through the safety height h above the target T:
//
//   C.z < T.z + h:  up to T.z + h, across, feed down to T
//   otherwise:      across at C.z, rapid to T.z + 1, feed the last 1 mm
//                   (straight feed down when no more than 1 mm is left)
//
// A G92 before the start shifted the coordinates in a way the list cannot
// replay; the operator is warned.
namespace nelvo::interp {

namespace {

constexpr int32_t FrameShiftWarning = 142;
constexpr int32_t StartNotFoundWarning = 143;
constexpr double FinalFeedDepth = 1.0;  // mm fed at the end of the approach

bool IsFrameShift(const core::TCncBase& object) {
  if (core::IsExactly<core::TCncG92>(&object)) {
    return true;
  }
  const auto* g = core::ExactCast<core::TCncG>(&object);
  return g != nullptr && (g->Value() == 921 || g->Value() == 922);
}

}  // namespace

// The state the search has seen so far, and where it marked objects.
struct TCncProcessor::TStartSearch {
  int32_t start = 0;
  bool found = false;
  const core::TCncBase* startObject = nullptr;
  std::optional<core::TCVector> lastPoint;
  const core::TCncT* tool = nullptr;
  const core::TCncS* speed = nullptr;
  const core::TCncF* feed = nullptr;
  int32_t spindle = 0;  // 3 or 4 while the spindle turns
  const core::TCncBase* frameShift = nullptr;
  std::vector<core::TCncBase*> marked;

  // Takes what a word executed before the start leaves in force.
  void Note(const core::TCncBase& object) {
    if (const auto* t = core::ExactCast<core::TCncT>(&object)) {
      tool = t;
    } else if (const auto* s = core::ExactCast<core::TCncS>(&object)) {
      speed = s;
    } else if (const auto* f = core::ExactCast<core::TCncF>(&object)) {
      feed = f;
    } else if (const auto* m = core::ExactCast<core::TCncM>(&object)) {
      const int32_t value = m->Value();
      spindle = value == 3 || value == 4 ? value : value == 5 ? 0 : spindle;
    } else if (frameShift == nullptr && IsFrameShift(object)) {
      frameShift = &object;
    }
  }
  void Mark(core::TCncBase& object) {
    object.SetState(core::sfIgnoreCAM, true);
    marked.push_back(&object);
  }
  // An object before the start: noted, moves the last point, marked.
  void PassOver(core::TCncBase& object) {
    Note(object);
    if (IsMainAxisMove(object)) {
      lastPoint = *object.mP2;
    }
    Mark(object);
  }
  void Found(const core::TCncBase& object) {
    found = true;
    startObject = &object;
    if (IsMainAxisMove(object)) {
      lastPoint = *object.mP1;
    }
  }

  // One root object; true once the start is found.
  bool Visit(core::TCncBase& object) {
    const core::TCncKind kind = object.kind();
    if (kind == core::TCncKind::List || kind == core::TCncKind::Geometry) {
      return VisitPath(static_cast<core::TCncList&>(object));
    }
    if (kind == core::TCncKind::Shape) {
      return VisitShape(static_cast<core::TCncList&>(object));
    }
    if (object.mN == start) {
      Found(object);
      return true;
    }
    // A sequence node runs as a whole before the start; its words count.
    if (const core::TCncList* node = CompoundNode(&object)) {
      for (const auto& member : node->mPathList) {
        Note(*member);
      }
    }
    PassOver(object);
    return false;
  }
  bool VisitPath(core::TCncList& node) {
    for (const auto& member : node.mPathList) {
      if (member->mN == start) {
        Found(*member);
        return true;
      }
      PassOver(*member);
    }
    Mark(node);
    return false;
  }
  // A shape resumes after its first move, which leads into it.
  bool VisitShape(core::TCncList& node) {
    const bool here = node.mN == start;
    for (const auto& member : node.mPathList) {
      PassOver(*member);
      if (here && IsMainAxisMove(*member)) {
        found = true;
        startObject = member.get();
        return true;
      }
    }
    if (here) {
      found = true;
      startObject = &node;
      return true;
    }
    Mark(node);
    return false;
  }
};

void TCncProcessor::GenerateCommandList(int32_t aStartProgramNo) {
  mCommandList.clear();
  ClearStartupList();
  if (mRootList.empty()) {
    return;
  }
  ForEachInTree(mRootList,
                [](core::TCncBase& object) { object.SetState(core::sfIgnoreCAM, false); });
  TStartSearch search;
  search.start = aStartProgramNo;
  for (const auto& object : mRootList) {
    if (search.Visit(*object)) {
      break;
    }
  }
  if (!search.found) {
    // The whole program runs, so nothing of it may show as done.
    for (core::TCncBase* object : search.marked) {
      object->SetState(core::sfIgnoreCAM, false);
    }
    mLogStack.Add(StartNotFoundWarning, core::kNoLogLine, core::kNoLogLine,
                  platform::tr("Start block N") + std::to_string(aStartProgramNo) +
                      platform::tr(" not found, program runs from its beginning"));
    GenerateCommandList();
    return;
  }
  if (search.frameShift != nullptr) {
    mLogStack.Add(FrameShiftWarning, search.frameShift->mPL, search.frameShift->mN,
                  platform::tr("Partial run: G92 offsets before the start block are not restored"));
  }
  BuildStartupList(search, aStartProgramNo);
  for (const auto& object : mStartupList) {
    mCommandList.push_back(object.get());
  }
  for (const auto& object : mRootList) {
    AppendToCommandList(*object, true);
  }
}

void TCncProcessor::BuildStartupList(const TStartSearch& search, int32_t aStartProgramNo) {
  const int32_t line = search.startObject != nullptr ? search.startObject->mPL : 0;
  const auto add = [&](std::unique_ptr<core::TCncBase> object) {
    object->mN = aStartProgramNo;
    object->mPL = line;
    object->mFlags = 0;
    mStartupList.push_back(std::move(object));
  };
  if (search.tool != nullptr) {
    add(std::make_unique<core::TCncT>(search.tool));
  }
  if (search.speed != nullptr) {
    add(std::make_unique<core::TCncS>(search.speed));
  }
  if (search.spindle != 0) {
    add(std::make_unique<core::TCncM>(aStartProgramNo, line, "Spindle on", search.spindle));
  }
  if (search.feed != nullptr) {
    add(std::make_unique<core::TCncF>(search.feed));
  }
  if (!search.lastPoint) {
    return;
  }
  const core::TCVector& T = *search.lastPoint;
  const core::TCVector& C = mC0Start;
  const double h = mSafetyZUp;
  core::TCVector at = C;
  const auto move = [&](bool rapid, const core::TCVector& to) {
    if (rapid) {
      add(std::make_unique<core::TCncExG00>(aStartProgramNo, line, at, to));
    } else {
      add(std::make_unique<core::TCncExG01>(aStartProgramNo, line, at, to));
    }
    at = to;
  };
  const auto aboveT = [&T](double z) { return core::TCVector(T.x(), T.y(), z, T.a()); };
  if (T.z() + h > C.z()) {
    move(true, core::TCVector(C.x(), C.y(), T.z() + h, C.a()));
    move(true, aboveT(T.z() + h));
    move(false, T);
  } else if (C.z() > T.z()) {
    move(true, aboveT(C.z()));
    if (C.z() - T.z() > FinalFeedDepth) {
      move(true, aboveT(T.z() + FinalFeedDepth));
    }
    move(false, T);
  } else {
    move(true, aboveT(C.z()));
    move(false, T);
  }
}

namespace {

template <class List>
int32_t FindBlock(const List& list, int32_t NStart, int32_t& PreListIndex,
                  int32_t& GeometryListIndex) {
  for (size_t i = 0; i < list.size(); ++i) {
    const core::TCncBase* object = &*list[i];
    if (const auto* contour = core::ExactCast<core::TGeometry>(object)) {
      for (size_t k = 0; k < contour->mPathList.size(); ++k) {
        if (contour->mPathList[k]->mN == NStart) {
          PreListIndex = static_cast<int32_t>(i);
          GeometryListIndex = static_cast<int32_t>(k);
          return 0;
        }
      }
    } else if (object->mN == NStart) {
      PreListIndex = static_cast<int32_t>(i);
      GeometryListIndex = -1;
      return 0;
    }
  }
  return -1;
}

std::optional<core::TCVector> LastEnd(const core::TCncRefList& List, int32_t EndIdx,
                                      bool (*matches)(const core::TCncBase&)) {
  const int32_t from = std::min(EndIdx, static_cast<int32_t>(List.size()));
  for (int32_t i = from - 1; i >= 0; --i) {
    const core::TCncBase* object = List[static_cast<size_t>(i)];
    if (matches(*object) && object->mP2) {
      return *object->mP2;
    }
  }
  return std::nullopt;
}

bool IsExactMainMove(const core::TCncBase& object) {
  const core::TCncKind kind = object.kind();
  return IsExactStraightMove(object) || kind == core::TCncKind::ExG02 ||
         kind == core::TCncKind::ExG03;
}

bool IsExactAuxMove(const core::TCncBase& object) {
  return object.kind() == core::TCncKind::ExG00Aux || object.kind() == core::TCncKind::ExG01Aux;
}

// The last feed and speed words among the objects, looking into compound
// nodes, whose words ran as well.
struct TFeedAndSpeed {
  std::optional<int32_t> feed;
  std::optional<int32_t> speed;

  void Note(const core::TCncBase& object) {
    // A tool word derives from the feed word but carries a tool number.
    if (const auto* f = core::ExactCast<core::TCncF>(&object)) {
      feed = f->F();
    } else if (const auto* s = core::ExactCast<core::TCncS>(&object)) {
      speed = s->S();
    }
    if (const core::TCncList* node = CompoundNode(&object)) {
      for (const auto& member : node->mPathList) {
        Note(*member);
      }
    }
  }
};

}  // namespace

int32_t TCncProcessor::GetIndex(const core::TCncObjectList& List, int32_t NStart,
                                int32_t& PreListIndex, int32_t& GeometryListIndex) {
  return FindBlock(List, NStart, PreListIndex, GeometryListIndex);
}

int32_t TCncProcessor::GetIndex(const core::TCncRefList& List, int32_t NStart,
                                int32_t& PreListIndex, int32_t& GeometryListIndex) {
  return FindBlock(List, NStart, PreListIndex, GeometryListIndex);
}

std::optional<core::TCVector> TCncProcessor::GetLastC0(const core::TCncRefList& List,
                                                       int32_t EndIdx) {
  return LastEnd(List, EndIdx, IsExactMainMove);
}

std::optional<core::TCVector> TCncProcessor::GetLastC0Aux(const core::TCncRefList& List,
                                                          int32_t EndIdx) {
  return LastEnd(List, EndIdx, IsExactAuxMove);
}

int32_t TCncProcessor::SetStartLine(int32_t LineNo, const core::TCVector* C0,
                                    const core::TCVector* C0Aux, int32_t /*StartIndex*/) {
  int32_t pre = 0;
  int32_t geo = -1;
  if (GetIndex(mRootList, LineNo, pre, geo) != 0) {
    return -1;
  }
  std::optional<core::TCVector> lastMain;
  std::optional<core::TCVector> lastAux;
  if (int32_t entry = 0, unused = 0; GetIndex(mCommandList, LineNo, entry, unused) == 0) {
    lastMain = GetLastC0(mCommandList, entry);
    lastAux = GetLastC0Aux(mCommandList, entry);
  }
  // The list is rebuilt below; until then it must not point at what goes.
  mCommandList.clear();
  mGeometryList = nullptr;
  TFeedAndSpeed state;
  for (int32_t i = 0; i < pre; ++i) {
    state.Note(*mRootList[static_cast<size_t>(i)]);
  }
  mRootList.erase(mRootList.begin(), mRootList.begin() + pre);
  if (geo > 0) {
    core::TCncObjectList& path = static_cast<core::TGeometry&>(*mRootList.front()).mPathList;
    for (int32_t k = 0; k < geo; ++k) {
      state.Note(*path[static_cast<size_t>(k)]);
    }
    path.erase(path.begin(), path.begin() + geo);
  }
  core::TCncObjectList front;
  if (state.feed) {
    front.push_back(std::make_unique<core::TCncF>(
        LineNo, 0, "Set feed to " + std::to_string(*state.feed), *state.feed));
  }
  if (state.speed) {
    front.push_back(std::make_unique<core::TCncS>(
        LineNo, 0, "Set speed to " + std::to_string(*state.speed), *state.speed));
  }
  if (lastAux && C0Aux != nullptr) {
    front.push_back(std::make_unique<core::TCncExG00Aux>(LineNo, 0, *C0Aux, *lastAux));
  }
  if (lastMain && C0 != nullptr) {
    front.push_back(std::make_unique<core::TCncExG00>(LineNo, 0, *C0, *lastMain));
  }
  mRootList.insert(mRootList.begin(), std::make_move_iterator(front.begin()),
                   std::make_move_iterator(front.end()));
  GenerateCommandList();
  return 0;
}

}  // namespace nelvo::interp
