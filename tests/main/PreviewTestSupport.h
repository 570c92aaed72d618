/*
 * Common set-up for preview tests: a projection, the layers, the two element lists and a
 * processor, all joined to one builder, with helpers to fill command lists and to read an
 * element's layer and arrow flag.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/CncBase.h"
#include "interpreter/CncProcessor.h"
#include "main/PreviewBuilder.h"
#include "view/Colors.h"
#include "view/GraphBase.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/Projection3D.h"
#include "view/View3DList.h"

namespace nelvo::test {

// The main window's preview state without the window: its 27 layers
// appended after ClearAll, so index n holds "Layer" + n.
struct PreviewFixture {
  PreviewFixture() : cnc("", 20), builder(projection, layers, path, contour) {
    layers.ClearAll();
    for (int i = 0; i < 27; ++i) {
      layers.Add(std::make_unique<view::TLayer>(i, "Layer" + std::to_string(i), view::clLime,
                                                view::TPenStyle::psSolid, 1, true, false));
    }
    path.SetProjection3D(&projection);
    contour.SetProjection3D(&projection);
  }

  // The list owns the new object. The reference stays valid when the list grows, because only the
  // pointer to the object moves, and it ends with the list entry.
  template <class T, class... Args>
  T& Add(core::TCncObjectList& list, Args&&... args) {
    auto obj = std::make_unique<T>(std::forward<Args>(args)...);
    T& raw = *obj;
    list.push_back(std::move(obj));
    return raw;
  }

  // An element without a layer gives "-", so a comparison fails with a readable text instead of
  // following a null pointer.
  static std::string LayerOf(const view::TGraphBase& element) {
    return element.Layer() != nullptr ? element.Layer()->Name() : std::string("-");
  }
  static bool Arrow(const view::TGraphBase& element) {
    return (element.State() & view::sfArrow) != 0;
  }

  // The builder is constructed from the members above it and must stay last.
  view::TProjection3D projection;
  view::TLayerList layers;
  view::TView3DList path;
  view::TView3DList contour;
  interp::TCncProcessor cnc;
  main::TPreviewBuilder builder;
};

}  // namespace nelvo::test
