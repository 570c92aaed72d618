#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/BinaryStream.h"
#include "view/GraphBase.h"
#include "view/Projection.h"

namespace nelvo::view {

// What the display list does on a repaint: project, zoom and pan.
inline void Show(TGraphBase& element, float zoom = 1, int32_t panX = 0, int32_t panY = 0) {
  element.Transform();
  element.Zoom(zoom);
  element.Pan(panX, panY);
}

// A point within single-precision rounding of (x, y, z).
inline void ExpectAt(const TVector& p, double x, double y, double z = 0) {
  EXPECT_NEAR(p.x(), x, 1e-4);
  EXPECT_NEAR(p.y(), y, 1e-4);
  EXPECT_NEAR(p.z(), z, 1e-4);
}

// A stored record without its object id, as the element constructors read it.
inline platform::BinaryReader AfterId(const std::vector<uint8_t>& bytes) {
  return platform::BinaryReader(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
}

inline std::vector<uint8_t> StoredBytes(TGraphBase& element) {
  platform::BinaryWriter w;
  element.Store(w);
  return w.Data();
}

}  // namespace nelvo::view
