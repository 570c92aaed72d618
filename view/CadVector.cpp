#include "view/CadVector.h"

#include <limits>

#include "platform/Exceptions.h"
#include "platform/Rounding.h"
#include "view/Projection.h"

namespace nelvo::view {

namespace {

bool fitsInt32(double value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();  // false for NaN as well
}

int32_t roundToInt32(double value) {
  const double rounded = platform::roundEven(value);
  if (!fitsInt32(rounded))
    throw platform::ERangeError("Range check error");
  return static_cast<int32_t>(rounded);
}

int32_t difference(int32_t a, int32_t b) {
  const int64_t d = int64_t{a} - b;
  if (!fitsInt32(static_cast<double>(d)))
    throw platform::ERangeError("Integer overflow");
  return static_cast<int32_t>(d);
}

}  // namespace

TCadVector::TCadVector(double x, double y, double z, const TProjection* projection)
    : TVector(x, y, z), mProjection(projection) {}

TCadVector::TCadVector(const TVector& p, const TProjection* projection)
    : TVector(&p), mProjection(projection) {}

void TCadVector::Transform() {
  if (!mProjection)
    throw platform::Exception("Point without projection");
  mIp = mProjection->Transform(mx, my, mz);
}

void TCadVector::Zoom(double f) {
  mIz.x = roundToInt32(mIp.x * f);
  mIz.y = roundToInt32(mIp.y * f);
  updateId();
}

void TCadVector::Pan(int32_t x, int32_t y) {
  mIpan = {x, y};
  updateId();
}

void TCadVector::updateId() {
  mId.x = difference(mIz.x, mIpan.x);
  mId.y = difference(mIz.y, mIpan.y);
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
