#pragma once

#include <array>
#include <memory>

#include "core/CVector.h"
#include "view/GBExSim.h"
#include "view/GBMarkers.h"
#include "view/LayerList.h"
#include "view/View3DList.h"

namespace nelvo::core {
class TCToolList;
class TCAutoToolMeasurementProc;
class TWorkPieceGroup;
}  // namespace nelvo::core
namespace nelvo::view {
class TProjection3D;
}

namespace nelvo::main {

// What the preview shows beside a program: the 27 drawing layers the
// preview uses by index, the display lists of milling path and contour,
// the spindle model, and the markers of tool-change positions (T0-T50),
// the tool-length sensor (V0), the work-piece zeros (W0-W14) and the
// reference point (R0). The window registers the lists with its view.
class PreviewScene {
public:
  static constexpr int kLayerCount = 27;
  static constexpr int kMaxToolMarker = 50;
  static constexpr int kWorkPieces = 15;
  static constexpr uint16_t kLabelAtP1 = 0x200;

  explicit PreviewScene(const view::TProjection3D& projection);

  view::TLayerList& Layers() { return layers_; }
  view::TView3DList& PathList() { return *pathList_; }
  view::TView3DList& ContourList() { return *contourList_; }
  view::TView3DList& SimList() { return *simList_; }
  view::TView3DList& CenterList() { return *centerList_; }
  view::TGBExSim& ToolSim() { return *toolSim_; }

  // T markers for tools 0 .. min(count - 1, 50): at the store position, or
  // at home (with the store z when that is above -99999); none without either.
  void PlaceToolMarkers(core::TCToolList& tools);
  // V0 at the measurement procedure's home, or the origin.
  void PlaceV0(core::TCAutoToolMeasurementProc& measurement);
  void SetV0z(double z);
  void PlaceR0(const core::TCVector& r0);
  // W0-W14 to the group's zero points.
  void UpdateWorkPieces(const core::TWorkPieceGroup& group);

  view::TGBExChangeToolPosition* ToolMarker(int tool) const { return toolMarkers_.at(tool); }
  view::TGBExWorkPieceZero& WorkPieceMarker(int i) const { return *workPieceMarkers_.at(i); }
  view::TGBExMaschineZero* V0() const { return v0_; }
  view::TGBExReference& R0() const { return *r0_; }

private:
  void addLayers();
  template <typename Marker>
  Marker& addMarker(const core::TCVector& at, const char* layerPrefix, const std::string& caption,
                    uint16_t state);

  const view::TProjection3D& projection_;
  view::TLayerList layers_;
  view::TLayerList simLayers_;
  std::unique_ptr<view::TView3DList> pathList_;
  std::unique_ptr<view::TView3DList> contourList_;
  std::unique_ptr<view::TView3DList> simList_;
  std::unique_ptr<view::TView3DList> centerList_;
  view::TGBExSim* toolSim_ = nullptr;
  std::array<view::TGBExChangeToolPosition*, kMaxToolMarker + 1> toolMarkers_{};
  std::array<view::TGBExWorkPieceZero*, kWorkPieces> workPieceMarkers_{};
  view::TGBExMaschineZero* v0_ = nullptr;
  view::TGBExReference* r0_ = nullptr;
};

}  // namespace nelvo::main
