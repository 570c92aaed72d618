/*
 * Adapts the 3D view to the interface the settings dialog works with. Calls are forwarded to a
 * view held by reference and nothing is cached here, so that view must outlive this object.
 */
#include "main/View3DSettings.h"

#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"

namespace nelvo::main {

namespace {

// The fourth component is set to 0 here and left out by toVector, so a corner stored with 90 there
// reads back with 0.
core::TCVector toCVector(const view::TVector& v) {
  return core::TCVector(v.x(), v.y(), v.z(), 0.0);
}

view::TVector toVector(const core::TCVector& v) {
  return view::TVector(v.x(), v.y(), v.z());
}

}  // namespace

view::TColor TView3DSettings::BackgroundColor() const {
  return mView.GetBackgroundColor();
}

void TView3DSettings::SetBackgroundColor(view::TColor color) {
  mView.SetBackgroundColor(color);
}

view::TColor TView3DSettings::LayerPenColor(std::string_view layer) const {
  const view::TLayer* found = mView.LayerListSystem().Get(layer);
  // An unknown layer reads as colour 0, the same as a layer whose pen is 0.
  return found != nullptr ? found->ReadPenColor() : 0;
}

void TView3DSettings::SetLayerPenColor(std::string_view layer, view::TColor color) {
  if (view::TLayer* found = mView.LayerListSystem().Get(layer)) {
    found->SetColor(color);
  }
}

core::TCVector TView3DSettings::ViewSpaceMin() const {
  return toCVector(mView.ViewSpaceMin());
}

core::TCVector TView3DSettings::ViewSpaceMax() const {
  return toCVector(mView.ViewSpaceMax());
}

void TView3DSettings::SetViewSpaceMin(const core::TCVector& value) {
  // The two corners are not compared here, so they can be set in either order.
  mView.ViewSpaceMin() = toVector(value);
}

void TView3DSettings::SetViewSpaceMax(const core::TCVector& value) {
  mView.ViewSpaceMax() = toVector(value);
}

void TView3DSettings::SetDefaultStyles() {
  mView.SetDefaultStyles();
}

}  // namespace nelvo::main
