/*
 * Sets up the geometry side of a CAM test and gives short helpers to fill it. Elements go into the
 * list Geo, which takes them over, and the helpers hand back plain pointers into it. Select puts
 * such pointers into the CAD model's SelectList, so a test draws first, then selects, then adds
 * the operation.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/ToolList.h"
#include "tests/view/View3DTestSupport.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::modeller::test {

// A view, layers, tools and a CAD model with one geometry list, which the
// operations of a test machine.
class CamFixture : public ::testing::Test {
protected:
  CamFixture()
      : View(std::make_unique<view::TView3DCore>(Host, 400, 300)),
        Tools(&Layers, nullptr),
        Cad(nullptr, &Layers, nullptr) {
    Cad.SetView3D(View.get());
    Geo = Cad.CreateGeoList("Geo");
  }

  view::TGraphBase* Line(double x1, double y1, double x2, double y2, double z = 0) {
    Geo->Add(std::make_unique<view::TGBLine>(x1, y1, z, x2, y2, z, nullptr, nullptr));
    return Geo->List().back().get();
  }
  view::TGraphBase* Circle(double x, double y, double r, double z = 0) {
    Geo->Add(std::make_unique<view::TGBCircle>(x, y, z, r, nullptr, nullptr));
    return Geo->List().back().get();
  }
  // The closed polygon through the points, one line per side.
  std::vector<view::TGraphBase*> Polygon(const std::vector<std::pair<double, double>>& pts,
                                         double dx = 0, double dy = 0) {
    std::vector<view::TGraphBase*> sides;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      // The modulo closes the outline: with four points, side 3 runs from point 3 to point (3 + 1)
      // % 4 = 0.
      const auto& b = pts[(i + 1) % pts.size()];
      sides.push_back(Line(a.first + dx, a.second + dy, b.first + dx, b.second + dy));
    }
    return sides;
  }
  // Replaces the previous selection, so Select({}) empties it.
  void Select(const std::vector<view::TGraphBase*>& elements) { Cad.SelectList = elements; }

  // Declaration order matters: View is built on Host, and Tools and Cad take the address of
  // Layers.
  view::TestViewHost Host;
  std::unique_ptr<view::TView3DCore> View;
  view::TLayerList Layers;
  TToolList Tools;
  TCADModel Cad;
  view::TView3DList* Geo = nullptr;
};

}  // namespace nelvo::modeller::test
