#pragma once

#include <memory>
#include <string>

#include "modeller/ContourPath.h"
#include "modeller/ProcessingBase.h"
#include "view/GraphBase.h"

namespace nelvo::modeller {

class TContour;

// Contours that share one set of machining values. A new group turns the
// CAD selection into contours, one per connected chain, named Contour001,
// Contour002 ..., each inheriting the group's values.
//
// Record: the operation record (kind 2), then u8 mode, f64 depth, f64 pass
// depth, f64 allowance, u8 orientation, u8 correction, i32 n and n contour
// records, each with its kind.
class TContourGroup : public TProcessingBase {
public:
  TContourGroup(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  ~TContourGroup() override;
  static std::unique_ptr<TContourGroup> Copy(const TContourGroup& instance);
  static std::unique_ptr<TContourGroup> Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                             TCADModel* CADModel, TToolList* ToolList);
  std::unique_ptr<TProcessingBase> Duplicate() const override { return Copy(*this); }

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  TProcessKind Kind() const override { return TProcessKind::ContourGroup; }
  void Store(platform::BinaryWriter& s) const override;

  // Builds more contours from the CAD selection; the arguments are not used.
  void SetGeometry(TGeometryList* List, double eps) override;
  // One contour from the selection, numbered after the last.
  TContour* AddContour();
  // Whether List holds a line, arc or polyline.
  static bool CheckGeometry(const TGeometryList* List);
  // Whether three or more ends of List's elements meet in one point.
  static bool CheckMultiplePoint(const TGeometryList* List, double eps);
  // Processes every contour, unless one of them branches.
  void Process() override;
  // The depth with an undo snapshot of the group.
  void ChangeDepth(double aDepth);
  view::TGraphBase* First() const override;

  void SetDepth(double aDepth);
  void SetAdjustHit(double v);
  void SetArbitration(double v);
  void SetOrientation(TContourOrientation Orientation);
  void SetCorrection(view::TCorrection Correction);
  void SetTool(TTool* aTool) override;
  void SetView3D(view::TView3DCore* v) override;
  void SetCADModel(TCADModel* m) override;
  void SetToolList(TToolList* l) override;
  void SetVisible(bool b) override;
  void SetTransparent(bool b) override;
  void SetShowToolpath(bool state) override;
  void SetLayerG00(view::TLayer* layer) override;
  void SetLayerG01A(view::TLayer* layer) override;
  void SetLayerG01S(view::TLayer* layer) override;
  void Select() override;
  void Deselect() override;

  uint8_t GMode() const { return mGMode; }
  double Depth() const { return mDepth; }
  double AdjustHit() const { return mAdjustHit; }
  double Arbitration() const { return mArbitration; }
  TContourOrientation Orientation() const { return mOrientation; }
  view::TCorrection Correction() const { return mCorrection; }
  // The contours in order.
  TContour* Contour(size_t i) const;

private:
  template <typename Each>
  void eachContour(Each each) const;
  void buildFromSelection();
  TContour* newContour(unsigned number);

  uint8_t mGMode = 0;
  double mDepth = 0;
  double mAdjustHit = 0;
  double mArbitration = 0;
  TContourOrientation mOrientation = TContourOrientation::COcounterclockwise;
  view::TCorrection mCorrection = view::TCorrection::correction_center;
};

}  // namespace nelvo::modeller
