/*
 * Checks that a status report is read as one unit while another thread replaces it, and that a
 * field mask limits what a copy touches. AllEqual derives all the fields it sets from one number;
 * Consistent rebuilds that report from ProgramNo and compares, so parts of two reports cannot pass
 * as one.
 */
#include "machine/settings/ControllerStatus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/settings/ControllerInfo.h"

namespace nelvo::machine {
namespace {

TControllerStatus AllEqual(int k) {
  TControllerStatus s;
  const auto u = static_cast<uint32_t>(k);
  s.ProcessingState = u;
  s.ProgramNo = k;
  s.M0 = core::TCVector(k);
  s.Velocity = core::TCVector(k);
  s.SpindleSpeedValue = s.SpindleSpeedFactor = s.FeedFactor = s.Feed = k;
  s.FreeBuf = u;
  s.CurrentTool = k;
  // The largest k used here, 20000, fits in 16 bits, and Consistent goes through the same cast.
  s.ToolNo = static_cast<uint16_t>(k);
  s.DigitalOut = {u, u};
  s.DigitalIn = {u, u};
  return s;
}

bool Consistent(const TControllerStatus& s) {
  const TControllerStatus expected = AllEqual(s.ProgramNo);
  return s.ProcessingState == expected.ProcessingState && s.M0.Equal(expected.M0, 0) &&
         s.Velocity.Equal(expected.Velocity, 0) && s.SpindleSpeedValue == s.ProgramNo &&
         s.SpindleSpeedFactor == s.ProgramNo && s.FeedFactor == s.ProgramNo &&
         s.Feed == s.ProgramNo && s.FreeBuf == expected.FreeBuf && s.CurrentTool == s.ProgramNo &&
         s.ToolNo == expected.ToolNo && s.DigitalOut == expected.DigitalOut &&
         s.DigitalIn == expected.DigitalIn;
}

TEST(ControllerStatusTest, AReaderNeverSeesHalfOfOneReportAndHalfOfAnother) {
  TControllerInfo info;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 1; k <= 20000; ++k)
      info.updateStatus(AllEqual(k), csAllStatus);
    done = true;
  });
  int mixed = 0;
  int reads = 0;
  // A read may come before the first update, so a fresh status has to equal AllEqual(0). The count
  // forces at least 100 reads even if the writer finishes first.
  while (!done || reads < 100) {
    if (!Consistent(info.Status()))
      ++mixed;
    ++reads;
  }
  writer.join();
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(info.ProgramNo(), 20000);
}

TEST(ControllerStatusTest, OnlyTheChosenFieldsAreCopied) {
  TControllerStatus to = AllEqual(1);
  // csDigitalOut1 selects element 1 alone, so {1, 1} becomes {1, 2}.
  CopyStatusFields(AllEqual(2), to, csFeed | csDigitalOut1);
  EXPECT_EQ(to.Feed, 2);
  EXPECT_EQ(to.DigitalOut, (std::array<uint32_t, 2>{1, 2}));
  EXPECT_EQ(to.ProgramNo, 1);
  CopyStatusFields(AllEqual(3), to, csAllStatus);
  EXPECT_TRUE(Consistent(to));
  EXPECT_EQ(to.ProgramNo, 3);
}

}  // namespace
}  // namespace nelvo::machine
