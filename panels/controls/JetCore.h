#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "panels/controls/PixelImage.h"
#include "view/Colors.h"

namespace nelvo::panels {

// Which picture of a bitmap control: the base one (up, or unchecked) sets
// the size and the hit mask; the pointer-over one stands in for it while
// the base one is empty.
enum class TJetRole { Base, Down, Over, OverChecked, Disabled };

// Which pixels of a bitmap are opaque; the rest show what lies behind and
// let clicks through.
class TJetMask {
public:
  TJetMask() = default;
  TJetMask(const TPixelImage& image, view::TColor transparent);
  bool Empty() const { return mWidth == 0; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // Outside the mask counts as transparent.
  bool Opaque(int x, int y) const;

private:
  int mWidth = 0;
  int mHeight = 0;
  std::vector<bool> mOpaque;
};

// A bitmap's own transparent colour: its bottom-left pixel.
view::TColor TransparentColorOf(const TPixelImage& image);
// The accelerator character of a caption ("&Go" gives 'g'), 0 for none.
char32_t AcceleratorOf(const std::string& caption);

// What the bitmap button and check box share: their pictures, bounds with
// auto-size, hit mask and pointer-over flag.
class TJetCore {
public:
  virtual ~TJetCore() = default;

  const TPixelImage& Bitmap(TJetRole role) const { return mBitmaps[static_cast<size_t>(role)]; }
  void SetBitmap(TJetRole role, TPixelImage image);

  // The bounds; with auto-size and a base picture the size is the picture's
  // (not while the form is being read).
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return mLeft; }
  int Top() const { return mTop; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool AutoSize = true;
  void SetLoading(bool loading) { mLoading = loading; }
  // The end of reading a form: picture changes catch up.
  void Loaded();

  view::TColor TransparentColor = view::clWhite;
  const TJetMask& Mask() const { return mMask; }
  bool PtInMask(int x, int y) const { return mMask.Empty() || mMask.Opaque(x, y); }
  bool MouseOver() const { return mMouseOver; }
  bool Enabled() const { return mEnabled; }
  virtual void SetEnabled(bool value) = 0;
  std::string Caption;

  // The picture to show now, none when every candidate is empty.
  virtual const TPixelImage* Chosen() const = 0;
  // The caption moves by (1, 1) when pressed or checked.
  virtual bool CaptionShifted() const = 0;

  virtual void MouseMove(int x, int y) = 0;
  virtual void MouseDown(bool left, int x, int y) = 0;
  virtual void MouseUp(bool left, int x, int y) = 0;
  virtual void MouseLeave() = 0;
  // The system colours changed: the transparent colour and mask are
  // taken again.
  void SystemColorsChanged();
  // A typed accelerator; true when it clicked.
  bool Accelerator(char32_t c);

  std::function<void()> onClick;
  std::function<void()> onRepaint;
  std::function<void()> onBoundsChanged;

protected:
  void Click() {
    if (onClick)
      onClick();
  }
  void Repaint() const {
    if (onRepaint)
      onRepaint();
  }
  // A picture or its fallback, none when both are empty.
  const TPixelImage* Pick(TJetRole role, TJetRole fallback) const;
  bool UpdateOver(int x, int y);

  bool mEnabled = true;
  bool mMouseOver = false;

private:
  void BaseChanged();
  void OverChanged();

  std::array<TPixelImage, 5> mBitmaps;
  TJetMask mMask;
  int mLeft = 0, mTop = 0, mWidth = 50, mHeight = 50;
  bool mLoading = false;
};

// The push button of pictures: up, pressed, pointer-over, disabled.
class TJetButtonCore : public TJetCore {
public:
  enum class TState { Up, Disabled, Pressed, Exclusive };
  TState State() const { return FState; }
  void SetEnabled(bool value) override;
  const TPixelImage* Chosen() const override;
  bool CaptionShifted() const override { return FState == TState::Pressed; }
  void MouseMove(int x, int y) override;
  void MouseDown(bool left, int x, int y) override;
  void MouseUp(bool left, int x, int y) override;
  void MouseLeave() override;

private:
  TState FState = TState::Up;
};

// The two-state toggle of pictures. Checked follows what is shown: a click
// toggles both, disabling shows the disabled picture and enabling returns
// to unchecked.
class TJetCheckboxCore : public TJetCore {
public:
  enum class TState { Unchecked, Checked, Disabled };
  TJetCheckboxCore() { TransparentColor = view::RGB(0, 128, 128); }
  TState State() const { return FState; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  void SetEnabled(bool value) override;
  const TPixelImage* Chosen() const override;
  bool CaptionShifted() const override { return FState == TState::Checked; }
  void MouseMove(int x, int y) override;
  void MouseDown(bool left, int x, int y) override;
  void MouseUp(bool left, int x, int y) override;
  void MouseLeave() override;

private:
  bool FChecked = false;
  TState FState = TState::Unchecked;
};

}  // namespace nelvo::panels
