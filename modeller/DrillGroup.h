#pragma once

#include <memory>
#include <string>

#include "modeller/ProcessingBase.h"

namespace nelvo::modeller {

class TDrill;

// The drill operations made from one CAD selection, one per circle
// radius, named Drill001, Drill002 ..., sharing the group's values.
//
// Record: the operation record (kind 4), then f64 depth, f64 peck depth,
// f64 final rise, f64 rise between pecks, i32 n and n drill records.
class TDrillGroup : public TProcessingBase {
public:
  TDrillGroup(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  ~TDrillGroup() override;
  static std::unique_ptr<TDrillGroup> Copy(const TDrillGroup& instance);
  static std::unique_ptr<TDrillGroup> Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                           TCADModel* CADModel, TToolList* ToolList);
  std::unique_ptr<TProcessingBase> Duplicate() const override { return Copy(*this); }

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  TProcessKind Kind() const override { return TProcessKind::DrillGroup; }
  void Store(platform::BinaryWriter& s) const override;

  // Makes drills from the CAD selection until no circle is left in it; the
  // arguments are not used.
  void SetGeometry(TGeometryList* List, double eps) override;
  // The first circle from StartIndex on: its position, or false.
  static bool CheckGeometry(const TGeometryList* List, size_t& StartIndex);
  TDrill* AddDrill();
  void Process() override;
  void OnMouseDownDrill() { Process(); }
  view::TGraphBase* First() const override;

  void SetDepth(double v) { mDepth = v; }
  void SetDeltaT(double v) { mDeltaT = v; }
  void SetDeltaZ(double v) { mDrillDeltaZ = v; }
  void SetZBack(double v) { mZBack = v; }
  double Depth() const { return mDepth; }
  double DeltaT() const { return mDeltaT; }
  double DeltaZ() const { return mDrillDeltaZ; }
  double ZBack() const { return mZBack; }
  TDrill* Drill(size_t i) const;

  void SetTool(TTool* aTool) override;
  void SetView3D(view::TView3DCore* v) override;
  void SetCADModel(TCADModel* m) override;
  void SetVisible(bool b) override;
  void SetTransparent(bool b) override;
  void SetShowToolpath(bool state) override;
  void SetLayerG00(view::TLayer* layer) override;
  void SetLayerG01A(view::TLayer* layer) override;
  void SetLayerG01S(view::TLayer* layer) override;
  void Select() override;
  void Deselect() override;

private:
  template <typename Each>
  void eachDrill(Each each) const;
  TDrill* newDrill(unsigned number);

  double mDepth = 0;
  double mDeltaT = 0;
  double mDrillDeltaZ = 0;
  double mZBack = 0;
};

}  // namespace nelvo::modeller
