/*
 * Checks the byte queue through its return codes and counts: Put and Get move the whole span and
 * return 0, or move nothing and return 1. Order must survive the wrap at the end of the storage.
 */
#include "machine/serial/Fifo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nelvo::machine {
namespace {

// Consecutive values make a lost or swapped byte visible; past 255 they start again at 0.
std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(FifoTest, PutBeyondFreeSpaceStoresNothing) {
  TFifo fifo;
  // Leaves 5 bytes free: 10 are refused as a whole, then 5 fit exactly.
  const auto held = Bytes(TFifo::BufferSize - 5, 0);
  ASSERT_EQ(fifo.Put(held), 0);
  EXPECT_EQ(fifo.Put(Bytes(10, 100)), 1);
  EXPECT_EQ(fifo.Count(), TFifo::BufferSize - 5);
  EXPECT_EQ(fifo.Put(Bytes(5, 100)), 0);
  EXPECT_EQ(fifo.FreeSpace(), 0);
  EXPECT_EQ(fifo.Put(Bytes(1, 0)), 1);

  std::vector<uint8_t> out(held.size());
  ASSERT_EQ(fifo.Get(out), 0);
  EXPECT_EQ(out, held);
}

TEST(FifoTest, GetMoreThanHeldRemovesNothing) {
  TFifo fifo;
  std::vector<uint8_t> none;
  EXPECT_EQ(fifo.Get(none), 0);
  ASSERT_EQ(fifo.Put(Bytes(2, 7)), 0);
  std::vector<uint8_t> three(3);
  EXPECT_EQ(fifo.Get(three), 1);
  EXPECT_EQ(fifo.Count(), 2);
  std::vector<uint8_t> two(2);
  ASSERT_EQ(fifo.Get(two), 0);
  EXPECT_EQ(two, Bytes(2, 7));
}

TEST(FifoTest, OrderIsKeptAcrossTheWrap) {
  TFifo fifo;
  std::vector<uint8_t> skip(2000);
  ASSERT_EQ(fifo.Put(skip), 0);
  ASSERT_EQ(fifo.Get(skip), 0);

  const auto data = Bytes(100, 1);  // bytes 48..99 land at the start of the storage
  ASSERT_EQ(fifo.Put(data), 0);
  std::vector<uint8_t> head(30);
  // The first Get stays before the wrap; this one crosses it, taking bytes 30..47 and then 48..99.
  std::vector<uint8_t> tail(70);
  ASSERT_EQ(fifo.Get(head), 0);
  ASSERT_EQ(fifo.Get(tail), 0);
  head.insert(head.end(), tail.begin(), tail.end());
  EXPECT_EQ(head, data);
  EXPECT_EQ(fifo.Count(), 0);
}

TEST(FifoTest, ClearEmptiesTheBuffer) {
  TFifo fifo;
  ASSERT_EQ(fifo.Put(Bytes(TFifo::BufferSize, 0)), 0);
  fifo.Clear();
  EXPECT_EQ(fifo.Count(), 0);
  // Refilling to capacity proves that Clear gave back all the room.
  EXPECT_EQ(fifo.Put(Bytes(TFifo::BufferSize, 0)), 0);
}

}  // namespace
}  // namespace nelvo::machine
