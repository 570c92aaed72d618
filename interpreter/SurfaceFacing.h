#pragma once

#include "interpreter/RoundPocket.h"

namespace nelvo::interp {

// The G83 generator: faces an L x B rectangle level by level with a meander
// along X whose passes are joined by half circles.
class TMRectSurface : public TMRdPocket {
public:
  using TMRdPocket::TMRdPocket;

  using TMRdPocket::GenerateShape;
  int32_t GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR, double aOverlap,
                        core::TCncObjectList* Contour, core::TCVector& PEnd) override;
  int32_t GenerateContourShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                               uint8_t EdgeClean, core::TCncObjectList* Contour) override;

protected:
  // The passes overhang in X by design: only the width is checked.
  bool ShapeAcceptable() const override { return CheckSize(true, mds > 0); }
};

}  // namespace nelvo::interp
