#pragma once

#include "interpreter/ShapeGenerator.h"

namespace nelvo::interp {

// The G87 generator: a circle, slot or rounded rectangle cleared level by
// level with rings or a spiral; the base of the facing generator.
class TMRdPocket : public TMRectangle {
public:
  explicit TMRdPocket(core::TMessageLogger* aLog);

  using TMRectangle::GenerateShape;
  // The clearing pattern of one level around the origin; PEnd receives its
  // last point. May turn mDeltaq to -90.
  virtual int32_t GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                double aOverlap, core::TCncObjectList* Contour,
                                core::TCVector& PEnd);
  int32_t CreatePath(core::TCVector& C0, core::TCncObjectList& PreList,
                     core::TCncObjectList& Pathlist) override;

  double mDeltaq = 0;     // extra rotation of the pattern, degrees
  double mOverlap = 0.1;  // overlap of neighbouring passes
  // Arcs reach the command list as their chords; the cap counts them so.
  bool mArcChords = true;

protected:
  // The plunge of one level: a helix where it fits, else straight down.
  void Plunge(const core::TCVector& PStart, double fromZ, double depth, bool straight,
              core::TCncObjectList& Pathlist) const;
  bool HelixFits(const core::TCVector& centre) const;
  bool IsCircle() const;
  // The half-feed step between two rings.
  void HalfFeedStep(TContourBuilder& b, double x, double y, core::TCncObjectList& Contour) const;
};

// Spiral from (xStart, yStart) out to the radius of (xEnd, yEnd), dPhi per
// step and ds per turn; RoughMode 1 adds a full circle at the end.
int32_t CreateSpiralPocket(int32_t aN, int32_t aPl, double xStart, double yStart, double xEnd,
                           double yEnd, double dPhi, double ds, uint8_t RoughMode,
                           core::TCncObjectList& PathList, core::TCVector& PEnd);

}  // namespace nelvo::interp
