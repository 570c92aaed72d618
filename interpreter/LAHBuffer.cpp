#include "interpreter/LAHBuffer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "platform/EventLoop.h"
#include "platform/Rounding.h"

namespace nelvo::interp {

namespace {

using core::TCncBase;
using core::TCncExG01;

constexpr double kShortestMove = 1e-5;    // mm; shorter moves are not planned
constexpr double kStillJump = 1e-4;       // mm/s; a smaller jump counts as none
constexpr double kStillJumpValue = 1e-5;  // the jump it counts as
constexpr double kPerMinute = 60;

// The entries planned: feed and rapid moves of exactly these classes.
TCncExG01* PlannedMove(TCncBase* entry) {
  if (core::IsExactly<core::TCncExG01>(entry) || core::IsExactly<core::TCncExG00>(entry)) {
    return static_cast<TCncExG01*>(entry);
  }
  return nullptr;
}

// Entries the machine runs from a standstill or stops at: a whole arc, a
// dwell and M00. No junction speed may carry across them.
bool StopsTheMachine(const TCncBase* entry) {
  if (core::IsExactly<core::TCncExG02>(entry) || core::IsExactly<core::TCncExG03>(entry) ||
      core::IsExactly<core::TCncG04>(entry)) {
    return true;
  }
  const auto* m = core::ExactCast<core::TCncM>(entry);
  return m != nullptr && m->mValue == 0;
}

bool Flagged(const TCncExG01& move) {
  return (move.mFlags & core::sfIgnoreToolHeightCorrectionZ) != 0;
}

void ToPerMinute(TCncExG01& move) {
  move.mvI *= kPerMinute;
  move.mvII *= kPerMinute;
  move.mvIII *= kPerMinute;
}

}  // namespace

TLAHBuffer::TLAHBuffer(int32_t aLABLen, platform::EventLoop* aLoop)
    : mdVMax(2.0),
      mDefaultdVMax(2.0),
      mLoop(aLoop),
      mLABLen(aLABLen <= 0 ? 100 : aLABLen),
      mGeneration(std::make_shared<std::atomic<uint64_t>>(0)) {
  ReadConfiguration();
  mMaxBufferDepth = 200;
}

TLAHBuffer::~TLAHBuffer() = default;

void TLAHBuffer::fail(const std::string& text, const TCncExG01* move) {
  mFinished = true;
  if (move != nullptr) {
    throw ELAHBufferError(text, move->mPL, move->mN);
  }
  throw ELAHBufferError(text);
}

void TLAHBuffer::checkStep() {
  if (mLABLen < 1) {
    fail("Look-ahead depth LAHdepth must be 1 or more");
  }
  if (List.size() > static_cast<size_t>(mLABLen.load())) {
    fail("Look-ahead depth was lowered during planning, load the program again");
  }
  if (!(maI > 0) || !(maII < 0) || !std::isfinite(maI) || !std::isfinite(maII)) {
    fail("Acceleration a1 must be above 0 and deceleration a2 below 0");
  }
}

int32_t TLAHBuffer::Process() {
  std::optional<uint64_t> finishedLoad;
  {
    std::lock_guard lock(mMutex);
    const core::TCncRefList* list = mCmdList.load();
    if (list == nullptr) {
      fail("Look-ahead planner has no command list");
    }
    if (mFinished) {
      return 2;
    }
    checkStep();
    mIsRunning = true;
    // However the step ends, it is over: the cancel wait relies on this.
    struct ClearRunning {
      std::atomic<bool>& running;
      ~ClearRunning() { running = false; }
    } clearRunning{mIsRunning};

    mEntryCount = static_cast<int32_t>(list->size());
    fillWindow(*list);
    // A window of two or more leaves its finish to the next step.
    const bool last = List.size() <= 1 && static_cast<size_t>(mCmdListIdx.load()) >= list->size();
    try {
      if (List.size() == 1) {
        planLoneMove();
      } else if (List.size() > 1) {
        planWindow();
      }
    } catch (...) {
      // A step broken off may leave the oldest move half planned; a step
      // after it must see the whole window again, as if none were final.
      forgetCorners();
      throw;
    }
    windowChanged();
    if (last) {
      mFinished = true;
      finishedLoad = mGeneration->load();
    }
  }
  // Outside the lock, so a handler may call back into the planner.
  if (finishedLoad) {
    raiseFinished(this, *finishedLoad);
  }
  return 0;
}

void TLAHBuffer::fillWindow(const core::TCncRefList& list) {
  const size_t window = static_cast<size_t>(mLABLen.load());
  size_t index = static_cast<size_t>(mCmdListIdx.load());
  while (List.size() < window && index < list.size()) {
    TCncBase* entry = list[index];
    if (TCncExG01* move = PlannedMove(entry)) {
      // A move of a tool-change sequence is planned on its own.
      const bool alone = Flagged(*move);
      if (alone && !List.empty()) {
        break;
      }
      const bool windowed = prepareMove(*move);
      mCmdListIdx = static_cast<int32_t>(++index);
      if (alone && windowed) {
        break;
      }
    } else if (const auto* feed = core::ExactCast<core::TCncF>(entry)) {
      mCurrentFeed = feed->F() / kPerMinute;
      mCmdListIdx = static_cast<int32_t>(++index);
    } else if (StopsTheMachine(entry)) {
      if (!List.empty()) {
        break;
      }
      mvOld = 0;
      mCmdListIdx = static_cast<int32_t>(++index);
    } else {
      mCmdListIdx = static_cast<int32_t>(++index);
    }
  }
  windowChanged();
}

bool TLAHBuffer::prepareMove(TCncExG01& move) {
  move.CalcS();
  move.maI = maI;
  move.maII = maII;
  move.mF = core::IsExactly<core::TCncExG00>(&move) ? mG00Feed / kPerMinute : mCurrentFeed;
  move.mvII = move.mF * kPerMinute;
  // A planned move is a plain line: its length is the one CalcS just stored.
  const double length = move.msIII;
  if (!std::isfinite(length)) {
    fail("Length of a move is not a number, the move cannot be planned", &move);
  }
  if (length <= kShortestMove) {
    move.mvI = 0;
    move.mvIII = 0;
    return false;
  }
  if (!(move.mF > 0) || !std::isfinite(move.mF)) {
    fail("Feed of a move is 0 or less, the move cannot be planned", &move);
  }
  List.push_back(&move);
  return true;
}

void TLAHBuffer::planFromOld(TCncExG01& move) {
  move.mvI = mvOld;
  try {
    move.CalcSpeedProfile();
  } catch (const ELAHBufferError&) {
    throw;
  } catch (const platform::Exception& e) {
    // The text stays the move's own; the line and block come with it.
    throw ELAHBufferError(e.what(), move.mPL, move.mN);
  }
  mvOld = move.mvIII;
  ToPerMinute(move);
}

void TLAHBuffer::planLoneMove() {
  TCncExG01& move = *List.front();
  move.mvIII = 0;
  planFromOld(move);
  if (move.mvII == 0) {
    move.mvII = 1.0;
  }
  // It stops at its end, so whatever comes next starts from a standstill.
  mvOld = 0;
  clearWindow();
}

void TLAHBuffer::backwardPass() {
  TCncExG01& last = *List.back();
  last.mvEdgeE = 0;
  last.mvIII = 0;
  size_t openFrom = mOpenFrom;
  bool ceilingMet = false;
  for (size_t i = List.size() - 1; i >= mOpenFrom; --i) {
    TCncExG01& b1 = *List[i - 1];
    TCncExG01& b2 = *List[i];
    // A corner's limit depends only on the two moves and dvMax: the pass
    // before already left it in b2.mvEdgeS.
    // Planned moves are plain lines, whose length is the one CalcS stored.
    if (i >= mEdgesKnown) {
      limitCorner(b1, b1.msIII, b2, b2.msIII);
    }
    // msIII is the length CalcS stored when the move was prepared.
    const double braking = std::sqrt(b2.mvEdgeE * b2.mvEdgeE - 2 * b2.maII * b2.msIII);
    // Both sides of the corner get the same speed, within both feeds.
    const double ceiling = Min3Val(b2.mF, b2.mvEdgeS, b1.mF);
    const double junction = std::min(Min3Val(braking, b2.mF, b2.mvEdgeS), b1.mF);
    b2.mvI = junction;
    b1.mvIII = junction;
    b1.mvEdgeE = junction;
    // At its ceiling the junction is final; the last such one in the
    // window bounds the next pass.
    if (!ceilingMet && braking >= ceiling) {
      ceilingMet = true;
      openFrom = i + 1;
    }
  }
  mOpenFrom = openFrom;
  mEdgesKnown = List.size();
}

void TLAHBuffer::firstMoveCheck(TCncExG01& move) const {
  // The exit speed must be reachable from the entry within the move.
  const double s = move.msIII;  // stored by CalcS when the move was prepared
  const double d = std::fabs(move.mvIII * move.mvIII - move.mvI * move.mvI) / 2 / move.maI;
  if (d < s) {
    return;
  }
  if (move.mvI < move.mvIII) {
    move.mvIII = std::sqrt(2 * move.maI * s + move.mvI * move.mvI);
  } else {
    const double t = 2 * move.maII * s + move.mvI * move.mvI;
    move.mvIII = t >= 0 ? std::sqrt(t) : 0;
  }
}

void TLAHBuffer::planWindow() {
  backwardPass();
  TCncExG01& first = *List.front();
  // The check works from the speed the move really enters with.
  first.mvI = mvOld;
  firstMoveCheck(first);
  if (List.size() >= static_cast<size_t>(mLABLen.load())) {
    planFromOld(first);
    List.pop_front();
    mEdgesKnown = std::max<size_t>(mEdgesKnown, 1) - 1;
    mOpenFrom = std::max<size_t>(mOpenFrom, 2) - 1;
    return;
  }
  // The fill stopped early: the window ends in a standstill, plan it all.
  for (TCncExG01* move : List) {
    planFromOld(*move);
  }
  clearWindow();
}

int32_t TLAHBuffer::CalcEdgeSpeed(TCncExG01& Block1, TCncExG01& Block2) const {
  limitCorner(Block1, Block1.mGetsIII(), Block2, Block2.mGetsIII());
  return 1;
}

void TLAHBuffer::limitCorner(TCncExG01& Block1, double l1, TCncExG01& Block2, double l2) const {
  const core::TCVector d1(*Block1.mP1, *Block1.mP2);
  const core::TCVector d2(*Block2.mP1, *Block2.mP2);
  core::TCVector ratio;
  for (int i = 0; i < core::MaxAxis; ++i) {
    const double c1 = d1.GetItem(i) / l1 * Block1.mF;
    const double c2 = d2.GetItem(i) / l2 * Block2.mF;
    double jump = c2 - c1;
    if (std::fabs(jump) <= kStillJump) {
      jump = kStillJumpValue;
    }
    ratio.SetItem(i, mdVMax.GetItem(i) / jump);
  }
  const double k = ratio.MinAbs();
  if (k < 1) {
    Block1.mvEdgeE = k * Block1.mF;
    Block2.mvEdgeS = k * Block2.mF;
  } else {
    Block1.mvEdgeE = Block1.mF;
    Block2.mvEdgeS = Block2.mF;
  }
}

double TLAHBuffer::Min3Val(double Val1, double Val2, double Val3) {
  // The first smallest, as a search of the three would give.
  return std::min(std::min(Val1, Val2), Val3);
}

void TLAHBuffer::ResetBuffer() {
  std::lock_guard lock(mMutex);
  mCmdListIdx = 0;
  clearWindow();
  windowChanged();
  mFinished = false;
  mProgress = 0;
  mEntryCount = -1;
  mvOld = 0;
  ++*mGeneration;
}

void TLAHBuffer::SetCmdList(const core::TCncRefList* aCmdList) {
  std::lock_guard lock(mMutex);
  mCmdList = aCmdList;
  mEntryCount = -1;
}

int32_t TLAHBuffer::FGetProgress() {
  if (mCmdList.load() == nullptr) {
    return 0;
  }
  const int32_t count = mEntryCount.load();
  int32_t progress = 0;
  if (count == 0) {
    progress = 100;
  } else if (count > 0) {
    progress = static_cast<int32_t>(
        platform::roundEven(static_cast<double>(mCmdListIdx.load()) * 100 / count));
  }
  mProgress = progress;
  return progress;
}

double TLAHBuffer::mGetFill() const {
  const int32_t length = mLABLen.load();
  return length > 0 ? static_cast<double>(mWindowCount.load()) * 100 / length : 0;
}

void TLAHBuffer::LahFinished(TLAHBuffer* Sender) {
  raiseFinished(Sender, mGeneration->load());
}

void TLAHBuffer::raiseFinished(TLAHBuffer* Sender, uint64_t generation) {
  if (mLoop == nullptr) {
    if (OnFinished) {
      OnFinished(Sender);
    }
    return;
  }
  // OnFinished belongs to the user-interface thread: read it only there.
  std::weak_ptr<std::atomic<uint64_t>> token = mGeneration;
  mLoop->Post([this, Sender, generation, token] {
    const auto alive = token.lock();
    if (alive && alive->load() == generation && OnFinished) {
      OnFinished(Sender);
    }
  });
}

void TLAHBuffer::SetLABLen(int32_t aLABLen) {
  std::lock_guard lock(mMutex);
  mLABLen = aLABLen;
}

void TLAHBuffer::SetMaxBufferDepth(int32_t aDepth) {
  std::lock_guard lock(mMutex);
  mMaxBufferDepth = aDepth;
}

template <class T>
T TLAHBuffer::locked(const T& field) const {
  std::lock_guard lock(mMutex);
  return field;
}

template <class T>
void TLAHBuffer::setLocked(T& field, T value) {
  std::lock_guard lock(mMutex);
  field = value;
}

core::TCVector TLAHBuffer::dvMax() const {
  return locked(mdVMax);
}

double TLAHBuffer::G00Feed() const {
  return locked(mG00Feed);
}

void TLAHBuffer::SetG00Feed(double aFeed) {
  setLocked(mG00Feed, aFeed);
}

double TLAHBuffer::aI() const {
  return locked(maI);
}

void TLAHBuffer::SetaI(double aAcceleration) {
  setLocked(maI, aAcceleration);
}

double TLAHBuffer::aII() const {
  return locked(maII);
}

void TLAHBuffer::SetaII(double aDeceleration) {
  setLocked(maII, aDeceleration);
}

}  // namespace nelvo::interp
