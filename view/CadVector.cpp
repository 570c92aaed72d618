/*
 * Carries a point from world coordinates to its pixel in stages, each keeping its result. Zoom
 * works from the stored projection and Pan from the stored zoomed point, so a later stage can be
 * rerun without the earlier ones.
 */
#include "view/CadVector.h"

#include "view/PixelMath.h"
#include "view/Projection.h"

namespace nelvo::view {

TCadVector::TCadVector(double x, double y, double z, const TProjection* projection)
    : TVector(x, y, z), mProjection(projection) {}

TCadVector::TCadVector(const TVector& p, const TProjection* projection)
    : TVector(&p), mProjection(projection) {}

void TCadVector::Transform() {
  if (!mProjection)
    return;
  mIp = mProjection->Transform(mx, my, mz);
}

void TCadVector::Zoom(double f) {
  mIz.x = SaturatedPixel(static_cast<double>(mIp.x) * f);
  mIz.y = SaturatedPixel(static_cast<double>(mIp.y) * f);
  updateId();
}

void TCadVector::Pan(int32_t x, int32_t y) {
  mIpan = {x, y};
  updateId();
}

void TCadVector::updateId() {
  // Widened to 64 bits because the pan offset is not limited: 100 - (-2147483648) is 2147483748,
  // too large for 32 bits, and must reach the saturation intact.
  mId.x = SaturatedPixel(int64_t{mIz.x} - mIpan.x);
  mId.y = SaturatedPixel(int64_t{mIz.y} - mIpan.y);
}

double TCadVector::GetVector(int i) const {
  switch (i) {
    case 1:
      return mx;
    case 2:
      return my;
    case 3:
      return mz;
    case 4:
      return mh;
    default:
      return kNoVectorComponent;
  }
}

void TCadVector::SetVector(int i, double k) {
  switch (i) {
    case 1:
      SetX(k);
      break;
    case 2:
      SetY(k);
      break;
    case 3:
      SetZ(k);
      break;
    case 4:
      mh = k;
      break;
    default:
      break;
  }
}

}  // namespace nelvo::view
