#include "core/OwnedPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/CncMoves.h"

namespace nelvo::core {
namespace {

// The point lives inside its object but keeps the meaning of an owning
// pointer: absent or present, handed over whole, copied only on purpose.
TEST(OwnedPointTest, BehavesAsTheOwningPointerItReplaces) {
  TOwnedPoint point;
  EXPECT_EQ(point, nullptr);
  EXPECT_EQ(point.get(), nullptr);

  point = std::make_unique<TCVector>(1, 2, 3, 4);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->z(), 3);

  TOwnedPoint taken(std::move(point));
  EXPECT_EQ(point, nullptr) << "the source gives its point up";
  EXPECT_EQ(taken->a(), 4);

  taken = std::unique_ptr<TCVector>();
  EXPECT_FALSE(taken);
  taken = TCVector(5, 6, 7);
  taken.reset();
  EXPECT_EQ(taken.get(), nullptr);
}

TEST(OwnedPointTest, ACopiedMoveOwnsPointsOfItsOwn) {
  TCncExG01 move(7, 3, TCVector(0, 0, 0), TCVector(3, 4, 0));
  const TCncExG01 copy(&move);
  ASSERT_NE(copy.mP2, nullptr);
  EXPECT_NE(copy.mP2.get(), move.mP2.get());
  move.mP2->SetItem(0, 9);
  EXPECT_EQ(copy.mP2->x(), 3);
  move.mP1 = nullptr;
  EXPECT_NE(TCncExG01(&move).mP2, nullptr);
  EXPECT_EQ(TCncExG01(&move).mP1, nullptr);
}

}  // namespace
}  // namespace nelvo::core
