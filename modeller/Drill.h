#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/ProcessingBase.h"

namespace nelvo::modeller {

// One drill operation: the CAD circles of one radius, drilled at their
// centres by peck drilling.
//
// Record: the operation record (kind 5), then f64 depth, f64 peck depth,
// f64 final rise, f64 rise between pecks. The final rise is the drill's
// own; the operation's clearance is stored beside it.
class TDrill : public TProcessingBase {
public:
  TDrill(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  static std::unique_ptr<TDrill> Copy(const TDrill& instance);
  static std::unique_ptr<TDrill> Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                      TCADModel* CADModel, TToolList* ToolList);
  std::unique_ptr<TProcessingBase> Duplicate() const override { return Copy(*this); }

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  TProcessKind Kind() const override { return TProcessKind::Drill; }
  void Store(platform::BinaryWriter& s) const override;
  int LoadData(platform::BinaryReader& s) override;

  // Takes the first circle of List and every circle left whose radius
  // differs from the last one taken by less than eps.
  void SetGeometry(TGeometryList* List, double eps) override;
  static view::TGraphBase* NextGeometryObj(TGeometryList& List, double eps,
                                           const view::TGraphBase* objref);
  // The peck-drilling path from (0,0,0) through every hole back to
  // (0,0,0). Inside a drill group the group's layers, and its values while
  // the drill inherits; elsewhere the drill's own. A processor that fails
  // leaves both lists empty and its message in InfoText.
  void Process() override;
  void SetActive(bool state) override;
  void ForgetGeometry(const view::TView3DList& list) override;
  void ClearLists() override;
  void SetPathLabel(bool aPathLabel);

  double Depth() const { return mDepth; }
  double DeltaT() const { return mDeltaT; }
  // The final rise above the hole (the operation's clearance is
  // TProcessingBase::DeltaZ).
  double DeltaZ() const { return mDrillDeltaZ; }
  double ZBack() const { return mZBack; }
  void SetDepth(double v) { mDepth = v; }
  void SetDeltaT(double v) { mDeltaT = v; }
  void SetDeltaZ(double v) { mDrillDeltaZ = v; }
  void SetZBack(double v) { mZBack = v; }
  bool PathLabel() const { return mPathLabel; }
  // The holes of the last Process.
  const std::vector<view::TGraphBase*>& Holes() const { return mHoles; }

private:
  void readDrill(platform::BinaryReader& s);

  double mDepth = 1.0;
  double mDeltaT = 0.5;
  double mDrillDeltaZ = 0.1;
  double mZBack = 0.1;
  bool mPathLabel = false;
  std::vector<view::TGraphBase*> mHoles;
};

}  // namespace nelvo::modeller
