/*
 * Checks how a point passes from its coordinates to the screen: the projection gives a screen
 * point, Zoom scales it to whole numbers, and Pan is subtracted from that. Results depend on the
 * order of calls, since each step works on what the earlier one stored. The tests also fix the
 * rounding, the limits for huge values and the access by index.
 */
#include "view/CadVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Exceptions.h"
#include "view/Projection.h"

namespace nelvo::view {
namespace {

// A projection that swaps x and y, to show that points call the override.
class SwappingProjection : public TProjection {
public:
  T2DVector Transform(float x, float y, float) const override { return {y, x}; }
};

void ExpectPoint(const TPoint& p, int32_t x, int32_t y) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
}

TEST(CadVectorTest, ANewPointHasNoScreenPositionYet) {
  const TProjection projection;
  const TCadVector p(1, 2, 3, &projection);
  EXPECT_EQ(p.Projection(), &projection);
  EXPECT_EQ(p.xip(), 0);
  EXPECT_EQ(p.yjp(), 0);
  ExpectPoint(p.Iz(), 0, 0);
  ExpectPoint(p.Id(), 0, 0);
  ExpectPoint(p.Ipan(), 0, 0);
  EXPECT_EQ(p.h(), 1.0);
  EXPECT_EQ(p.size(), size3D);

  const TCadVector q(TVector(4, 5, 6, 7), nullptr);
  EXPECT_EQ(q.x(), 4);
  EXPECT_EQ(q.z(), 6);
  // The 7 passed to TVector does not appear in a().
  EXPECT_EQ(q.a(), 0);
  EXPECT_EQ(q.Projection(), nullptr);
  EXPECT_EQ(projection.TransformType(), TTransformType::pOrthoXY);
}

TEST(CadVectorTest, TransformZoomAndPanRoundHalvesToEven) {
  const TProjection projection;
  TCadVector p(2.5, 3.5, 0, &projection);
  p.Transform();
  EXPECT_EQ(p.xip(), 2);
  EXPECT_EQ(p.yjp(), 4);
  // Zoom starts from the rounded point (2, 4) and gives (3, 6); from 2.5 and 3.5 it would give (4,
  // 5).
  p.Zoom(1.5);
  ExpectPoint(p.Iz(), 3, 6);
  ExpectPoint(p.Id(), 3, 6);
  p.Pan(1, 2);
  ExpectPoint(p.Ipan(), 1, 2);
  // The pan is taken away from the zoomed point: 3 - 1 = 2 and 6 - 2 = 4.
  ExpectPoint(p.Id(), 2, 4);
  p.Zoom(-0.25);  // -0.5 and -1 keep the pan
  ExpectPoint(p.Iz(), 0, -1);
  ExpectPoint(p.Id(), -1, -3);

  const SwappingProjection swapping;
  p.SetProjection(&swapping);
  p.Transform();
  // The halves survive here, so the rounding seen above belongs to the base projection's Transform
  // and not to the point.
  EXPECT_EQ(p.xip(), 3.5);
  EXPECT_EQ(p.yjp(), 2.5);
}

TEST(CadVectorTest, PointsFarOffTheScreenSaturateInsteadOfRaising) {
  const TProjection projection;
  TCadVector p(2.5, -3.5, 0, &projection);
  p.Transform();
  p.Zoom(1e10);
  ExpectPoint(p.Iz(), 1000000000, -1000000000);
  ExpectPoint(p.Id(), 1000000000, -1000000000);
  // Infinity keeps the sign of the coordinate and ends at the limit, while NaN has no side and
  // becomes 0.
  p.Zoom(std::numeric_limits<double>::infinity());
  ExpectPoint(p.Iz(), 1000000000, -1000000000);
  p.Zoom(std::nan(""));
  ExpectPoint(p.Iz(), 0, 0);

  // The difference is formed in 64 bits before it is held.
  TCadVector q(1, -1, 0, &projection);
  q.Transform();
  q.Zoom(2147483647.0);
  ExpectPoint(q.Iz(), 1000000000, -1000000000);
  // 1000000000 + 2000000000 does not fit in 32 bits; the sum must reach the limit and not wrap to
  // the other sign.
  q.Pan(-2000000000, 2000000000);
  ExpectPoint(q.Id(), 1000000000, -1000000000);
  // The pan itself is not held to the limit: 1000000000 - 1500000000 gives -500000000.
  q.Pan(1500000000, 0);
  ExpectPoint(q.Id(), -500000000, -1000000000);
}

TEST(CadVectorTest, TransformWithoutAProjectionKeepsTheScreenPoint) {
  const TProjection projection;
  TCadVector p(1, 2, 3, &projection);
  p.Transform();
  p.SetProjection(nullptr);
  // The new x must not show on the screen, since without a projection Transform leaves the old
  // point (1, 2).
  p.SetX(50);
  p.Transform();
  EXPECT_EQ(p.xip(), 1);
  EXPECT_EQ(p.yjp(), 2);
}

TEST(CadVectorTest, ComponentsByIndex) {
  TCadVector p(1, 2, 3, nullptr);
  // Valid indexes run from 1 to 4; reading outside them gives this fixed value.
  EXPECT_EQ(p.GetVector(0), -99999999999999.0);
  EXPECT_EQ(p.GetVector(5), -99999999999999.0);
  for (int i = 1; i <= 4; ++i)
    p.SetVector(i, 10 * i + 0.5);
  // Writes outside the range are ignored, as the unchanged components below show.
  p.SetVector(0, 99);
  p.SetVector(5, 99);
  EXPECT_EQ(p.GetVector(1), 10.5);
  EXPECT_EQ(p.GetVector(2), 20.5);
  EXPECT_EQ(p.GetVector(3), 30.5);
  EXPECT_EQ(p.GetVector(4), 40.5);
  EXPECT_EQ(p.a(), 0);
}

}  // namespace
}  // namespace nelvo::view
