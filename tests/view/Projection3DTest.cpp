/*
 * Checks how camera angles, rotations, translations and scales become matrices and where these
 * send points. Points are row vectors, so in a product the left matrix acts first and translations
 * sit in the bottom row. SetView, the spin setters and SetRotate rebuild xform3D, which Transform
 * then applies, while SetTransformMatrix installs a matrix directly. ViewPort and
 * WorldCoordinatesRange form a separate path that turns fractions of the pixel area into bounds
 * and scales.
 */
#include "view/Projection3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "tests/support/ExceptionText.h"
#include "view/CadVector.h"

namespace nelvo::view {
namespace {

using Row = std::array<double, 4>;

// The row vector v times m, over m's size.
Row Apply(const TMatrix& m, const Row& v) {
  // Elements beyond m.size stay 0, so a 3 by 3 matrix gives 0 in the fourth place whatever v holds
  // there. The matrix is indexed from 1, the arrays from 0.
  Row r{};
  for (int j = 1; j <= m.size; ++j)
    for (int k = 1; k <= m.size; ++k)
      r[j - 1] += v[k - 1] * m(k, j);
  return r;
}

TEST(Projection3DTest, CreateSetsTheDefaults) {
  const TProjection3D p;
  EXPECT_EQ(p.iMax(), 500);
  EXPECT_EQ(p.jMax(), 500);
  EXPECT_EQ(p.iWest, 0);
  EXPECT_EQ(p.iEast, 500);
  EXPECT_EQ(p.jSouth, 0);
  EXPECT_EQ(p.jNorth, 500);
  EXPECT_EQ(p.xPixel, 500);
  EXPECT_EQ(p.yPixel, 500);
  EXPECT_EQ(p.vcx, 0.5);
  EXPECT_EQ(p.vcy, 0.5);
  EXPECT_EQ(p.vsx, 0.5);
  EXPECT_EQ(p.vsy, 0.5);
  // Size 1 marks a matrix that holds no transform; ClearTransform leaves the same size.
  EXPECT_EQ(p.xform2D.size, 1);
  EXPECT_EQ(p.xform3D.size, 4);
  EXPECT_EQ(p.TransformType(), TTransformType::pISO);
  EXPECT_EQ(p.Coordinate(), TCoordinate::coordCartesian);
  EXPECT_EQ(p.SpinAlpha(), spAlphaDef);
  EXPECT_EQ(p.SpinBetha(), spBethaDef);
  EXPECT_EQ(p.SpinDistance(), 500);
  EXPECT_EQ(p.SpinScreenWidthHeight(), 500);
  EXPECT_EQ(p.SpinScreenToCamera(), 500);
  EXPECT_EQ(p.Fuzz(), 1e-9);
  EXPECT_EQ(p.a().matrix, p.xform3D.matrix);
}

TEST(Projection3DTest, CameraAnglesProjectPoints) {
  struct Case {
    double az, el;
    float x, y, z;
    double u, v;
  };
  // With the default distances one world unit becomes two pixels, and screen y grows downwards.
  // For azimuth 30 and elevation 45, the point x = 100 gives u = 200 * cos 30 = 173.205 and v =
  // 200 * sin 30 * sin 45 = 70.711. The point z = 100 gives v = -200 * cos 45 = -141.421.
  const Case cases[] = {
      {30, 45, 0, 0, 0, 0, 0},
      {30, 45, 100, 0, 0, 173.205, 70.711},
      {30, 45, 0, 100, 0, 100, -122.474},
      {30, 45, 0, 0, 100, 0, -141.421},
      {0, 90, 100, 0, 0, 200, 0},  // top view
      {0, 90, 0, 100, 0, 0, -200},
      {0, 90, 0, 0, 100, 0, 0},   // Z collapses
      {0, 0, 100, 0, 0, 200, 0},  // front view
      {0, 0, 0, 0, 100, 0, -200},
      {0, 0, 0, 100, 0, 0, 0},  // Y collapses
      {180, 0, 100, 0, 0, -200, 0},
      {270, 0, 0, 100, 0, -200, 0},
      {-270, 0, 0, 100, 0, 200, 0},
      {123, -37, 0, 0, 0, 0, 0},
  };
  TProjection3D p;
  for (const Case& c : cases) {
    p.SetView(TTransformType::pISO, c.az, c.el);
    const T2DVector r = p.Transform(c.x, c.y, c.z);
    EXPECT_NEAR(r.x, c.u, 1e-3) << c.az << " " << c.el << " (" << c.x << "," << c.y << "," << c.z
                                << ")";
    EXPECT_NEAR(r.y, c.v, 1e-3) << c.az << " " << c.el << " (" << c.x << "," << c.y << "," << c.z
                                << ")";
  }
}

TEST(Projection3DTest, TopViewCameraIsExactAndTheSettersRebuildIt) {
  TProjection3D p;
  p.SetView(TTransformType::pOrthoXY, 0, 90);
  EXPECT_EQ(p.TransformType(), TTransformType::pOrthoXY);
  // Compared without tolerance, so the cosine of 90 degrees must have become an exact 0. Depth
  // comes out as 500 - z, with the 500 in the bottom row.
  const std::array<std::array<float, 4>, 4> expected = {
      {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -1, 0}, {0, 0, 500, 1}}};
  EXPECT_EQ(p.xform3D.matrix, expected);
  EXPECT_EQ(p.a().matrix, expected);

  // Each setter changes one angle and rebuilds the matrix, so both together give the same 173.205
  // as SetView with 30 and 45. The transform type stays as it was.
  p.SetSpinAlpha(30);
  p.SetSpinBetha(45);
  EXPECT_NEAR(p.Transform(100, 0, 0).x, 173.205, 1e-3);
  EXPECT_EQ(p.TransformType(), TTransformType::pOrthoXY);
}

TEST(Projection3DTest, RotationMatricesTurnRowVectors) {
  struct Case {
    TDimension d;
    TAxis axis;
    TRotation rotation;
    Row in, out;
  };
  const auto cw = TRotation::rotateClockwise;
  const auto ccw = TRotation::rotateCounterClockwise;
  // Clockwise about Z takes +X to -Y. In the 2D case the third element is the homogeneous 1 and
  // the fourth is unused.
  const Case cases[] = {
      {TDimension::dimen3D, TAxis::axisZ, cw, {1, 0, 0, 1}, {0, -1, 0, 1}},
      {TDimension::dimen3D, TAxis::axisZ, ccw, {1, 0, 0, 1}, {0, 1, 0, 1}},
      {TDimension::dimen3D, TAxis::axisX, cw, {0, 1, 0, 1}, {0, 0, -1, 1}},
      {TDimension::dimen3D, TAxis::axisX, ccw, {0, 1, 0, 1}, {0, 0, 1, 1}},
      {TDimension::dimen3D, TAxis::axisY, cw, {0, 0, 1, 1}, {-1, 0, 0, 1}},
      {TDimension::dimen3D, TAxis::axisY, ccw, {0, 0, 1, 1}, {1, 0, 0, 1}},
      {TDimension::dimen2D, TAxis::axisZ, cw, {1, 0, 1, 0}, {0, -1, 1, 0}},
  };
  const TProjection3D p;
  for (const Case& c : cases) {
    const TMatrix m = p.RotateMatrix(c.d, c.axis, HalfPI, c.rotation);
    EXPECT_EQ(m.size, c.d == TDimension::dimen2D ? 3 : 4);
    // Defuzzed: cos 90 is exactly 0, so the result is exact.
    EXPECT_EQ(Apply(m, c.in), c.out) << static_cast<int>(c.axis) << static_cast<int>(c.rotation);
  }
}

TEST(Projection3DTest, MatrixErrors) {
  const TProjection3D p;
  const std::string bad2D = "Invalid 2D rotation matrix.  Specify axisZ";
  // A rotation within the plane can only turn about Z, so the other two axes are refused.
  EXPECT_EQ(test::MessageOf([&] {
              p.RotateMatrix(TDimension::dimen2D, TAxis::axisX, 1, TRotation::rotateClockwise);
            }),
            bad2D);
  EXPECT_EQ(test::MessageOf([&] {
              p.RotateMatrix(TDimension::dimen2D, TAxis::axisY, 1, TRotation::rotateClockwise);
            }),
            bad2D);
  const TMatrix m3 = TProjection3D::Matrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const TMatrix m4 =
      p.RotateMatrix(TDimension::dimen3D, TAxis::axisZ, 1, TRotation::rotateClockwise);
  // A 3 by 3 and a 4 by 4 matrix have no product, so the sizes must agree.
  EXPECT_EQ(test::MessageOf([&] { p.MultiplyMatrices(m3, m4); }), "MultiplyMatrices error");
  EXPECT_EQ(test::MessageOf([&] {
              // With x and y both 0 the camera has no horizontal direction from which an azimuth
              // could follow.
              p.ViewTransformMatrix(TCoordinate::coordCartesian, 0, 0, 500, 500, 500, 500);
            }),
            "Camera on the Z axis");
  EXPECT_EQ(test::MessageOf([&] {
              p.ViewTransformMatrix(TCoordinate::coordCylindrical, 0, 0, 500, 500, 500, 500);
            }),
            "Cylindrical camera not supported");
  // The checks above compare texts; this one pins the exception type that callers can catch.
  EXPECT_THROW(p.MultiplyMatrices(m3, m4), EMatrixError);
}

TEST(Projection3DTest, CartesianCameraOnMinusYIsTheFrontView) {
  TProjection3D p;
  // A camera 500 units out on -Y gives the same picture as azimuth 0 and elevation 0: X runs
  // right, Z runs up and Y collapses.
  p.SetTransformMatrix(
      p.ViewTransformMatrix(TCoordinate::coordCartesian, 0, -500, 0, 500, 500, 500));
  EXPECT_NEAR(p.Transform(100, 0, 0).x, 200, 1e-3);
  EXPECT_NEAR(p.Transform(0, 0, 100).y, -200, 1e-3);
  EXPECT_NEAR(p.Transform(0, 100, 0).x, 0, 1e-3);
}

TEST(Projection3DTest, ProductsTranslationsAndScales) {
  const TProjection3D p;
  TCadVector t(10, 20, 30, nullptr);
  TCadVector s(2, 3, 4, nullptr);
  // The translation acts before the scale: (1 + 10) * 2 = 22, (1 + 20) * 3 = 63 and (1 + 30) * 4 =
  // 124. The other order would give 12 for x.
  const TMatrix m =
      p.MultiplyMatrices(TProjection3D::TranslateMatrix(t), TProjection3D::ScaleMatrix(s));
  EXPECT_EQ(Apply(m, {1, 1, 1, 1}), (Row{22, 63, 124, 1}));

  // As 2D vectors they give 3 by 3 matrices and z is ignored, so the third element passes through
  // as the homogeneous 1.
  t.SetSize(size2D);
  s.SetSize(size2D);
  const TMatrix m2 =
      p.MultiplyMatrices(TProjection3D::TranslateMatrix(t), TProjection3D::ScaleMatrix(s));
  EXPECT_EQ(m2.size, 3);
  EXPECT_EQ(Apply(m2, {1, 1, 1, 0}), (Row{22, 63, 1, 0}));

  // Sums below the fuzz become 0.
  const TMatrix tiny = TProjection3D::Matrix2D(1e-5, 0, 0, 0, 1, 0, 0, 0, 1);
  // The product 1e-5 * 1e-5 = 1e-10 lies under the fuzz of 1e-9. The fuzz compares magnitudes, so
  // -1e-10 also becomes 0 while -1e-8 is kept.
  EXPECT_EQ(p.MultiplyMatrices(tiny, tiny)(1, 1), 0);
  EXPECT_EQ(p.Defuzz(-1e-10), 0);
  EXPECT_EQ(p.Defuzz(-1e-8), -1e-8);

  t.SetSize(sizeUndefined);
  EXPECT_EQ(TProjection3D::TranslateMatrix(t).size, 1);
}

TEST(Projection3DTest, SetTransformMatrixChoosesByTheSize) {
  TProjection3D p;
  const TMatrix before = p.xform3D;
  const TMatrix m3 = TProjection3D::Matrix2D(1, 2, 3, 4, 5, 6, 7, 8, 9);
  // Size 3 replaces the 2D matrix and must leave the 3D one untouched.
  p.SetTransformMatrix(m3);
  EXPECT_EQ(p.xform2D.matrix, m3.matrix);
  EXPECT_EQ(p.xform3D.matrix, before.matrix);
  TMatrix odd = m3;
  // Size 2 fits neither matrix, so the call is ignored without an error and the earlier 2D matrix
  // stays.
  odd.size = 2;
  p.SetTransformMatrix(odd);
  EXPECT_EQ(p.xform2D.size, 3);
  p.ClearTransform(TDimension::dimen3D);
  EXPECT_EQ(p.xform3D.size, 1);
}

TEST(Projection3DTest, MouseRotationTurnsByAFifthOfTheMove) {
  struct Case {
    double y, dx, dy;
    double alpha, betha;
  };
  // The sign of y decides the direction of the horizontal turn. At y = 10 a dx of 10 gives 30 - 10
  // / 5 = 28, at y = -10 it gives 32. The vertical move is added regardless: 45 + 10 / 5 = 47.
  const Case cases[] = {
      {10, 10, 0, 28, 45},
      {-10, 10, 0, 32, 45},
      {10, 0, 10, 30, 47},
      {-10, -5, -10, 29, 43},
  };
  for (const Case& c : cases) {
    TProjection3D p;
    p.SetView(TTransformType::pOrthoXZ, 30, 45);
    p.SetRotate(123, c.y, c.dx, c.dy);
    EXPECT_DOUBLE_EQ(p.SpinAlpha(), c.alpha) << c.y << " " << c.dx << " " << c.dy;
    EXPECT_DOUBLE_EQ(p.SpinBetha(), c.betha) << c.y << " " << c.dx << " " << c.dy;
    // A free rotation leaves the orthographic view, so the type changes to pISO.
    EXPECT_EQ(p.TransformType(), TTransformType::pISO);
    // A second projection set straight to the resulting angles must have an identical matrix,
    // which shows that SetRotate rebuilt it.
    TProjection3D q;
    q.SetView(TTransformType::pISO, c.alpha, c.betha);
    EXPECT_EQ(p.xform3D.matrix, q.xform3D.matrix);
  }
}

TEST(Projection3DTest, ViewPortAndWorldRange) {
  TProjection3D p;
  p.SetIMax(800);
  p.SetJMax(600);
  // The fractions apply to the pixel maxima, so these must be set first: 0.25 * 800 = 200 and 0.5
  // * 600 = 300.
  p.ViewPort(0.25, 0.75, 0.5, 1);
  EXPECT_EQ(p.iWest, 200);
  EXPECT_EQ(p.iEast, 600);
  EXPECT_EQ(p.jSouth, 300);
  EXPECT_EQ(p.jNorth, 600);
  // Yields the centre and half the extent of each range, plus pixels per unit from the current
  // viewport: 400 / 20 = 20 across and 300 / 5 = 60 upwards. It therefore has to follow ViewPort.
  p.WorldCoordinatesRange(-10, 10, 0, 5);
  EXPECT_EQ(p.vcx, 0);
  EXPECT_EQ(p.vsx, 10);
  EXPECT_EQ(p.vcy, 2.5);
  EXPECT_EQ(p.vsy, 2.5);
  EXPECT_EQ(p.xPixel, 20);
  EXPECT_EQ(p.yPixel, 60);

  p.SetIMax(5);
  p.ViewPort(0.1, 0.3, 0, 1);  // 0.5 and 1.5 round to even
  EXPECT_EQ(p.iWest, 0);
  EXPECT_EQ(p.iEast, 2);
}

TEST(Projection3DTest, ViewPortOutside32BitsIsARangeError) {
  struct Case {
    double xMin, xMax;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With the default maximum of 500, 4e6 becomes 2e9, which fits a signed 32-bit integer, but the
  // span from -2e9 to 2e9 is 4e9 and does not.
  const Case cases[] = {
      {0, 1e10},    // a pixel position beyond 32 bits
      {-4e6, 4e6},  // each fits, their difference does not
      {nan, 1},
      {0, std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    TProjection3D p;
    EXPECT_THROW(p.ViewPort(c.xMin, c.xMax, 0, 1), platform::ERangeError)
        << c.xMin << " " << c.xMax;
  }
}

}  // namespace
}  // namespace nelvo::view
