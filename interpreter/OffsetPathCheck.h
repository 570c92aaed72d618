#pragma once

#include <cstdint>
#include <vector>

#include "core/CncBase.h"

// Checks over a finished offset path for contours the tool is too large to
// follow. The offset of each element is computed corner by corner, so a
// tool that does not fit shows only in the result: an arc offset to a
// negative radius, or an element whose offset runs backwards (a
// swallowtail) far enough to cut into the element before or after it.
namespace nelvo::interp {

using core::TCncBase;

// One moving element of a contour, in contour order, and the offset emitted
// for it; offset is null where its corner failed or the build ended first.
struct TElementOffset {
  const TCncBase* element = nullptr;
  const TCncBase* offset = nullptr;
};

// The elements where the tool of radius r on the side of mode does not fit,
// each once, in contour order. A closed contour's first and last elements
// are neighbours.
std::vector<const TCncBase*> FindToolTooLarge(const std::vector<TElementOffset>& contour,
                                              bool closed, double r, uint8_t mode);

}  // namespace nelvo::interp
