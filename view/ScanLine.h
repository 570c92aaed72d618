#pragma once

#include <memory>

#include "view/GBLine.h"
#include "view/IntersectionPoint.h"

namespace nelvo::view {

// A horizontal line that collects where it crosses feed moves, for filling
// areas line by line. Only the y of its P1 counts. Its crossings live in
// its intersection point list, which the caller fills with Add.
class TScanLine : public TGBLine {
public:
  TScanLine(const TVector& P1, const TVector& P2, const TProjection* Projection, TLayer* Layer)
      : TGBLine(P1, P2, Projection, Layer) {}
  explicit TScanLine(platform::BinaryReader& s) : TGBLine(s) {}
  TScanLine(const TScanLine&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  void Add(std::shared_ptr<TIntersectionPoint> El);
  // By SP.x, smallest first.
  virtual void SortLeftToRight();
  // Where the line crosses El, a feed move (exactly TGBExG01), between its
  // start (excluded) and its end (included):
  //    1  ISP is a new point, not yet in any list; flag 1 at the end point
  //    0  no crossing, or El is of another class
  //   -1  El is horizontal and lies on the line, -2 horizontal elsewhere
  int Intersect(TGraphBase& El, std::shared_ptr<TIntersectionPoint>& ISP);
  // The points before and after Isp in the list of Isp's own scan line;
  // none at either end or for a point that is in no list.
  std::shared_ptr<TIntersectionPoint> GetLeftIsp(const TIntersectionPoint* Isp) const;
  std::shared_ptr<TIntersectionPoint> GetRightIsp(const TIntersectionPoint* Isp) const;
};

}  // namespace nelvo::view
