#pragma once

#include <cstdint>

#include "view/GBExGroup.h"

namespace nelvo::view {

class TGBExCylinder;

// Dimensions of the spindle model, millimetres.
inline constexpr double ExSimMaschineHeadWidth = 50;   // x
inline constexpr double ExSimMaschineHeadDepth = 30;   // y
inline constexpr double ExSimMaschineHeadHeight = 80;  // z
inline constexpr double ExSimMaschineHeadFase = 5;     // chamfer of the two front corners
inline constexpr double ExSimSpindleHight = 20;        // from P1 to the underside of the head
inline constexpr double ExSimSpindleDiameter = 35;

// The wire-frame machine head, spindle and tool that the main window moves
// over the tool path while the machine runs. P1 is the spindle nose: the
// head and spindle rise above it, the tool hangs below it.
//
// The model is drawn with a layer whose pen is XOR, so drawing it again at
// the same screen place erases it. It is on the screen exactly once between
// two of its operations: MoveTo and UpdatePos erase it at the old place and
// draw it at the new one; the tool operations erase only the tool and leave
// showing it to the next move or repaint.
class TGBExSim : public TGBExGroup {
public:
  // 18 head lines, the spindle cylinder, then the tool cylinder, all on
  // Layer; the tool layer starts as ToolLayerOff.
  TGBExSim(const TVector& P1, double aDiameter, double aHeight, const TProjection* Projection,
           TLayer* Layer, TLayer* ToolLayerOn, TLayer* ToolLayerOff, TLayer* ToolLayerCooled);
  // A read model is a group of its members without a tool: the tool
  // operations then leave the members alone.
  TGBExSim(platform::BinaryReader& s, int depth) : TGBExGroup(s, depth) {}
  TGBExSim(const TGBExSim& instance);

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  // A model built with its layers keeps them: the display list it sits in
  // may be registered with a view whose layer list would otherwise swap its
  // XOR layer for a copying one, and every move would then leave the old
  // picture behind. A read model takes its layers from the list.
  void SetLayerList(const TLayerList* LayerList) override;
  std::string_view className() const override;

  double ToolDiameter() const { return mToolDiameter; }
  double ToolHeight() const { return mToolHeight; }
  // The diameter, and the tool's radius with it.
  void mSetToolDiameter(double aDiameter);
  // The field only; the tool keeps its length.
  void mSetToolHeight(double aHeight) { mToolHeight = aHeight; }
  uint8_t SpindleState() const { return mSpindleState; }
  TLayer* ToolLayer() const { return mToolLayer; }
  // The tool cylinder, always the last member; none for a read model.
  TGBExCylinder* Tool() const { return mTool; }

  using TGBExGroup::SetState;
  // Bit 0 spindle on, else bit 1 spindle on with coolant, else off: picks
  // the tool layer, which the next tool change takes.
  void SetState(uint8_t Value);
  // Erases the tool, then gives it the diameter and the tool layer.
  void SetToolDiameter(double aDiameter, TCanvas* aCanvas);
  // Erases the tool and replaces it with one of the new length.
  void SetToolHeight(double aHeight, TCanvas* aCanvas);
  // Draws the tool once, which erases it; no canvas, nothing.
  void CleanUp(TCanvas* Canvas);
  // Nothing for a move within 0.1 on every axis; otherwise erase, move,
  // bring to the screen with the view's last zoom and pan, draw.
  void MoveTo(const TVector& p, TCanvas& Canvas);
  void MoveTo(double x, double y, double z, TCanvas& Canvas);
  // Erase and draw again where the current projection puts the model.
  void UpdatePos(TCanvas& Canvas);

private:
  void redrawAfter(TCanvas& Canvas, const TVector& p);

  double mToolDiameter = 0;
  double mToolHeight = 0;
  TLayer* mToolLayerOn = nullptr;
  TLayer* mToolLayerCooled = nullptr;
  TLayer* mToolLayerOff = nullptr;
  uint8_t mSpindleState = 0;
  TLayer* mToolLayer = nullptr;
  TGBExCylinder* mTool = nullptr;
};

}  // namespace nelvo::view
