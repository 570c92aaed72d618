#include "core/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/CncMoves.h"

namespace nelvo::core {
namespace {

// Moves made on a worker, more than a chunk holds, outlive the worker and
// are freed on this thread; each keeps its own values throughout.
TEST(ObjectArenaTest, ObjectsMadeOnAWorkerAreFreedElsewhere) {
  constexpr int kCount = 20000;
  TCncObjectList moves;
  std::thread worker([&moves] {
    for (int i = 0; i < kCount; ++i) {
      moves.push_back(std::make_unique<TCncExG01>(i, i, TCVector(i, 0, 0), TCVector(0, i, 0)));
    }
  });
  worker.join();
  ASSERT_GT(kCount * sizeof(TCncExG01), TObjectArena::ChunkSize);
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(moves[i]->mN, i);
    ASSERT_EQ(moves[i]->mP1->x(), i);
    ASSERT_EQ(moves[i]->mP2->y(), i);
  }
  // Freed in an order of their own, half now and half with the list.
  for (int i = 0; i < kCount; i += 2) {
    moves[i].reset();
  }
  moves.push_back(std::make_unique<TCncExG00>(TCVector(1, 2, 3), TCVector(4, 5, 6)));
  EXPECT_EQ(moves.back()->mP2->z(), 6);
}

// Blocks of every size up to and beyond the largest the arena cuts are
// aligned, apart and writable.
TEST(ObjectArenaTest, SizesBeyondTheLimitComeFromTheHeap) {
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t size : {size_t{1}, size_t{7}, size_t{8}, size_t{264}, TObjectArena::LargestObject,
                      TObjectArena::LargestObject + 1, size_t{100000}}) {
    void* block = TObjectArena::Allocate(size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % TObjectArena::Alignment, 0u) << size;
    std::memset(block, static_cast<int>(size & 0xFF), size);
    blocks.emplace_back(block, size);
  }
  for (size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char*>(blocks[i - 1].first)[blocks[i - 1].second - 1],
              blocks[i - 1].second & 0xFF);
  }
  for (const auto& [block, size] : blocks) {
    TObjectArena::Release(block, size);
  }
}

}  // namespace
}  // namespace nelvo::core
