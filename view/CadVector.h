#pragma once

#include <cstdint>

#include "view/Point.h"
#include "view/Vector.h"
#include "view/Vector2D.h"

namespace nelvo::view {

class TProjection;

// Values of TCadVector::size: the matrices a vector takes part in.
constexpr uint8_t sizeUndefined = 1;
constexpr uint8_t size2D = 3;  // 3 x 3 matrices
constexpr uint8_t size3D = 4;  // 4 x 4 matrices

// GetVector's answer for an index outside 1 to 4.
constexpr double kNoVectorComponent = -99999999999999.0;

// A point of a graphic element together with where it is drawn. Every
// repaint runs, for every point:
//   Transform   world (x, y, z) -> projected Ip
//   Zoom(f)     Iz = round(Ip * f), halves to even
//   Pan(x, y)   Id = Iz - Ipan, the pixel the element draws at
// Iz and Id are held within kPixelLimit (view/PixelMath.h): a point zoomed
// far off the screen stays off it instead of failing every repaint.
class TCadVector : public TVector {
public:
  // The projection is held, not owned, and may be set later.
  TCadVector(double x, double y, double z, const TProjection* projection);
  TCadVector(const TVector& p, const TProjection* projection);

  const T2DVector& Ip() const { return mIp; }
  float xip() const { return mIp.x; }
  float yjp() const { return mIp.y; }
  const TPoint& Iz() const { return mIz; }
  const TPoint& Id() const { return mId; }
  int32_t xid() const { return mId.x; }
  int32_t yjd() const { return mId.y; }
  const TPoint& Ipan() const { return mIpan; }
  double h() const { return mh; }
  void SetH(double value) { mh = value; }
  uint8_t size() const { return msize; }
  void SetSize(uint8_t value) { msize = value; }
  const TProjection* Projection() const { return mProjection; }
  void SetProjection(const TProjection* projection) { mProjection = projection; }

  // A point without a projection keeps the screen point it has: the pocket
  // cycles build elements that never see a view.
  void Transform();
  // Never raises; NaN gives 0.
  void Zoom(double f);
  void Pan(int32_t x, int32_t y);
  // Draws the point elsewhere until the next Zoom or Pan; lines of constant
  // screen length use it.
  void SetId(const TPoint& id) { mId = id; }

  // 1 x, 2 y, 3 z, 4 h; any other index gives kNoVectorComponent.
  double GetVector(int i) const;
  // Sets x, y, z (as single) or h for 1 to 4; other indices do nothing.
  void SetVector(int i, double k);

private:
  void updateId();

  T2DVector mIp;
  TPoint mIz;
  TPoint mId;
  TPoint mIpan;
  double mh = 1.0;
  uint8_t msize = size3D;
  const TProjection* mProjection = nullptr;
};

}  // namespace nelvo::view
