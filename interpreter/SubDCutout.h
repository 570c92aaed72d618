#pragma once

#include "interpreter/ShapeGenerator.h"

namespace nelvo::interp {

// The G88 generator: the trapezoidal opening of a D-sub connector, cut with
// the rectangle pocket's path.
class TMSubD : public TMRectangle {
public:
  explicit TMSubD(core::TMessageLogger* aLog) : TMRectangle(aLog) {}

  int32_t GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR, uint8_t EdgeClean,
                        core::TCncObjectList* Contour) override;

  double OutlineDistance(double x, double y) const override;

  double mDetha = 10.0;  // lean of the short sides against the Y axis, degrees

protected:
  bool ShapeAcceptable() const override;
};

}  // namespace nelvo::interp
