/*
 * Keeps a pixel buffer whose length stays width times height, and lets single pixels be read and
 * written only after a bounds check.
 */
#include "panels/controls/PixelImage.h"

#include <algorithm>

namespace nelvo::panels {

TPixelImage::TPixelImage(int width, int height, view::TColor fill) {
  SetSize(width, height, fill);
}

void TPixelImage::SetSize(int width, int height, view::TColor fill) {
  // Negative sizes count as 0, so -5 by 10 gives an empty buffer instead of a huge size_t product.
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), ToTriple(fill));
}

void TPixelImage::Fill(view::TColor color) {
  std::fill(mPixels.begin(), mPixels.end(), ToTriple(color));
}

view::TColor TPixelImage::Pixel(int x, int y) const {
  return Contains(x, y) ? ToColor(At(x, y)) : view::clBlack;
}

void TPixelImage::SetPixel(int x, int y, view::TColor color) {
  if (Contains(x, y))
    At(x, y) = ToTriple(color);
}

}  // namespace nelvo::panels
