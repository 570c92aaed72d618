/*
 * Compares two sequences of line hashes, taking equal hashes for equal lines, and produces ordered
 * rows with totals. Execute works in two phases: Compare and MiddleSnake recurse and collect runs
 * of equal lines in mMatches, then BuildRecords walks the runs and AddChanges fills the gaps
 * between them. The recursion shares two work arrays and a step counter; once Step has seen a
 * cancel it unwinds and no rows are built.
 */
#include "platform/LineDiff.h"

#include <algorithm>

namespace nelvo::platform {

void TLineDiff::Clear() {
  mCompares.clear();
  mMatches.clear();
  mStats = {};
  mCancelled = false;
}

bool TLineDiff::Execute(std::span<const uint32_t> file1, std::span<const uint32_t> file2) {
  Clear();
  mCancel.store(false);
  mSteps = 0;
  // The spans do not copy the hashes, so the caller's data must stay in place until Execute
  // returns.
  mA = file1;
  mB = file2;
  const auto n = static_cast<int32_t>(file1.size());
  const auto m = static_cast<int32_t>(file2.size());
  // Room for diagonals -maxD to maxD of MiddleSnake and a spare slot at each end: 3 lines against
  // 2 give maxD 3, so 9 slots. Sub-problems are smaller and reuse the arrays.
  const size_t size = 2 * ((static_cast<size_t>(n) + m + 1) / 2) + 3;
  mForward.assign(size, 0);
  mBackward.assign(size, 0);
  Compare(0, n, 0, m);
  mForward = {};
  mBackward = {};
  if (mCancelled) {
    mMatches.clear();
    return false;
  }
  BuildRecords();
  mMatches = {};
  return true;
}

// Counts one step; true when the comparison is to stop.
bool TLineDiff::Step() {
  if (++mSteps % PollSteps == 0) {
    // The callback runs before the flag is read, so a Cancel made inside it takes effect in this
    // same step.
    if (mPoll) {
      mPoll();
    }
    if (mCancel.load()) {
      mCancelled = true;
    }
  }
  return mCancelled;
}

void TLineDiff::AddMatch(int32_t i1, int32_t i2, int32_t length) {
  if (length <= 0) {
    return;
  }
  if (!mMatches.empty()) {
    TMatchRun& last = mMatches.back();
    if (last.i1 + last.length == i1 && last.i2 + last.length == i2) {
      last.length += length;
      return;
    }
  }
  mMatches.push_back({i1, i2, length});
}

void TLineDiff::Compare(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
  if (mCancelled) {
    return;
  }
  int32_t prefix = 0;
  while (lo1 + prefix < hi1 && lo2 + prefix < hi2 && mA[lo1 + prefix] == mB[lo2 + prefix]) {
    ++prefix;
  }
  AddMatch(lo1, lo2, prefix);
  lo1 += prefix;
  lo2 += prefix;
  int32_t suffix = 0;
  // The bounds start after the prefix, so no line is matched twice.
  while (hi1 - suffix > lo1 && hi2 - suffix > lo2 && mA[hi1 - suffix - 1] == mB[hi2 - suffix - 1]) {
    ++suffix;
  }
  hi1 -= suffix;
  hi2 -= suffix;
  // With the ends trimmed, a side left empty is all adds or all deletes and
  // any other rest is at least two edits, so both halves below are smaller.
  if (lo1 < hi1 && lo2 < hi2) {
    const TSnake snake = MiddleSnake(lo1, hi1 - lo1, lo2, hi2 - lo2);
    if (mCancelled) {
      return;
    }
    // Left half, snake, right half, then suffix: this order keeps mMatches ascending in both
    // files, which BuildRecords relies on.
    Compare(lo1, lo1 + snake.x, lo2, lo2 + snake.y);
    AddMatch(lo1 + snake.x, lo2 + snake.y, snake.u - snake.x);
    Compare(lo1 + snake.u, hi1, lo2 + snake.v, hi2);
  }
  AddMatch(hi1, hi2, suffix);
}

// The forward path runs from the top left, the backward one from the bottom
// right (its x counted from the end); where they overlap on a diagonal, the
// snake just walked halves the edit script.
TLineDiff::TSnake TLineDiff::MiddleSnake(int32_t lo1, int32_t n, int32_t lo2, int32_t m) {
  const int32_t delta = n - m;
  const bool odd = (delta & 1) != 0;
  const int32_t maxD = (n + m + 1) / 2;
  const int32_t off = maxD + 1;
  int32_t* vf = mForward.data();
  int32_t* vb = mBackward.data();
  // Only this seed needs a reset, since round 0 reads it; the other slots are written in this call
  // before they are read.
  vf[off + 1] = 0;
  vb[off + 1] = 0;
  for (int32_t d = 0; d <= maxD; ++d) {
    for (int32_t k = -d; k <= d; k += 2) {
      if (Step()) {
        return {};
      }
      // Step from the neighbouring diagonal that reached further: from k + 1 x stays (an add),
      // from k - 1 x grows by one (a delete).
      int32_t x = (k == -d || (k != d && vf[off + k - 1] < vf[off + k + 1])) ? vf[off + k + 1]
                                                                             : vf[off + k - 1] + 1;
      int32_t y = x - k;
      const int32_t x0 = x;
      const int32_t y0 = y;
      while (x < n && y < m && mA[lo1 + x] == mB[lo2 + y]) {
        ++x;
        ++y;
      }
      vf[off + k] = x;
      const int32_t kr = delta - k;
      // With an odd delta the backward diagonal kr was last written in round d - 1, hence the
      // narrower range.
      if (odd && kr >= -(d - 1) && kr <= d - 1 && x + vb[off + kr] >= n) {
        return {x0, y0, x, y};
      }
    }
    for (int32_t kr = -d; kr <= d; kr += 2) {
      if (Step()) {
        return {};
      }
      int32_t x = (kr == -d || (kr != d && vb[off + kr - 1] < vb[off + kr + 1]))
                      ? vb[off + kr + 1]
                      : vb[off + kr - 1] + 1;
      int32_t y = x - kr;
      const int32_t x0 = x;
      const int32_t y0 = y;
      while (x < n && y < m && mA[lo1 + n - 1 - x] == mB[lo2 + m - 1 - y]) {
        ++x;
        ++y;
      }
      vb[off + kr] = x;
      const int32_t k = delta - kr;
      if (!odd && k >= -d && k <= d && x + vf[off + k] >= n) {
        // Turns the backward snake round to count from the start: for {1, 2} against {2, 3} it ran
        // from (0, 1) to (1, 2) and becomes (1, 0) to (2, 1).
        return {n - x, m - y, n - x0, m - y0};
      }
    }
  }
  return {};  // not reached: the paths meet by maxD
}

void TLineDiff::AddChanges(int32_t i1, int32_t end1, int32_t i2, int32_t end2) {
  const int32_t pairs = std::min(end1 - i1, end2 - i2);
  for (int32_t p = 0; p < pairs; ++p) {
    mCompares.push_back({ckModify, i1 + p, i2 + p});
  }
  mStats.modifies += pairs;
  for (int32_t j = i1 + pairs; j < end1; ++j) {
    mCompares.push_back({ckDelete, j, i2 + pairs});
    ++mStats.deletes;
  }
  for (int32_t j = i2 + pairs; j < end2; ++j) {
    mCompares.push_back({ckAdd, i1 + pairs, j});
    ++mStats.adds;
  }
}

void TLineDiff::BuildRecords() {
  int32_t i1 = 0;
  int32_t i2 = 0;
  for (const TMatchRun& run : mMatches) {
    AddChanges(i1, run.i1, i2, run.i2);
    for (int32_t j = 0; j < run.length; ++j) {
      mCompares.push_back({ckNone, run.i1 + j, run.i2 + j});
    }
    mStats.matches += run.length;
    i1 = run.i1 + run.length;
    i2 = run.i2 + run.length;
  }
  // Covers what follows the last run, or both files whole when nothing matched.
  AddChanges(i1, static_cast<int32_t>(mA.size()), i2, static_cast<int32_t>(mB.size()));
}

}  // namespace nelvo::platform
