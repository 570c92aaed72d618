/*
 * Runs buttons and checkboxes drawn from bitmaps, with mouse hits tested against a mask of the
 * image's opaque pixels. A new Base or Over image sets the transparent colour, the mask and the
 * bounds, but while mLoading is set images are only stored and Loaded applies them. Mouse handlers
 * update mMouseOver and FState, and Chosen turns the two into the bitmap to show, using Pick for
 * its fallback.
 */
#include "panels/controls/JetCore.h"

#include <cctype>

#include "view/SystemColors.h"

namespace nelvo::panels {

// Pixels are stored row by row, the order Opaque indexes them in. The colour is resolved here
// once, so a mask built from a system colour must be rebuilt when those colours change.
TJetMask::TJetMask(const TPixelImage& image, view::TColor transparent)
    : mWidth(image.Width()), mHeight(image.Height()) {
  const TRGBTriple2 key = ToTriple(view::ResolveColor(transparent));
  mOpaque.reserve(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x)
      mOpaque.push_back(!(image.At(x, y) == key));
}

bool TJetMask::Opaque(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    return false;
  return mOpaque[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

// The pixel in column 0 of the last row sets the colour; an empty image has none to read and gives
// white.
view::TColor TransparentColorOf(const TPixelImage& image) {
  return image.Empty() ? view::clWhite : image.Pixel(0, image.Height() - 1);
}

// Returns the lower-cased character after the first single "&", or 0. In "Save && E&xit" the
// doubled sign is skipped whole and the result is "x"; a lone "&" at the very end marks nothing.
char32_t AcceleratorOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&')
      continue;
    if (caption[i + 1] != '&')
      return static_cast<char32_t>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    ++i;  // "&&" is a plain "&"
  }
  return 0;
}

void TJetCore::SetBitmap(TJetRole role, TPixelImage image) {
  mBitmaps[static_cast<size_t>(role)] = std::move(image);
  if (mLoading)
    return;
  if (role == TJetRole::Base)
    BaseChanged();
  else if (role == TJetRole::Over)
    OverChanged();
  else
    Repaint();
}

// The transparent colour must be set before the mask is built from it. An empty base leaves an
// empty mask.
void TJetCore::BaseChanged() {
  const TPixelImage& base = Bitmap(TJetRole::Base);
  SetBounds(mLeft, mTop, mWidth, mHeight);
  TransparentColor = TransparentColorOf(base);
  mMask = base.Empty() ? TJetMask() : TJetMask(base, TransparentColor);
  Repaint();
}

// The Over image supplies size, colour and mask only while there is no base. Its size is taken
// even with AutoSize off.
void TJetCore::OverChanged() {
  const TPixelImage& over = Bitmap(TJetRole::Over);
  if (Bitmap(TJetRole::Base).Empty() && !over.Empty()) {
    SetBounds(mLeft, mTop, over.Width(), over.Height());
    TransparentColor = TransparentColorOf(over);
    mMask = TJetMask(over, TransparentColor);
  }
  Repaint();
}

// With AutoSize on, a base image overrides the requested size, so BaseChanged can pass the old one
// and still get a fit. The callback runs last, when the new bounds are already readable.
void TJetCore::SetBounds(int left, int top, int width, int height) {
  const TPixelImage& base = Bitmap(TJetRole::Base);
  if (!mLoading && AutoSize && !base.Empty()) {
    width = base.Width();
    height = base.Height();
  }
  const bool changed = left != mLeft || top != mTop || width != mWidth || height != mHeight;
  mLeft = left;
  mTop = top;
  mWidth = width;
  mHeight = height;
  if (changed && onBoundsChanged)
    onBoundsChanged();
}

void TJetCore::Loaded() {
  // Cleared first, because SetBounds ignores AutoSize while loading.
  mLoading = false;
  if (!Bitmap(TJetRole::Base).Empty())
    BaseChanged();
  else if (!Bitmap(TJetRole::Over).Empty())
    OverChanged();
}

void TJetCore::SystemColorsChanged() {
  if (mLoading)
    return;
  // The order matters: without a base, BaseChanged empties the mask and OverChanged then builds it
  // again from the Over image.
  BaseChanged();
  OverChanged();
}

// Matches without regard to case, but only ASCII: the range check comes first so that tolower gets
// a value it accepts.
bool TJetCore::Accelerator(char32_t c) {
  const char32_t key = AcceleratorOf(Caption);
  if (key == 0 || !mEnabled || c >= 128 ||
      static_cast<char32_t>(std::tolower(static_cast<int>(c))) != key)
    return false;
  Click();
  return true;
}

// Gives nullptr when both the wanted image and its fallback are empty.
const TPixelImage* TJetCore::Pick(TJetRole role, TJetRole fallback) const {
  if (!Bitmap(role).Empty())
    return &Bitmap(role);
  return Bitmap(fallback).Empty() ? nullptr : &Bitmap(fallback);
}

// Returns true only when the pointer crosses the mask's edge, so callers need not repaint on every
// move.
bool TJetCore::UpdateOver(int x, int y) {
  const bool over = PtInMask(x, y);
  const bool changed = over != mMouseOver;
  mMouseOver = over;
  return changed;
}

// A change of state also ends a press in progress.
void TJetButtonCore::SetEnabled(bool value) {
  if (value == mEnabled)
    return;
  mEnabled = value;
  FState = value ? TState::Up : TState::Disabled;
  Repaint();
}

const TPixelImage* TJetButtonCore::Chosen() const {
  switch (FState) {
    case TState::Disabled:
    case TState::Exclusive:
      return Pick(TJetRole::Disabled, TJetRole::Base);
    case TState::Pressed:
      return Pick(TJetRole::Down, TJetRole::Base);
    case TState::Up:
      break;
  }
  return mMouseOver ? Pick(TJetRole::Over, TJetRole::Base) : Pick(TJetRole::Base, TJetRole::Base);
}

void TJetButtonCore::MouseMove(int x, int y) {
  // The pressed image does not depend on hovering, so no repaint is needed then; mMouseOver is
  // still updated.
  if (UpdateOver(x, y) && FState != TState::Pressed)
    Repaint();
}

void TJetButtonCore::MouseDown(bool left, int x, int y) {
  if (left && mEnabled && PtInMask(x, y)) {
    FState = TState::Pressed;
    Repaint();
  }
}

// The button is back to Up before Click, so a handler sees it released. One disabled during the
// press stays Disabled, since only Pressed is reset.
void TJetButtonCore::MouseUp(bool left, int x, int y) {
  if (FState == TState::Pressed) {
    FState = TState::Up;
    Repaint();
  }
  if (PtInMask(x, y) && left && mEnabled) {
    mMouseOver = true;
    Click();
  }
}

void TJetButtonCore::MouseLeave() {
  mMouseOver = false;
  if (FState != TState::Pressed)
    Repaint();
}

// FChecked and FState must change together, since Chosen looks only at FState. Click is not called
// here.
void TJetCheckboxCore::SetChecked(bool value) {
  if (value == FChecked)
    return;
  FChecked = value;
  FState = value ? TState::Checked : TState::Unchecked;
  Repaint();
}

// Disabling leaves FChecked alone, but enabling starts from Unchecked and clears it so that both
// agree again.
void TJetCheckboxCore::SetEnabled(bool value) {
  if (value == mEnabled)
    return;
  mEnabled = value;
  FState = value ? TState::Unchecked : TState::Disabled;
  if (value)
    FChecked = false;
  Repaint();
}

const TPixelImage* TJetCheckboxCore::Chosen() const {
  switch (FState) {
    case TState::Disabled:
      return Pick(TJetRole::Disabled, TJetRole::Base);
    case TState::Checked:
      // A checked box falls back to the Down image and not to Base, so it cannot pass for an
      // unchecked one.
      return mMouseOver ? Pick(TJetRole::OverChecked, TJetRole::Down)
                        : Pick(TJetRole::Down, TJetRole::Down);
    case TState::Unchecked:
      break;
  }
  return mMouseOver ? Pick(TJetRole::Over, TJetRole::Base) : Pick(TJetRole::Base, TJetRole::Base);
}

void TJetCheckboxCore::MouseMove(int x, int y) {
  if (UpdateOver(x, y))
    Repaint();
}

// Pressing only marks the hover; the toggle waits for the release in MouseUp.
void TJetCheckboxCore::MouseDown(bool left, int x, int y) {
  if (left && mEnabled && PtInMask(x, y)) {
    mMouseOver = true;
    Repaint();
  }
}

void TJetCheckboxCore::MouseUp(bool left, int x, int y) {
  if (!(PtInMask(x, y) && left && mEnabled))
    return;
  mMouseOver = true;
  // Toggled before Click, so a handler already reads the new state.
  if (FState == TState::Unchecked) {
    FState = TState::Checked;
    FChecked = true;
  } else if (FState == TState::Checked) {
    FState = TState::Unchecked;
    FChecked = false;
  }
  Click();
  Repaint();
}

void TJetCheckboxCore::MouseLeave() {
  mMouseOver = false;
  Repaint();
}

}  // namespace nelvo::panels
