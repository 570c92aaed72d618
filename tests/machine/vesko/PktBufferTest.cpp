/*
 * Checks the queue that gathers sequence commands until they are sent in blocks. Add stores a
 * command byte, a length byte and up to 32 data bytes; GetBlock takes as many leading packets as
 * fit whole, and Get takes one. Packets keep their order and are not split, so the receiver can
 * walk a block from header to header.
 */
#include "machine/vesko/PktBuffer.h"

#include <gtest/gtest.h>

#include "tests/support/ExceptionText.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;

// The mark lands in the lowest byte of the time, the third byte of the stored packet, where the
// order test looks for it.
void AddMotion(TPktBuffer& queue, uint8_t mark) {
  TAdpkt pkt;
  pkt.time = mark;
  queue.Add(sCMD_SEQ_MOTION, 32, pkt.Bytes());
}

TEST(PktBufferTest, BlocksHoldWholePacketsUpToTheBlockSize) {
  struct Case {
    int motions;
    Bytes tail;  // data of a packet after the motions, none when empty
    std::vector<int> blocks;
  };
  // A motion takes 34 bytes. Three make 102 and a fourth would reach 136, so it waits. A tail of 4
  // fits at 108, but one of 26 would make 130.
  const std::vector<Case> cases{
      {4, {}, {102, 34}},
      {3, {1, 0, 0, 0}, {108}},
      {3, Bytes(26), {102, 28}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    TPktBuffer queue;
    for (int i = 0; i < c.motions; ++i) {
      AddMotion(queue, static_cast<uint8_t>(i + 1));
    }
    if (!c.tail.empty()) {
      queue.Add(sCMD_SET_PROGAM_NO, static_cast<uint8_t>(c.tail.size()), c.tail);
    }
    std::vector<int> blocks;
    std::array<uint8_t, 1024> block{};
    for (;;) {
      int len = -1;
      EXPECT_EQ(queue.GetBlock(128, len, block), 0);
      // A length of 0 ends the loop, which works because a packet of at most 34 bytes always fits
      // into 128.
      if (len == 0) {
        break;
      }
      blocks.push_back(len);
    }
    EXPECT_EQ(blocks, c.blocks) << c.motions;
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Size(), 0u);
  }
}

TEST(PktBufferTest, ABlockKeepsThePacketOrder) {
  TPktBuffer queue;
  AddMotion(queue, 1);
  queue.Add(sCMD_SET_FEED, 2, Bytes{0x10, 0x27});
  AddMotion(queue, 2);
  std::array<uint8_t, 128> block{};
  int len = 0;
  queue.GetBlock(128, len, block);
  ASSERT_EQ(len, 72);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 3), (Bytes{1, 32, 1}));
  // The feed packet starts behind the first motion at 34 and takes four bytes, so the second
  // motion starts at 38.
  EXPECT_EQ(Bytes(block.begin() + 34, block.begin() + 38), (Bytes{4, 2, 0x10, 0x27}));
  EXPECT_EQ(Bytes(block.begin() + 38, block.begin() + 41), (Bytes{1, 32, 2}));
}

TEST(PktBufferTest, APacketLongerThanTheBlockStaysQueued) {
  TPktBuffer queue;
  AddMotion(queue, 1);
  std::array<uint8_t, 128> block{};
  int len = -1;
  queue.GetBlock(20, len, block);
  // Zero here means that the next packet did not fit, not that the queue is empty. A caller with a
  // small block has to ask Empty or NextPktLen to tell them apart.
  EXPECT_EQ(len, 0);
  EXPECT_EQ(queue.NextPktLen(), 34);
}

TEST(PktBufferTest, GetTakesTheFirstPacketWhole) {
  TPktBuffer queue;
  std::array<uint8_t, TPKT_DATA_SIZE> out{};
  int len = 7;
  EXPECT_EQ(queue.Get(len, out), -1);
  // On an empty queue the length is left as it was, so the result must be checked before the
  // length is used.
  EXPECT_EQ(len, 7);
  EXPECT_EQ(queue.NextPktLen(), 0);
  queue.Add(sCMD_SET_TOOL_NO, 0, {});
  // A packet without data is dropped silently instead of being queued as a bare header.
  EXPECT_TRUE(queue.Empty());
  queue.Add(sCMD_SET_TOOL_NO, 2, Bytes{3, 0});
  EXPECT_EQ(queue.NextPktLen(), 4);
  EXPECT_EQ(queue.Size(), 4u);
  EXPECT_EQ(queue.Get(len, out), 4);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{8, 2, 3, 0}));
  EXPECT_TRUE(queue.Empty());
}

TEST(PktBufferTest, MoreThanThirtyTwoDataBytesAreRefused) {
  TPktBuffer queue;
  EXPECT_EQ(test::MessageOf([&] { queue.Add(sCMD_SEQ_MOTION, 33, Bytes(33)); }),
            "Data length out Of bounds");
  // The length is checked before anything is stored, so a refused packet leaves no partial bytes
  // in the queue.
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(test::MessageOf([] { TPktCmd(1, 33, Bytes(33)); }), "Data length out Of bounds");
}

}  // namespace
}  // namespace nelvo::machine
