/*
 * Checks the byte ring that holds sequence sub-commands and the reply a block gets. A reply
 * repeats the block's length byte and then gives the free space, low byte first, so the tests can
 * tell a stored block from a refused one by the count alone. Blocks are accepted or refused as a
 * whole; sub-commands are taken out singly. Most tests go through the harness, the last one uses a
 * ring directly.
 */
#include "simulator/SequenceRing.h"

#include <gtest/gtest.h>

#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

// count bytes of feed sub-commands [5][2][word] (count a multiple of 4).
TBytes FeedCommands(std::size_t count) {
  TBytes out;
  for (std::size_t i = 0; out.size() < count; ++i) {
    out.insert(out.end(), {5, 2, static_cast<std::uint8_t>(i), 0});
  }
  return out;
}

TEST(SequenceRingTest, BlockReplyCarriesTheFreeSpaceAfterStoring) {
  TSimHarness h;
  TBytes block;
  for (int i = 0; i < 5; ++i) {
    block.insert(block.end(), {28, 8, 1, 2, 3, 4, 5, 6, 7, 8});
  }
  ASSERT_EQ(block.size(), 50u);
  // 0x32 is the block's 50 bytes, and CE 1F reads as 0x1FCE = 8142, which is 8192 - 50.
  EXPECT_EQ(ToHex(h.Block(block)), "6F 32 CE 1F");
  EXPECT_EQ(h.board().Ring.Used(), 50);
  // The last byte of the F8 reply is the high byte of the same count: 0x1F now, where an empty
  // ring would give 0x20.
  EXPECT_EQ(h.Cmd("F8 00").back(), 0x1F);
}

TEST(SequenceRingTest, BlockThatDoesNotFitIsDroppedWhole) {
  TSimHarness h;
  while (h.board().Ring.FreeBytes() > 100 + 120) {
    h.Block(FeedCommands(120));
  }
  // The loop stops at 8192 - 67 * 120 = 152 free bytes, so fill is 52. It has to be a multiple of
  // 4, or FeedCommands would overshoot it.
  const std::uint16_t fill = static_cast<std::uint16_t>(h.board().Ring.FreeBytes() - 100);
  h.Block(FeedCommands(fill));
  ASSERT_EQ(h.board().Ring.FreeBytes(), 100);
  EXPECT_EQ(ToHex(h.Block(FeedCommands(120))), "6F 78 64 00");
  EXPECT_EQ(h.board().Ring.FreeBytes(), 100);
  EXPECT_EQ(ToHex(h.Block(FeedCommands(100))), "6F 64 00 00");
}

TEST(SequenceRingTest, BlocksThatDoNotSplitIntoSubCommandsAreNotStored) {
  TSimHarness h;
  TBytes tooLong{7, 60};
  tooLong.resize(62, 0);
  const TBytes cases[] = {
      tooLong,                      // a sub-command above 41 data bytes
      Hex("05 02 10 00 07 04 01"),  // the last one cut short
      Hex("05 02 10 00 0B"),        // a lone code byte
  };
  for (const TBytes& block : cases) {
    EXPECT_EQ(h.Block(block)[2], 0x00) << ToHex(block);
    EXPECT_EQ(h.board().Ring.Used(), 0) << ToHex(block);
  }
  // The length byte claims more than the frame carries.
  EXPECT_EQ(ToHex(h.Cmd(Hex("6F 10 05 02 10 00"))), "6F 10 00 20");
  EXPECT_EQ(h.board().Ring.Used(), 0);
  // Bytes past the length byte's count are not part of the block.
  EXPECT_EQ(ToHex(h.Cmd(Hex("6F 04 05 02 10 00 FF"))), "6F 04 FC 1F");
  TBytes largest{7, 41};
  largest.resize(43, 0x33);
  h.Block(largest);
  EXPECT_EQ(h.board().Ring.Used(), 4 + 43);
}

TEST(SequenceRingTest, SubCommandsLeaveInOrderAcrossTheRingsEnd) {
  TSequenceRing ring;
  // 8188 bytes put in and taken out again leave the ring empty with its positions 4 bytes before
  // the end, so the next sub-command of 6 bytes is split across it.
  const TBytes filler = FeedCommands(8188);
  ASSERT_TRUE(ring.Put(filler));
  for (std::size_t i = 0; i < 8188 / 4; ++i) {
    ASSERT_TRUE(ring.Take());
  }
  ASSERT_TRUE(ring.Put(Hex("1C 04 D2 04 00 00 6E 02 03 00 0B 00")));
  const auto first = ring.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Code, 28);
  EXPECT_EQ(ToHex(first->Bytes()), "D2 04 00 00");
  EXPECT_EQ(ring.Take()->Code, 110);
  const auto last = ring.Take();
  EXPECT_EQ(last->Code, 11);
  EXPECT_TRUE(last->Bytes().empty());
  EXPECT_FALSE(ring.Take());
  EXPECT_EQ(ring.FreeBytes(), 8192);
}

}  // namespace
}  // namespace nelvo::sim::test
