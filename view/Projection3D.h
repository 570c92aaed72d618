#pragma once

#include <array>
#include <cstdint>
#include <numbers>

#include "platform/Exceptions.h"
#include "view/Projection.h"
#include "view/Vector2D.h"

namespace nelvo::view {

class TCadVector;

enum class TCoordinate : uint8_t { coordCartesian = 0, coordSpherical = 1, coordCylindrical = 2 };
enum class TDimension : uint8_t { dimen2D = 0, dimen3D = 1 };
enum class TAxis : uint8_t { axisX = 0, axisY = 1, axisZ = 2 };
enum class TRotation : uint8_t { rotateClockwise = 0, rotateCounterClockwise = 1 };

constexpr double HalfPI = std::numbers::pi / 2;
// The default azimuth and elevation of the camera, degrees.
constexpr double spAlphaDef = 30;
constexpr double spBethaDef = 45;

class EMatrixError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Declared for callers that tell vector failures apart; nothing raises it.
class EVectorError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// A 2D (size 3) or 3D (size 4) transform acting on row vectors: a point is
// the row (x, y, z, 1) multiplied from the left, so translations sit in the
// last row and a chain of matrices applies left to right. Size 1 marks a
// cleared matrix.
struct TMatrix {
  uint8_t size = 1;
  std::array<std::array<float, 4>, 4> matrix{};

  // Element [row, column], both counted from 1.
  float& operator()(int row, int col) { return matrix[row - 1][col - 1]; }
  float operator()(int row, int col) const { return matrix[row - 1][col - 1]; }
};

// The view's parallel projection: a camera on a sphere around the world
// origin, at azimuth SpinAlpha and elevation SpinBetha (degrees), looking at
// the origin. Azimuth 0 and elevation 0 put the camera on the -Y axis
// (front view), elevation 90 above the origin (top view). There is no
// perspective division: Transform keeps the camera's x and up axis and
// drops the depth.
class TProjection3D : public TProjection {
public:
  // Drawing area 500 x 500, world range 0..1 in x and y, the default camera.
  TProjection3D();

  // The drawing area in pixels, written by the view; nothing is rebuilt.
  int32_t iMax() const { return miMax; }
  int32_t jMax() const { return mjMax; }
  void SetIMax(int32_t value) { miMax = value; }
  void SetJMax(int32_t value) { mjMax = value; }

  TCoordinate Coordinate() const { return mCoordinate; }
  void SetCoordinateType(TCoordinate c) { mCoordinate = c; }

  double SpinAlpha() const { return mSpinAlpha; }
  double SpinBetha() const { return mSpinBetha; }
  // Store the angle (degrees) and rebuild the camera.
  void SetSpinAlpha(double aAlpha);
  void SetSpinBetha(double aBetha);

  // The camera's shape; a change takes effect with the next rebuild.
  double SpinDistance() const { return mSpinDistance; }
  double SpinScreenWidthHeight() const { return mSpinScreenWidthHeight; }
  double SpinScreenToCamera() const { return mSpinScreenToCamera; }
  void SetSpinDistance(double value) { mSpinDistance = value; }
  void SetSpinScreenWidthHeight(double value) { mSpinScreenWidthHeight = value; }
  void SetSpinScreenToCamera(double value) { mSpinScreenToCamera = value; }

  // The last camera matrix built.
  const TMatrix& a() const { return ma; }
  double Fuzz() const { return fuzz; }

  // Marks the 2D or the 3D transform as cleared (size 1).
  void ClearTransform(TDimension d);
  // Raise platform::ERangeError when a pixel position or a pixel difference
  // leaves 32 bits. A world range of zero width gives an infinite or NaN
  // xPixel or yPixel, which nothing in the transform reads.
  void ViewPort(double xFractionMin, double xFractionMax, double yFractionMin, double yFractionMax);
  void WorldCoordinatesRange(double xMin, double xMax, double yMin, double yMax);

  // The camera matrix, angles in radians. Raises EMatrixError for a
  // cartesian camera on the Z axis and for the cylindrical camera.
  TMatrix ViewTransformMatrix(TCoordinate coordinate, double azimuth, double elevation,
                              double distance, double ScreenX, double ScreenY,
                              double ScreenDistance) const;
  static double ToRadians(double angle);
  // By t.size(): 3 gives a 2D matrix, 4 a 3D one, any other a cleared one.
  static TMatrix TranslateMatrix(const TCadVector& t);
  static TMatrix ScaleMatrix(const TCadVector& s);
  // Clockwise with a positive angle turns a point by -angle about the axis
  // (right-hand rule). A 2D rotation exists only about Z; X or Y raises
  // EMatrixError.
  TMatrix RotateMatrix(TDimension dimension, TAxis xyz, double angle, TRotation rotation) const;
  // a x b, each sum formed in double and defuzzed; raises EMatrixError when
  // the sizes differ.
  TMatrix MultiplyMatrices(const TMatrix& a, const TMatrix& b) const;
  static TMatrix Matrix2D(double m11, double m12, double m13, double m21, double m22, double m23,
                          double m31, double m32, double m33);
  static TMatrix Matrix3D(double m11, double m12, double m13, double m14, double m21, double m22,
                          double m23, double m24, double m31, double m32, double m33, double m34,
                          double m41, double m42, double m43, double m44);
  // 0 when |x| < fuzz, else x.
  double Defuzz(double x) const;
  // Into xform2D for size 3, xform3D for size 4; other sizes change nothing.
  void SetTransformMatrix(const TMatrix& a);

  // Stores the preset and both angles and rebuilds the camera.
  void SetView(TTransformType TransformType, double SpinAlpha, double SpinBetha);
  // Mouse rotation: dx turns the azimuth, its sense depending on whether y
  // lies below or above the projected world origin; dy tilts the elevation.
  // The view then counts as a free (iso) view. Angles are not wrapped.
  void SetRotate(double x, double y, double dx, double dy);

  // Per point of every redraw: single precision, no allocation.
  T2DVector Transform(float x, float y, float z) const override;

  TMatrix xform2D;
  TMatrix xform3D;
  // Centre and half extent of the world range.
  double vcx = 0;
  double vcy = 0;
  double vsx = 0;
  double vsy = 0;

  // Viewport in pixels, world range, and pixels per world unit, for callers;
  // the transform reads none of them.
  int32_t iEast = 0;
  int32_t iWest = 0;
  int32_t jSouth = 0;
  int32_t jNorth = 0;
  double xEast = 0;
  double xWest = 0;
  double yNorth = 0;
  double ySouth = 0;
  double xPixel = 0;
  double yPixel = 0;

private:
  void rebuildCamera();
  void updatePixelScale();

  int32_t miMax = 500;
  int32_t mjMax = 500;
  TCoordinate mCoordinate = TCoordinate::coordCartesian;
  double mSpinAlpha = spAlphaDef;
  double mSpinBetha = spBethaDef;
  double mSpinDistance = 500;
  double mSpinScreenWidthHeight = 500;
  double mSpinScreenToCamera = 500;
  TMatrix ma;
  // Set before the first camera is built, so cos 90 enters it as exactly 0.
  double fuzz = 1e-9;
};

}  // namespace nelvo::view
