#pragma once

namespace nelvo::view {

class TCanvas;

// What the view needs of the window it lives in, and nothing more: the
// surface it draws on, a deferred repaint, and two cursors.
class TView3DHost {
public:
  TView3DHost() = default;
  TView3DHost(const TView3DHost&) = delete;
  TView3DHost& operator=(const TView3DHost&) = delete;
  virtual ~TView3DHost() = default;

  virtual TCanvas& canvas() = 0;
  // Paint soon, once, through the view's Paint.
  virtual void requestRepaint() = 0;
  // The cursor over every control of the program; 0 restores their own.
  virtual void setScreenCursor(int cursor) = 0;
  // The cursor of the view's own control.
  virtual void setControlCursor(int cursor) = 0;
};

using View3DHost = TView3DHost;

}  // namespace nelvo::view
