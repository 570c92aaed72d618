#pragma once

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

inline std::vector<uint8_t> StoredBytes(TGraphBase& element) {
  platform::BinaryWriter w;
  element.Store(w);
  return w.Data();
}

}  // namespace nelvo::view
