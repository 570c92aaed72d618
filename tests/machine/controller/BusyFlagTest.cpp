/*
 * Checks a non-blocking busy flag, first step by step in one thread and then under contention. An
 * attempt on a held flag fails at once, and a guard clears the flag at the end of its scope only
 * if it was the one that took it.
 */
#include "machine/controller/BusyFlag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nelvo::machine {
namespace {

TEST(BusyFlagTest, OneHolderAtATimeAndTheGuardReleasesOnlyWhatItTook) {
  TBusyFlag flag;
  EXPECT_FALSE(flag.isSet());
  {
    TBusyFlag::Guard first(flag);
    EXPECT_TRUE(first.owns());
    EXPECT_TRUE(flag.isSet());
    {
      TBusyFlag::Guard second(flag);
      EXPECT_FALSE(second);
    }
    // The refused guard must not have cleared the holder's flag.
    EXPECT_TRUE(flag.isSet());
    EXPECT_FALSE(flag.tryAcquire());
  }
  EXPECT_FALSE(flag.isSet());
  EXPECT_TRUE(flag.tryAcquire());
  flag.release();
}

TEST(BusyFlagTest, ManyThreadsNeverHoldItTogether) {
  TBusyFlag flag;
  std::atomic<int> holders{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> entries{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100000; ++i) {
        if (flag.tryAcquire()) {
          // fetch_add returns the count before the addition, so anything but 0 means another
          // thread is inside as well.
          if (holders.fetch_add(1) != 0) {
            ++overlaps;
          }
          ++entries;
          // The count must drop before the release, or the next holder could still see 1 and
          // report a false overlap.
          holders.fetch_sub(1);
          flag.release();
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_GT(entries.load(), 0);
  EXPECT_FALSE(flag.isSet());
}

}  // namespace
}  // namespace nelvo::machine
