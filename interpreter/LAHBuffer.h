#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "interpreter/LAHEvent.h"
#include "interpreter/MoveWindow.h"
#include "interpreter/ProgramLineError.h"
#include "platform/Exceptions.h"

namespace nelvo::core {
class TCncExG01;
}

namespace nelvo::platform {
class EventLoop;
}

namespace nelvo::interp {

// A planning step that cannot go on. It carries the program line and block
// of the move being planned, or -2 for both when no move is to blame, so the
// processing thread can point the operator at the line.
class ELAHBufferError : public EProgramLineError {
public:
  using EProgramLineError::EProgramLineError;
};

// The look-ahead planner: gives every straight move of the command list its
// entry, cruise and exit speed (mm/min in the move, mm/s and mm/s^2 inside).
//
//   v (mm/s)                                    one move of length L
//    F |            ______________               vII = F, or a lower peak
//      |           /              \  brake       (a triangle, sI = sII) when
//      | accelerate/               \ with aII    the move is too short
//      |  with aI /                 \ into the
//   vI |_________/                   \ next move
//      |                              `--- vIII
//      +---------+----+----------+----+--> s
//                0    sI         sII  L
//
// Moves are examined in program order into a window of up to LABLen moves.
// Each step plans the window backwards from a standstill at its far end:
//  - a corner never runs faster than the per-axis jump of the velocity
//    vector allows (dvMax), nor faster than the feed of either move;
//  - no move enters faster than it can brake, over its own length, to the
//    speed the next move may enter with; so the machine can always stop at
//    the end of what it has seen;
//  - the oldest move then gets its profile from the speed the previous move
//    really left with (mvOld), so consecutive moves meet at equal speeds.
//
// The backward pass walks back only as far as a speed can still change.
// A step adds moves at the far end, where the machine stood still, so it can
// only raise the junction speeds before them, and each junction is bounded
// by its ceiling: its corner limit and the feeds of both moves. A junction
// that reached its ceiling (braking no longer limits it) keeps its speed
// whatever comes after, and so does everything before it. mOpenFrom points
// at the first junction after the last such one, the planned-optimal point;
// the pass stops there. The speeds are exactly those of a pass over the whole
// window, but a step costs the few junctions still limited by braking
// instead of the window length.
//
// Where the machine stops anyway (a move of a tool-change sequence, a whole
// arc, a dwell, M00) the window ends before it, and planning resumes there
// from a standstill.
//
// Process runs on the processing thread and holds the planner's lock for its
// whole step; the setters and ResetBuffer take the lock as well, so the user
// interface may call them at any time. Progress, Fill, finished and
// isRunning read atomics only and never wait for a step.
class TLAHBuffer {
public:
  // aLoop is the user-interface loop that OnFinished is raised on; it must
  // outlive the planner. Without a loop the event is raised directly on the
  // planning thread.
  explicit TLAHBuffer(int32_t aLABLen, platform::EventLoop* aLoop = nullptr);
  ~TLAHBuffer();
  TLAHBuffer(const TLAHBuffer&) = delete;
  TLAHBuffer& operator=(const TLAHBuffer&) = delete;

  // One planning step: 0 after work, 2 when already finished. A step that
  // cannot go on sets finished and raises ELAHBufferError.
  int32_t Process();
  // Ready for the next load; a finished event still queued is dropped.
  void ResetBuffer();

  // "LAHProcessor.ini" in the application folder; 0 or -1, failures are
  // reported through the error-report hook.
  int32_t ReadConfiguration();
  int32_t WriteConfiguration();

  // Percent of the command list examined; stored for Progress.
  int32_t FGetProgress();
  int32_t Progress() const { return mProgress.load(); }
  // Moves in the window, percent of LABLen.
  double mGetFill() const;
  double Fill() const { return mGetFill(); }

  // Raises OnFinished with Sender, on the loop when there is one.
  void LahFinished(TLAHBuffer* Sender);
  void SaveProfile() {}

  // Corner speeds between two consecutive moves into Block1.mvEdgeE and
  // Block2.mvEdgeS; always 1.
  int32_t CalcEdgeSpeed(core::TCncExG01& Block1, core::TCncExG01& Block2) const;
  static double Min3Val(double Val1, double Val2, double Val3);

  // The command list is not owned; it must stay until the next
  // ResetBuffer or SetCmdList.
  const core::TCncRefList* CmdList() const { return mCmdList.load(); }
  void SetCmdList(const core::TCncRefList* aCmdList);
  int32_t CurrentCmdListIdx() const { return mCmdListIdx.load(); }

  bool finished() const { return mFinished.load(); }
  // The user interface sets it to stop planning.
  void Setfinished(bool aFinished) { mFinished.store(aFinished); }
  bool isRunning() const { return mIsRunning.load(); }

  int32_t LABLen() const { return mLABLen.load(); }
  void SetLABLen(int32_t aLABLen);
  int32_t MaxBufferDepth() const { return mMaxBufferDepth.load(); }
  void SetMaxBufferDepth(int32_t aDepth);
  core::TCVector dvMax() const;
  // Axes below 0 or not finite take 2.0, as from the settings file.
  void SetdvMax(const core::TCVector& advMax);
  double G00Feed() const;
  void SetG00Feed(double aFeed);
  double aI() const;
  void SetaI(double aAcceleration);
  double aII() const;
  void SetaII(double aDeceleration);

  // Set on the loop's thread, before planning starts when there is no loop.
  TLAHEvent OnFinished;

private:
  // A field the user interface may read or set while the worker plans.
  template <class T>
  T locked(const T& field) const;
  template <class T>
  void setLocked(T& field, T value);
  [[noreturn]] void fail(const std::string& text, const core::TCncExG01* move = nullptr);
  void checkStep();
  void fillWindow(const core::TCncRefList& list);
  bool prepareMove(core::TCncExG01& move);
  void planLoneMove();
  void planWindow();
  void backwardPass();
  // CalcEdgeSpeed with the lengths of both moves already known.
  void limitCorner(core::TCncExG01& Block1, double l1, core::TCncExG01& Block2, double l2) const;
  void firstMoveCheck(core::TCncExG01& move) const;
  void planFromOld(core::TCncExG01& move);
  void raiseFinished(TLAHBuffer* Sender, uint64_t generation);
  void clearWindow() {
    List.clear();
    forgetCorners();
  }
  // The corners in the window are limited anew by the next pass, which then
  // walks the whole window: a new limit may lower any junction.
  void forgetCorners() {
    mEdgesKnown = 0;
    mOpenFrom = 1;
  }
  void windowChanged() { mWindowCount.store(static_cast<int32_t>(List.size())); }

  mutable std::mutex mMutex;           // held by Process for its whole step
  TMoveWindow List;                    // the window, oldest first; not owned
  // List[i].mvEdgeS holds the limit of the corner before it for 0 < i < this.
  size_t mEdgesKnown = 0;
  // Junction i lies between List[i-1] and List[i]. Those before this one are
  // at their ceiling and final; the backward pass stops here.
  size_t mOpenFrom = 1;
  std::atomic<int32_t> mCmdListIdx{0};
  std::atomic<const core::TCncRefList*> mCmdList{nullptr};
  std::atomic<bool> mFinished{false};
  core::TCVector mdVMax;         // mm/s per axis
  core::TCVector mDefaultdVMax;  // mm/s per axis, for missing keys
  double mCurrentFeed = 5.0;     // mm/s, the last F word met
  double mG00Feed = 0;           // mm/min
  platform::EventLoop* mLoop;
  std::atomic<int32_t> mMaxBufferDepth{200};
  std::atomic<int32_t> mProgress{0};
  std::atomic<bool> mIsRunning{false};
  double mvOld = 0;  // mm/s, exit speed of the last move planned
  std::atomic<int32_t> mLABLen;
  double maI = 0;   // mm/s^2, positive
  double maII = 0;  // mm/s^2, negative
  // What Progress and Fill read without the lock: the entry count the last
  // step saw (-1 before the first) and the moves in the window.
  std::atomic<int32_t> mEntryCount{-1};
  std::atomic<int32_t> mWindowCount{0};
  // Advanced by ResetBuffer; a finished event posted for an older load is
  // dropped. Shared with the posted calls so they can tell the planner is gone.
  std::shared_ptr<std::atomic<uint64_t>> mGeneration;
};

}  // namespace nelvo::interp
