#pragma once

#include <cmath>

#include "core/CVector.h"

namespace nelvo::interp {

// The x/y part of a CNC vector, for the plane geometry of radius
// compensation. Offsetting never touches z and a: a result is written back
// into x and y of a caller's vector, which keeps its own z and a.
struct TPlanePoint {
  double x = 0;
  double y = 0;

  TPlanePoint() = default;
  TPlanePoint(double ax, double ay) : x(ax), y(ay) {}
  explicit TPlanePoint(const core::TCVector& v) : x(v.x()), y(v.y()) {}

  TPlanePoint operator+(TPlanePoint o) const { return {x + o.x, y + o.y}; }
  TPlanePoint operator-(TPlanePoint o) const { return {x - o.x, y - o.y}; }
  TPlanePoint operator*(double f) const { return {x * f, y * f}; }
  TPlanePoint operator-() const { return {-x, -y}; }

  double Length() const { return std::hypot(x, y); }
  // The unit vector, or (0, 0) for the zero vector.
  TPlanePoint Unit() const {
    const double l = Length();
    return l != 0 ? TPlanePoint(x / l, y / l) : TPlanePoint();
  }
  TPlanePoint Left() const { return {-y, x}; }   // turned +90 degrees
  TPlanePoint Right() const { return {y, -x}; }  // turned -90 degrees
};

inline double Dot(TPlanePoint a, TPlanePoint b) {
  return a.x * b.x + a.y * b.y;
}
// z of the cross product: positive when b lies to the left of a.
inline double Cross(TPlanePoint a, TPlanePoint b) {
  return a.x * b.y - a.y * b.x;
}
inline double Distance(TPlanePoint a, TPlanePoint b) {
  return (b - a).Length();
}

// Writes x and y; z and a of the target stay.
inline void WriteXY(core::TCVector& target, TPlanePoint p) {
  target.x() = p.x;
  target.y() = p.y;
}

}  // namespace nelvo::interp
