#pragma once

#include <memory>
#include <string>

#include "modeller/ContourPath.h"
#include "modeller/ProcessingBase.h"
#include "view/GraphBase.h"

namespace nelvo::modeller {

class TContourGroup;

// One contour milling operation: a chain of CAD lines, arcs and polylines
// that touch end to end, turned into one ordered and oriented path of
// working elements, roughed down to the depth and finished with the
// allowance on the side its correction names.
//
// Record: the operation record (kind 1), then f64 depth, f64 pass depth,
// f64 allowance, u8 orientation, u8 correction.
class TContour : public TProcessingBase {
public:
  TContour(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  static std::unique_ptr<TContour> Copy(const TContour& instance);
  static std::unique_ptr<TContour> Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                        TCADModel* CADModel, TToolList* ToolList);
  std::unique_ptr<TProcessingBase> Duplicate() const override { return Copy(*this); }

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  TProcessKind Kind() const override { return TProcessKind::Contour; }
  void Store(platform::BinaryWriter& s) const override;
  int LoadData(platform::BinaryReader& s) override;

  // Takes one chain out of List: every element it takes leaves List.
  void SetGeometry(TGeometryList* List, double eps) override;
  // The first element of List touching objref, taken out of List.
  static view::TGraphBase* NextGeometryObj(TGeometryList& List, double eps,
                                           const view::TGraphBase* objref);
  // Working elements, toolpath and shape. A processor that fails leaves
  // both lists empty and its message in InfoText.
  void Process() override;
  void SetInherit(bool aInherit) override;
  void SetActive(bool state) override;
  void ClearLists() override;

  void SetDepth(double aDepth) { mDepth = aDepth; }
  void SetAdjustHit(double v) { mAdjustHit = v; }
  void SetArbitration(double v) { mArbitration = v; }
  void SetOrientation(TContourOrientation Orientation);
  void SetCorrection(view::TCorrection Correction);
  // Numbers the geometry and the path elements in the middle, or takes the
  // numbers away.
  void SetPathLabel(bool aPathLabel);

  double Depth() const { return mDepth; }
  double AdjustHit() const { return mAdjustHit; }
  double Arbitration() const { return mArbitration; }
  TContourOrientation Orientation() const { return mOrientation; }
  view::TCorrection Correction() const { return mCorrection; }
  bool PathLabel() const { return mPathLabel; }
  // The working elements in path order, rebuilt by each Process.
  const TElementList& WorkingElements() const { return mElements; }
  // The operation whose feeds, tool and layers the toolpath takes: the
  // group when the contour inherits from one, else the contour itself.
  const TProcessingBase& ValueSource() const;

private:
  // The group the contour takes its values from; none when it does not
  // inherit or has no group.
  const TContourGroup* inheritedGroup() const;
  void readContour(platform::BinaryReader& s);
  void buildElements();
  void runProcessor();

  TContourOrientation mOrientation = TContourOrientation::COcounterclockwise;
  double mDepth = 0;
  double mAdjustHit = 0;
  double mArbitration = 0;
  view::TCorrection mCorrection = view::TCorrection::correction_center;
  bool mPathLabel = false;
  TElementList mElements;
};

// Middle labels 1, 2, 3 ... on the elements, or none.
void LabelElements(const std::vector<view::TGraphBase*>& elements, bool on);

}  // namespace nelvo::modeller
