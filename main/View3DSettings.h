#pragma once

#include "panels/ViewSettings.h"

namespace nelvo::view {
class TView3DCore;
}

namespace nelvo::main {

// The settings dialog's view of the main window's 3D view: background,
// the grid colours of its system layers and the view space.
class TView3DSettings final : public panels::ViewSettings {
public:
  explicit TView3DSettings(view::TView3DCore& view) : mView(view) {}

  view::TColor BackgroundColor() const override;
  void SetBackgroundColor(view::TColor color) override;
  view::TColor LayerPenColor(std::string_view layer) const override;
  void SetLayerPenColor(std::string_view layer, view::TColor color) override;
  core::TCVector ViewSpaceMin() const override;
  core::TCVector ViewSpaceMax() const override;
  void SetViewSpaceMin(const core::TCVector& value) override;
  void SetViewSpaceMax(const core::TCVector& value) override;
  void SetDefaultStyles() override;

private:
  view::TView3DCore& mView;
};

}  // namespace nelvo::main
