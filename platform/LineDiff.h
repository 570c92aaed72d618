#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace nelvo::platform {

enum TChangeKind : uint8_t { ckNone = 0, ckAdd = 1, ckDelete = 2, ckModify = 3 };

// One row of a comparison. A ckAdd row has no line of file 1 and a ckDelete
// row none of file 2; their other index is where the row sits in that file.
struct TCompareRec {
  TChangeKind Kind = ckNone;
  int32_t oldIndex1 = 0;
  int32_t oldIndex2 = 0;
};

struct TDiffStats {
  int32_t matches = 0;
  int32_t adds = 0;
  int32_t deletes = 0;
  int32_t modifies = 0;
};

// The difference of two sequences of line hashes: Myers' O(ND) algorithm in
// linear space (middle snake, recursing on both halves), common ends trimmed
// first so that files differing in a few places cost little. Within a run of
// changes, deletes and adds pair off in order as modifies.
class TLineDiff {
public:
  // Called every PollSteps steps of Execute; a window pumps its events here,
  // and may call Cancel from inside.
  static constexpr int64_t PollSteps = 65536;
  using PollCallback = std::function<void()>;

  void SetPollCallback(PollCallback callback) { mPoll = std::move(callback); }

  // False when cancelled; the records are then empty.
  bool Execute(std::span<const uint32_t> file1, std::span<const uint32_t> file2);

  int32_t Count() const { return static_cast<int32_t>(mCompares.size()); }
  const std::vector<TCompareRec>& Compares() const { return mCompares; }
  const TDiffStats& DiffStats() const { return mStats; }

  // Safe from any thread and from the poll callback.
  void Cancel() { mCancel.store(true); }
  bool Cancelled() const { return mCancelled; }
  void Clear();

private:
  struct TMatchRun {
    int32_t i1, i2, length;
  };
  struct TSnake {
    int32_t x, y, u, v;  // start and end, relative to the sub-problem
  };

  void Compare(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2);
  TSnake MiddleSnake(int32_t lo1, int32_t n, int32_t lo2, int32_t m);
  void AddMatch(int32_t i1, int32_t i2, int32_t length);
  bool Step();
  void BuildRecords();
  void AddChanges(int32_t i1, int32_t end1, int32_t i2, int32_t end2);

  std::span<const uint32_t> mA, mB;
  std::vector<int32_t> mForward, mBackward;
  std::vector<TMatchRun> mMatches;
  std::vector<TCompareRec> mCompares;
  TDiffStats mStats;
  PollCallback mPoll;
  std::atomic<bool> mCancel{false};
  bool mCancelled = false;
  int64_t mSteps = 0;
};

}  // namespace nelvo::platform
