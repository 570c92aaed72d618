#include "view/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nelvo::view {
namespace {

void ExpectNear(T2DVector v, double x, double y) {
  EXPECT_NEAR(v.x, x, 1e-6);
  EXPECT_NEAR(v.y, y, 1e-6);
}

TEST(Vector2DTest, ArithmeticAndLength) {
  ExpectNear(D2Add({1, 2}, {3, -4}), 4, -2);
  ExpectNear(D2Sub({1, 2}, {3, -4}), -2, 6);
  ExpectNear(D2Scale({1, -2}, 2.5), 2.5, -5);
  EXPECT_DOUBLE_EQ(D2GetSize({3, -4}), 5);
  ExpectNear(D2GetVe({3, -4}), 0.6, -0.8);
  ExpectNear(D2GetVe({0, 0}), 0, 0);
}

TEST(Vector2DTest, NormalSideFollowsTheSignOfX) {
  struct Case {
    T2DVector v;
    double nx, ny;
  };
  const Case cases[] = {
      {{2, 0}, 0, 1},                             // left of +X
      {{-2, 0}, 0, 1},                            // right of -X
      {{1, 1}, -std::sqrt(0.5), std::sqrt(0.5)},  // left
      {{-1, 1}, std::sqrt(0.5), std::sqrt(0.5)},  // right
      {{0, 3}, -1, 0},                            // vertical: always (-1, 0)
      {{0, -3}, -1, 0},
      {{0, 0}, 0, 0},
      {{1e-45f, 1}, -1, 0},  // -y / x far beyond single precision stays finite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y);
    ExpectNear(D2GetVn(c.v), c.nx, c.ny);
  }
}

TEST(Vector2DTest, ArrowHeadAtTheEndOfASegment) {
  T2DVector v1;
  T2DVector v2;
  EXPECT_TRUE(D2GetVectorArrow({0, 0}, {20, 0}, 10, 3, v1, v2));
  ExpectNear(v1, 10, -3);
  ExpectNear(v2, 10, 3);
  // A head longer than the segment spans the whole segment.
  EXPECT_TRUE(D2GetVectorArrow({1, 1}, {4, 5}, 10, 2, v1, v2));
  ExpectNear(v1, 1 + 1.6, 1 - 1.2);
  ExpectNear(v2, 1 - 1.6, 1 + 1.2);
  // Below length 1 there is no head.
  EXPECT_FALSE(D2GetVectorArrow({0, 0}, {0.6f, 0.7f}, 10, 2, v1, v2));
  ExpectNear(v1, 0.6, 0.7);
  ExpectNear(v2, 0.6, 0.7);
}

}  // namespace
}  // namespace nelvo::view
