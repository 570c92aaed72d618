#pragma once

#include <cstdint>

#include "view/Vector.h"

namespace nelvo::view {

class TGraphBase;
class TScanLine;

// Where a scan line crosses a feed move. The scan line's list and the
// element's list share a point (std::shared_ptr), so it lives as long as
// either list holds it; the scan line and the element are only referred to.
class TIntersectionPoint {
public:
  TIntersectionPoint(const TVector& _SP, bool _visited, TGraphBase* _El, TScanLine* _SL)
      : SP(_SP), SL(_SL), El(_El), visited(_visited) {}

  TVector SP;
  TScanLine* SL = nullptr;
  TGraphBase* El = nullptr;
  bool visited = false;
  int32_t Nr = 0;  // free for the user
  // 1 when the scan line passes through the element's end point.
  uint8_t flag = 0;
};

}  // namespace nelvo::view
