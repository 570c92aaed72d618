#pragma once

#include <cstdint>

// Plane helpers of the shape generators. Angles are in degrees unless a name
// says otherwise.
namespace nelvo::interp {

// Direction of (vx, vy), 0 up to 360. An x of size up to 1e-6 counts as
// vertical, so the zero vector gives 270.
double PhiVDeg(double vx, double vy);
double DegToRad(double x);
// Rotates (x, y) about the origin by phi counter-clockwise, then moves it by
// (xTrans, yTrans).
void TransformXY(double x, double y, double xTrans, double yTrans, double phi, double& xt,
                 double& yt);
// x as high byte, y as low byte.
uint16_t SwapWord(uint8_t x, uint8_t y);

}  // namespace nelvo::interp
