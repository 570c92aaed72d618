#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CncBase.h"
#include "core/MessageLogger.h"

// Test support for radius compensation: contours drawn in a few calls, the
// builder run on them as the passes run it, and an independent check of the
// path that comes out.
namespace nelvo::interp::probe {

using core::TCncBase;
using core::TCncObjectList;

// A contour drawn from a start point. Element i gets block number
// 100 + 10 i and program line i.
class TContourSketch {
public:
  TContourSketch(double x, double y, double z = 0);
  // Copies hold clones of every object.
  TContourSketch(const TContourSketch& other);
  TContourSketch& operator=(const TContourSketch& other);
  TContourSketch(TContourSketch&&) = default;
  TContourSketch& operator=(TContourSketch&&) = default;

  TContourSketch& Line(double x, double y);
  TContourSketch& LineZ(double z);  // a plunge or lift at the current point
  TContourSketch& Rapid(double x, double y);
  TContourSketch& RapidZ(double z);
  TContourSketch& Cw(double x, double y, double cx, double cy);
  TContourSketch& Ccw(double x, double y, double cx, double cy);
  TContourSketch& Feed(int32_t f);
  // The same contour run the other way round (words are dropped).
  TContourSketch Reversed() const;
  // The same contour turned about the origin.
  TContourSketch Rotated(double degrees) const;

  const TCncObjectList& List() const { return mList; }
  // The first element's start meets the last one's end, as a node's
  // closedness test sees it.
  bool Closed() const;

private:
  void Append(std::unique_ptr<TCncBase> El);

  TCncObjectList mList;
  double mX, mY, mZ;
};

// The offset path of a contour and the log of its build.
struct TOffsetRun {
  TCncObjectList path;
  core::TMessageLogger log;
};

// Runs the closed builder when the sketch is closed, else the open one.
void RunOffset(const TContourSketch& sketch, uint8_t mode, double r, TOffsetRun& run);

// Empty when the path keeps r within 0.001 from the contour at every point
// (arcs sampled), each move starts where the one before ended, every arc
// has one radius and a closed path ends where it starts; else what failed.
std::string CheckOffsetPath(const TContourSketch& sketch, const TCncObjectList& path, double r);

// One expected move of a path: kind, ends and, for arcs, the centre.
struct Move {
  core::TCncKind kind;
  double x1, y1, x2, y2;
  double cx = 0, cy = 0;
};

Move G01(double x1, double y1, double x2, double y2);
Move G02(double x1, double y1, double x2, double y2, double cx, double cy);
Move G03(double x1, double y1, double x2, double y2, double cx, double cy);

// Expects the path to hold these moves, in x and y within 1e-9 (words by
// their kind alone).
void ExpectPath(const TCncObjectList& path, const std::vector<Move>& expected);

// A point in the plane.
struct TPlaneSample {
  double x, y;
};

// Points along a line or an arc, ends included: a line at steps of at most
// maxStepLength, an arc of at most maxStepDegrees.
std::vector<TPlaneSample> SamplePoints(const TCncBase& El, double maxStepDegrees,
                                       double maxStepLength);

// Distance in x/y from p to the nearest moving element of the contour.
double DistanceToContour(const TCncObjectList& contour, TPlaneSample p);

// The area enclosed by a closed chain of moves, arcs sampled: positive
// when it runs counter-clockwise (signed), or either way (EnclosedArea).
double SignedEnclosedArea(const TCncObjectList& moves);
double EnclosedArea(const TCncObjectList& moves);

// How far the last move of a path ends from where its first starts.
double EndGap(const TCncObjectList& path);

// Every log entry's full text, one a line.
std::string LogText(const core::TMessageLogger& log);

}  // namespace nelvo::interp::probe
