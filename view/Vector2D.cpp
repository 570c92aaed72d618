#include "view/Vector2D.h"

#include <cmath>

namespace nelvo::view {

namespace {

T2DVector single(double x, double y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Normalises in double, so a huge intermediate such as -y / x for a tiny x
// does not overflow single precision on its way to the unit vector.
T2DVector unit(double x, double y) {
  const double length = std::sqrt(x * x + y * y);
  if (length == 0)
    return {};
  return single(x / length, y / length);
}

}  // namespace

T2DVector D2Add(T2DVector p1, T2DVector p2) {
  return single(double{p1.x} + p2.x, double{p1.y} + p2.y);
}

T2DVector D2Sub(T2DVector p1, T2DVector p2) {
  return single(double{p1.x} - p2.x, double{p1.y} - p2.y);
}

T2DVector D2Scale(T2DVector p, double k) {
  return single(p.x * k, p.y * k);
}

double D2GetSize(T2DVector p) {
  return std::sqrt(double{p.x} * p.x + double{p.y} * p.y);
}

T2DVector D2GetVe(T2DVector v) {
  return unit(v.x, v.y);
}

T2DVector D2GetVn(T2DVector v) {
  if (v.x != 0)
    return unit(-double{v.y} / v.x, 1);
  if (v.y != 0)
    return unit(-1, double{v.x} / v.y);
  return {};
}

bool D2GetVectorArrow(T2DVector p1, T2DVector p2, double l, double b, T2DVector& v1,
                      T2DVector& v2) {
  const T2DVector d = D2Sub(p2, p1);
  const double length = D2GetSize(d);
  if (length < 1.0) {
    v1 = p2;
    v2 = p2;
    return false;
  }
  const T2DVector a = D2Scale(D2GetVe(d), length < l ? length : l);
  const T2DVector n = D2Scale(D2GetVn(a), b);
  v1 = D2Sub(p2, D2Add(a, n));
  v2 = D2Sub(p2, D2Sub(a, n));
  return true;
}

}  // namespace nelvo::view
