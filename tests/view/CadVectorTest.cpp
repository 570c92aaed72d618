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
  p.Zoom(1.5);
  ExpectPoint(p.Iz(), 3, 6);
  ExpectPoint(p.Id(), 3, 6);
  p.Pan(1, 2);
  ExpectPoint(p.Ipan(), 1, 2);
  ExpectPoint(p.Id(), 2, 4);
  p.Zoom(-0.25);  // -0.5 and -1 keep the pan
  ExpectPoint(p.Iz(), 0, -1);
  ExpectPoint(p.Id(), -1, -3);

  const SwappingProjection swapping;
  p.SetProjection(&swapping);
  p.Transform();
  EXPECT_EQ(p.xip(), 3.5);
  EXPECT_EQ(p.yjp(), 2.5);
}

TEST(CadVectorTest, ValuesBeyondThirtyTwoBitsRaiseARangeError) {
  const TProjection projection;
  TCadVector p(2.5, 3.5, 0, &projection);
  p.Transform();
  EXPECT_THROW(p.Zoom(1e10), platform::ERangeError);
  EXPECT_THROW(p.Zoom(std::numeric_limits<double>::infinity()), platform::ERangeError);
  EXPECT_THROW(p.Zoom(std::nan("")), platform::ERangeError);

  // The largest zoom that still fits; y fails after x was taken.
  TCadVector edge(1, 2, 0, &projection);
  edge.Transform();
  EXPECT_THROW(edge.Zoom(2147483647.0), platform::ERangeError);  // y: 2 * (2^31 - 1)
  ExpectPoint(edge.Iz(), 2147483647, 0);
  ExpectPoint(edge.Id(), 0, 0);

  TCadVector q(1, -1, 0, &projection);
  q.Transform();
  q.Zoom(2147483647.0);
  ExpectPoint(q.Iz(), 2147483647, -2147483647);
  EXPECT_THROW(q.Pan(-1, 0), platform::ERangeError);  // Iz - Ipan beyond 2^31 - 1
  q.Pan(0, 1);
  ExpectPoint(q.Id(), 2147483647, std::numeric_limits<int32_t>::min());
  EXPECT_THROW(q.Pan(0, 2), platform::ERangeError);
}

TEST(CadVectorTest, TransformWithoutAProjectionKeepsTheScreenPoint) {
  const TProjection projection;
  TCadVector p(1, 2, 3, &projection);
  p.Transform();
  p.SetProjection(nullptr);
  p.SetX(50);
  p.Transform();
  EXPECT_EQ(p.xip(), 1);
  EXPECT_EQ(p.yjp(), 2);
}

TEST(CadVectorTest, ComponentsByIndex) {
  TCadVector p(1, 2, 3, nullptr);
  EXPECT_EQ(p.GetVector(0), -99999999999999.0);
  EXPECT_EQ(p.GetVector(5), -99999999999999.0);
  for (int i = 1; i <= 4; ++i)
    p.SetVector(i, 10 * i + 0.5);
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
