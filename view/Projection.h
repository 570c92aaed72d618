#pragma once

#include <cstdint>

#include "view/Vector2D.h"

namespace nelvo::view {

// The preset a view chose; elements read it to leave out lines flagged for
// that view.
enum class TTransformType : uint8_t { pOrthoXY = 0, pOrthoXZ = 1, pOrthoYZ = 2, pISO = 3 };

// Maps world points to drawing-plane coordinates. The base class is a top
// view in whole units; the view's camera projection overrides Transform.
class TProjection {
public:
  TProjection() = default;
  virtual ~TProjection() = default;

  TTransformType TransformType() const { return mTransformType; }
  void SetTransformType(TTransformType type) { mTransformType = type; }

  // (x, y) rounded to whole units, halves to even.
  virtual T2DVector Transform(float x, float y, float z) const;

protected:
  TTransformType mTransformType = TTransformType::pOrthoXY;
};

}  // namespace nelvo::view
