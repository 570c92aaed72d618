#include "view/Projection.h"

#include "platform/Rounding.h"

namespace nelvo::view {

// Rounding a float gives a whole float even where no integer type could hold
// it, so a damaged coordinate reaches Zoom, which refuses it, without any
// conversion on the way.
T2DVector TProjection::Transform(float x, float y, float /*z*/) const {
  return {static_cast<float>(platform::roundEven(x)), static_cast<float>(platform::roundEven(y))};
}

}  // namespace nelvo::view
