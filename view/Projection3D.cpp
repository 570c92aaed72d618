/*
 * Builds a camera matrix from two spin angles in degrees and uses it to take world points to
 * drawing-plane coordinates. A change of angle ends in rebuildCamera, which has
 * ViewTransformMatrix multiply the single steps together and stores the product in xform3D, the
 * one matrix Transform reads. Matrices are laid out for row vectors: the left factor of a product
 * acts first, and offsets sit in the last row. Viewport and world range feed a separate pixel
 * scale that Transform does not use.
 */
#include "view/Projection3D.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "view/CadVector.h"
#include "view/PixelMath.h"

namespace nelvo::view {

namespace {

double pixelSpan(int32_t from, int32_t to) {
  return PixelDifference(to, from);
}

// A matrix of size N from its elements, row by row.
template <int N>
TMatrix filled(const std::array<double, N * N>& v) {
  // The storage counts from 0, the parameter names of Matrix3D from 1: with N = 4, v[7] is m24 and
  // goes to matrix[1][3].
  TMatrix m;
  m.size = N;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      m.matrix[i][j] = static_cast<float>(v[i * N + j]);
  return m;
}

TMatrix identity(uint8_t size) {
  TMatrix m;
  m.size = size;
  for (int i = 1; i <= size; ++i)
    m(i, i) = 1;
  return m;
}

TMatrix cartesianTurn(double c1, double s1) {
  return TProjection3D::Matrix3D(c1, 0, s1, 0, 0, 1, 0, 0, -s1, 0, c1, 0, 0, 0, 0, 1);
}

TMatrix cartesianTilt(double c2, double s2) {
  return TProjection3D::Matrix3D(1, 0, 0, 0, 0, c2, -s2, 0, 0, s2, c2, 0, 0, 0, 0, 1);
}

}  // namespace

TProjection3D::TProjection3D() {
  // Clearing only sets the sizes; rebuildCamera at the end makes xform3D a full matrix again,
  // while xform2D stays cleared.
  ClearTransform(TDimension::dimen2D);
  ClearTransform(TDimension::dimen3D);
  mTransformType = TTransformType::pISO;
  WorldCoordinatesRange(0, 1, 0, 1);
  ViewPort(0, 1, 0, 1);
  rebuildCamera();
}

void TProjection3D::SetSpinAlpha(double aAlpha) {
  mSpinAlpha = aAlpha;
  rebuildCamera();
}

void TProjection3D::SetSpinBetha(double aBetha) {
  mSpinBetha = aBetha;
  rebuildCamera();
}

// Marks the matrix as cleared through its size alone; the elements keep their values until
// SetTransformMatrix replaces the whole matrix.
void TProjection3D::ClearTransform(TDimension d) {
  (d == TDimension::dimen2D ? xform2D : xform3D).size = 1;
}

void TProjection3D::ViewPort(double xFractionMin, double xFractionMax, double yFractionMin,
                             double yFractionMax) {
  iWest = RoundToPixel(miMax * xFractionMin);
  iEast = RoundToPixel(miMax * xFractionMax);
  jSouth = RoundToPixel(mjMax * yFractionMin);
  jNorth = RoundToPixel(mjMax * yFractionMax);
  updatePixelScale();
}

void TProjection3D::WorldCoordinatesRange(double xMin, double xMax, double yMin, double yMax) {
  xWest = xMin;
  xEast = xMax;
  ySouth = yMin;
  yNorth = yMax;
  // Centre and half span of the range: x from -2 to 6 gives vcx = 2 and vsx = 4.
  vcx = (xMax + xMin) / 2;
  vcy = (yMax + yMin) / 2;
  vsx = (xMax - xMin) / 2;
  vsy = (yMax - yMin) / 2;
  updatePixelScale();
}

void TProjection3D::updatePixelScale() {
  // Pixels per world unit: 800 pixels over 4 units give 200. Both setters end here because each
  // supplies one side of the ratio. The sign is kept, so yPixel is negative when jNorth is the
  // smaller pixel row and yNorth the larger world value.
  xPixel = pixelSpan(iWest, iEast) / (xEast - xWest);
  yPixel = pixelSpan(jSouth, jNorth) / (yNorth - ySouth);
}

// The camera, for row vectors:
//   translate by -camera position   (the camera comes to the origin)
//   turn +90 deg about X            (world Z becomes the view's up axis,
//                                    world Y its depth)
//   turn about the up axis by the azimuth, tilt about X by the elevation
//   scale by ScreenDistance / half screen, and mirror the depth
TMatrix TProjection3D::ViewTransformMatrix(TCoordinate coordinate, double azimuth, double elevation,
                                           double distance, double ScreenX, double ScreenY,
                                           double ScreenDistance) const {
  if (coordinate == TCoordinate::coordCylindrical)
    throw EMatrixError("Cylindrical camera not supported");
  TCadVector u(0, 0, 0, nullptr);
  if (coordinate == TCoordinate::coordSpherical) {
    // u is the negated camera position. With both angles 0 it is (0, distance, 0), a camera on the
    // negative Y axis; with an elevation of a quarter turn it is (0, 0, -distance), a camera
    // straight above the origin.
    const double t = -distance * std::cos(elevation);
    u.Assign(t * std::cos(azimuth - HalfPI), t * std::sin(azimuth - HalfPI),
             -distance * std::sin(elevation));
  } else {
    u.Assign(-azimuth, -elevation, -distance);
  }
  TMatrix m = MultiplyMatrices(
      TranslateMatrix(u),
      RotateMatrix(TDimension::dimen3D, TAxis::axisX, HalfPI, TRotation::rotateClockwise));
  if (coordinate == TCoordinate::coordSpherical) {
    // The minus sign and rotateCounterClockwise cancel out, so this turn uses +azimuth, while the
    // tilt below uses -elevation. Together they undo the angles in u and bring the world origin to
    // (0, 0, -distance); changing one sign alone moves it off the view's centre.
    m = MultiplyMatrices(m, RotateMatrix(TDimension::dimen3D, TAxis::axisY, -azimuth,
                                         TRotation::rotateCounterClockwise));
    m = MultiplyMatrices(m, RotateMatrix(TDimension::dimen3D, TAxis::axisX, elevation,
                                         TRotation::rotateCounterClockwise));
  } else {
    // Here azimuth, elevation and distance are the camera's x, y and z.
    const double h = std::sqrt(azimuth * azimuth + elevation * elevation);
    // Without this test both quotients for the turn would be 0 / 0. Past it, h2 is at least h, so
    // the tilt divides by a non-zero value as well.
    if (h == 0)
      throw EMatrixError("Camera on the Z axis");
    // Cosine and sine come straight from the position, without an angle: a camera at x = 3, y = -4
    // has h = 5 and turns with 0.8 and 0.6.
    m = MultiplyMatrices(m, cartesianTurn(-elevation / h, azimuth / h));
    const double h2 = std::sqrt(distance * distance + h * h);
    m = MultiplyMatrices(m, cartesianTilt(h / h2, -distance / h2));
  }
  // A ScreenDistance of 100 with a ScreenX of 50 gives an x factor of 4.
  TCadVector scale(ScreenDistance / (ScreenX * 0.5), ScreenDistance / (ScreenY * 0.5), -1, nullptr);
  return MultiplyMatrices(m, ScaleMatrix(scale));
}

double TProjection3D::ToRadians(double angle) {
  return angle * std::numbers::pi / 180;
}

TMatrix TProjection3D::TranslateMatrix(const TCadVector& t) {
  if (t.size() == size2D)
    return Matrix2D(1, 0, 0, 0, 1, 0, t.x(), t.y(), 1);
  if (t.size() == size3D)
    return Matrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x(), t.y(), t.z(), 1);
  return TMatrix{};
}

TMatrix TProjection3D::ScaleMatrix(const TCadVector& s) {
  if (s.size() == size2D)
    return Matrix2D(s.x(), 0, 0, 0, s.y(), 0, 0, 0, 1);
  if (s.size() == size3D)
    return Matrix3D(s.x(), 0, 0, 0, 0, s.y(), 0, 0, 0, 0, s.z(), 0, 0, 0, 0, 1);
  return TMatrix{};
}

TMatrix TProjection3D::RotateMatrix(TDimension dimension, TAxis xyz, double angle,
                                    TRotation rotation) const {
  const double theta = rotation == TRotation::rotateClockwise ? angle : -angle;
  // Defuzz runs before the cast so that the tiny residue std::cos leaves near a quarter turn
  // becomes an exact 0.
  const auto c = static_cast<float>(Defuzz(std::cos(theta)));
  const auto s = static_cast<float>(Defuzz(std::sin(theta)));
  if (dimension == TDimension::dimen2D) {
    if (xyz != TAxis::axisZ)
      throw EMatrixError("Invalid 2D rotation matrix.  Specify axisZ");
    TMatrix m = identity(3);
    m(1, 1) = c;
    m(1, 2) = -s;
    m(2, 1) = s;
    m(2, 2) = c;
    return m;
  }
  // The two axes that turn, the third stays put.
  const int p = xyz == TAxis::axisX ? 2 : 1;
  // The turning pairs are (2, 3) for X, (1, 3) for Y and (1, 2) for Z.
  const int q = xyz == TAxis::axisZ ? 2 : 3;
  TMatrix m = identity(4);
  m(p, p) = c;
  m(q, q) = c;
  // Y is the odd one out: its sine signs are mirrored.
  const float sign = xyz == TAxis::axisY ? -1.0f : 1.0f;
  // For Y this gives m(1, 3) = s and m(3, 1) = -s, the same layout as cartesianTurn.
  m(p, q) = -s * sign;
  m(q, p) = s * sign;
  return m;
}

TMatrix TProjection3D::MultiplyMatrices(const TMatrix& a, const TMatrix& b) const {
  if (a.size != b.size)
    throw EMatrixError("MultiplyMatrices error");
  TMatrix r;
  r.size = a.size;
  // A cleared or damaged size still stays inside the 4 x 4 storage.
  const int n = a.size > 4 ? 4 : a.size;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      // Summing in double rounds to float once per element, and Defuzz keeps residues from
      // travelling through chained products.
      double sum = 0;
      for (int k = 1; k <= n; ++k)
        sum += double{a(i, k)} * b(k, j);
      r(i, j) = static_cast<float>(Defuzz(sum));
    }
  }
  return r;
}

TMatrix TProjection3D::Matrix2D(double m11, double m12, double m13, double m21, double m22,
                                double m23, double m31, double m32, double m33) {
  return filled<3>({m11, m12, m13, m21, m22, m23, m31, m32, m33});
}

TMatrix TProjection3D::Matrix3D(double m11, double m12, double m13, double m14, double m21,
                                double m22, double m23, double m24, double m31, double m32,
                                double m33, double m34, double m41, double m42, double m43,
                                double m44) {
  return filled<4>(
      {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44});
}

double TProjection3D::Defuzz(double x) const {
  return std::fabs(x) < fuzz ? 0 : x;
}

void TProjection3D::SetTransformMatrix(const TMatrix& a) {
  // The size picks the slot; a matrix of another size, such as a cleared one, changes nothing.
  if (a.size == 3)
    xform2D = a;
  else if (a.size == 4)
    xform3D = a;
}

void TProjection3D::SetView(TTransformType TransformType, double SpinAlpha, double SpinBetha) {
  // The type is only recorded and does not shape the matrix, so the caller passes the angles that
  // belong to the preset.
  mTransformType = TransformType;
  mSpinAlpha = SpinAlpha;
  mSpinBetha = SpinBetha;
  rebuildCamera();
}

// The spherical camera always projects the world origin to (0, 0), so the
// test compares y with 0; it stays written against the origin in case the
// camera ever moves off it.
void TProjection3D::SetRotate(double /*x*/, double y, double dx, double dy) {
  const T2DVector origin = Transform(0, 0, 0);
  // Five units of drag make one degree: dx = 50 lowers alpha by 10 at or beyond the origin's y,
  // and raises it by 10 on the other side.
  if (y >= origin.y)
    mSpinAlpha -= dx / 5;
  else
    mSpinAlpha += dx / 5;
  mSpinBetha += dy / 5;
  mTransformType = TTransformType::pISO;
  rebuildCamera();
}

void TProjection3D::rebuildCamera() {
  // Width and height get the same value, so x and y are scaled alike.
  ma = ViewTransformMatrix(TCoordinate::coordSpherical, ToRadians(mSpinAlpha),
                           ToRadians(mSpinBetha), mSpinDistance, mSpinScreenWidthHeight,
                           mSpinScreenWidthHeight, mSpinScreenToCamera);
  SetTransformMatrix(ma);
}

// A parallel projection: nothing is divided by depth, so the spin distance does not change the
// size of the picture; the screen scale does.
T2DVector TProjection3D::Transform(float x, float y, float z) const {
  const TMatrix& m = xform3D;
  float X = x * m(1, 1) + y * m(2, 1) + z * m(3, 1) + m(4, 1);
  float Y = x * m(1, 2) + y * m(2, 2) + z * m(3, 2) + m(4, 2);
  if (std::fabs(X) < fuzz)
    X = 0;
  if (std::fabs(Y) < fuzz)
    Y = 0;
  // Y is negated so that points higher on the view's up axis get a smaller y. A Y of 0 may come
  // back as -0.0, which still compares equal to 0 in SetRotate.
  return {X, -Y};
}

}  // namespace nelvo::view
