/*
 * Builds the fixed scenery of the preview: the layer table, four display lists, the spindle model
 * and the position markers. The constructor fills the layers first, because the lists point to
 * them and markers look theirs up by name. The lists own what is added, while the class keeps
 * plain pointers to move the markers later. PlaceToolMarkers and PlaceV0 add new markers, whereas
 * PlaceR0, SetV0z and UpdateWorkPieces move existing ones.
 */
#include "main/PreviewScene.h"

#include <string>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/WorkPieceGroup.h"
#include "platform/Translate.h"
#include "view/Colors.h"
#include "view/Projection3D.h"

namespace nelvo::main {

using view::TLayer;
using view::TPenStyle;

namespace {

// The names matter as much as the order: addMarker composes them from a prefix, so a renamed
// marker layer would no longer be found.
struct LayerRow {
  int id;
  const char* name;
  view::TColor color;
  TPenStyle style;
};

// In identifier order, except that the tool-position layers go in as 18, 20, 19.
constexpr LayerRow kLayers[] = {
    {0, "Layer0", view::clLime, TPenStyle::psSolid},
    {1, "Layer1", view::clBlue, TPenStyle::psDashDot},
    {2, "Layer2", view::clYellow, TPenStyle::psSolid},
    {3, "Layer3", view::clSkyBlue, TPenStyle::psDot},
    {4, "Layer4", view::clSkyBlue, TPenStyle::psDashDot},
    {5, "Layer5", view::clOlive, TPenStyle::psSolid},
    {6, "Layer6", view::clTeal, TPenStyle::psDot},
    {7, "Layer7", view::clSilver, TPenStyle::psSolid},
    {8, "Layer8", view::clMaroon, TPenStyle::psSolid},
    {9, "Layer9", view::clWhite, TPenStyle::psDot},
    {10, "Layer10", view::clNavy, TPenStyle::psSolid},
    {11, "Layer11", view::clFuchsia, TPenStyle::psDot},
    {12, "Layer12", view::clAqua, TPenStyle::psSolid},
    {13, "Layer13", view::clPurple, TPenStyle::psDot},
    {14, "Layer14", view::clGray, TPenStyle::psSolid},
    {15, "W0LineLayer", view::clGreen, TPenStyle::psSolid},
    {16, "W0TextLayer", view::clGreen, TPenStyle::psSolid},
    {17, "W0FillLayer", view::clGreen, TPenStyle::psSolid},
    {18, "TxLineLayer", view::clRed, TPenStyle::psSolid},
    {20, "TxFillLayer", view::clPurple, TPenStyle::psSolid},
    {19, "TxTextCLayer", view::clWhite, TPenStyle::psSolid},
    {21, "V0LineLayer", view::clRed, TPenStyle::psSolid},
    {22, "V0TextLayer", view::clPurple, TPenStyle::psSolid},
    {23, "V0FillLayer", view::clWhite, TPenStyle::psSolid},
    {24, "R0LineLayer", view::clPurple, TPenStyle::psSolid},
    {25, "R0TextLayer", view::clPurple, TPenStyle::psSolid},
    {26, "R0FillLayer", view::clPurple, TPenStyle::psSolid},
};

// The store z counts only above this.
constexpr double kNoStoreZ = -99999;
// A store position at or below this on x or y is no position.
constexpr double kNoStoreXY = -999999;

}  // namespace

// The layer sets are declared before the lists in the class, so they are destroyed after the lists
// that hold their addresses.
PreviewScene::PreviewScene(const view::TProjection3D& projection) : projection_(projection) {
  addLayers();
  pathList_ = std::make_unique<view::TView3DList>(&projection_, &layers_);
  contourList_ = std::make_unique<view::TView3DList>(&projection_, &layers_);

  simLayers_.ClearAll();
  auto spindle = std::make_unique<TLayer>(0, "SpindleCooled", view::clWhite, TPenStyle::psSolid, 1,
                                          true, false);
  // With an XOR pen, drawing the same figure a second time in the same place removes it again.
  spindle->Pen().Mode = view::TPenMode::pmXor;
  // Taken before the move, which empties the local pointer; the layer itself lives on in
  // simLayers_ and serves all four layer arguments of the model.
  TLayer* simLayer = spindle.get();
  simLayers_.Add(std::move(spindle));
  simList_ = std::make_unique<view::TView3DList>(&projection_, &simLayers_);
  simList_->SetName(platform::tr("Simulator"));
  centerList_ = std::make_unique<view::TView3DList>(&projection_, &simLayers_);
  centerList_->SetName("Center");

  auto sim = std::make_unique<view::TGBExSim>(view::TVector(0, 0, 0), 1.5, 20.0, &projection_,
                                              simLayer, simLayer, simLayer, simLayer);
  toolSim_ = sim.get();
  simList_->Add(std::move(sim));

  // The markers W0 to W14 start at the origin, switched visible, and stay there until
  // UpdateWorkPieces supplies the zero points.
  for (int i = 0; i < kWorkPieces; ++i) {
    workPieceMarkers_[i] = &addMarker<view::TGBExWorkPieceZero>(
        core::TCVector(0, 0, 0), "W0", "W" + std::to_string(i), view::sfVisible);
  }
  // State 0 makes addMarker switch no state on, unlike for the work-piece markers above.
  r0_ = &addMarker<view::TGBExReference>(core::TCVector(0, 0, 0), "R0", "R0", 0);
  centerList_->SetChanged(true);
  centerList_->SetActive(true);
  centerList_->SetVisible(true);
  simList_->SetChanged(true);
  simList_->SetVisible(true);
  simList_->SetActive(true);
}

void PreviewScene::addLayers() {
  // Emptied completely: no default layer at index 0, so positions are ids.
  layers_.ClearAll();
  for (const LayerRow& row : kLayers) {
    layers_.Add(std::make_unique<TLayer>(row.id, row.name, row.color, row.style, 1, true, false));
  }
}

// The prefix selects three layers: "W0" gives W0LineLayer, W0TextLayer and W0FillLayer. The
// returned reference holds only while centerList_ keeps the marker, so that list must exist before
// the first call.
template <typename Marker>
Marker& PreviewScene::addMarker(const core::TCVector& at, const char* layerPrefix,
                                const std::string& caption, uint16_t state) {
  const std::string prefix = layerPrefix;
  // The tool markers' text layer is spelled differently.
  const std::string text = prefix == "Tx" ? "TxTextCLayer" : prefix + "TextLayer";
  auto marker = std::make_unique<Marker>(at.x(), at.y(), at.z(), &projection_,
                                         layers_.Get(prefix + "LineLayer"), layers_.Get(text),
                                         layers_.Get(prefix + "FillLayer"));
  marker->SetCaption(caption);
  if (state != 0) {
    marker->SetState(state, true);
  }
  Marker& placed = *marker;
  centerList_->Add(std::move(marker));
  return placed;
}

void PreviewScene::PlaceToolMarkers(core::TCToolList& tools) {
  // 60 tools give markers 0 to 50, and 3 tools give 0 to 2; the second bound also keeps the index
  // inside toolMarkers_.
  for (int i = 0; i < tools.Count() && i <= kMaxToolMarker; ++i) {
    const auto tool = tools.Get(i);
    const std::optional<core::TCVector> store = tool->GetStorePosition(1);
    core::TCVector at;
    // Both coordinates must lie strictly above the limit. A store of (-999999, 0, 12) fails here,
    // and with a home of (10, 20, 5) the marker lands at (10, 20, 12).
    if (store && store->x() > kNoStoreXY && store->y() > kNoStoreXY) {
      at = *store;
    } else {
      const std::optional<core::TCVector> home = tool->GetT0Position(0);
      if (!home) {
        // The slot stays null, so users of ToolMarker must expect a null pointer.
        continue;
      }
      at = *home;
      if (store && store->z() > kNoStoreZ) {
        at.z() = store->z();
      }
    }
    const std::string caption = "T" + std::to_string(i);
    auto& marker = addMarker<view::TGBExChangeToolPosition>(at, "Tx", caption, kLabelAtP1);
    marker.SetTextP1(caption);
    toolMarkers_[i] = &marker;
  }
}

void PreviewScene::PlaceV0(core::TCAutoToolMeasurementProc& measurement) {
  const core::TCVector at = measurement.GetT0Position(0).value_or(core::TCVector(0, 0, 0));
  v0_ = &addMarker<view::TGBExMaschineZero>(at, "V0", "V0", kLabelAtP1);
}

// Does nothing until PlaceV0 has made the marker. Both of its points get the same z.
void PreviewScene::SetV0z(double z) {
  if (v0_ != nullptr) {
    v0_->P1().SetZ(z);
    v0_->P2().SetZ(z);
  }
}

// Needs no null test, as the constructor creates this marker.
void PreviewScene::PlaceR0(const core::TCVector& r0) {
  r0_->P1().Copy(r0.x(), r0.y(), r0.z());
}

void PreviewScene::UpdateWorkPieces(const core::TWorkPieceGroup& group) {
  for (int i = 0; i < kWorkPieces; ++i) {
    const core::TCVector& w = group.WPx(i);
    view::TGBExWorkPieceZero& marker = *workPieceMarkers_[i];
    marker.P1().SetX(w.x());
    marker.P1().SetY(w.y());
    marker.SetZ(w.z());
  }
  // Flagged once, after all 15 markers have been moved.
  centerList_->SetChanged(true);
}

}  // namespace nelvo::main
