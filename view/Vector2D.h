#pragma once

namespace nelvo::view {

// A point or direction of the drawing plane, millimetres or pixels in single
// precision. Passed and returned by value.
struct T2DVector {
  float x = 0;
  float y = 0;
};

T2DVector D2Add(T2DVector p1, T2DVector p2);
T2DVector D2Sub(T2DVector p1, T2DVector p2);
T2DVector D2Scale(T2DVector p, double k);
double D2GetSize(T2DVector p);
// The unit vector of v; (0, 0) for a zero v.
T2DVector D2GetVe(T2DVector v);
// A unit normal of v: to the left of v when v.x > 0, to the right when
// v.x < 0, (-1, 0) for a vertical v; (0, 0) for a zero v.
T2DVector D2GetVn(T2DVector v);
// The two back corners of an arrow head at p2 for the segment p1 -> p2, l
// being the head's length (cut to the segment's) and b its half width. A
// segment shorter than 1 gets no head: false, both corners at p2.
bool D2GetVectorArrow(T2DVector p1, T2DVector p2, double l, double b, T2DVector& v1, T2DVector& v2);

}  // namespace nelvo::view
