#pragma once

#include <string>

#include "modeller/ProcessingBase.h"
#include "view/Vector.h"

namespace nelvo::modeller {

// A work-piece zero among a program's items: the export offset of the
// items after it. Nothing makes one yet, and no record kind holds one.
class TWorkPieceZero : public TProcessingBase {
public:
  TWorkPieceZero(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
      : TProcessingBase(View3D, CADModel, ToolList) {}

  uint32_t ClassTag() const override { return 109; }
  std::string ClassName() const override { return "TWorkPieceZero"; }
  TProcessKind Kind() const override { return TProcessKind::WorkPieceZero; }

  void SetX(double v) { mX = v; }
  void SetY(double v) { mY = v; }
  void SetZ(double v) { mZ = v; }
  double GetX() const { return mX; }
  double GetY() const { return mY; }
  double GetZ() const { return mZ; }
  void SetPoint(double x, double y, double z) {
    mX = x;
    mY = y;
    mZ = z;
  }
  void SetW0(const view::TVector& w) { SetPoint(w.x(), w.y(), w.z()); }
  void MarkObj() {}
  void Process() override {}
  // The zero point in single precision, as a value the caller keeps.
  view::TVector GetW0() const { return view::TVector(mX, mY, mZ); }

private:
  double mX = 0;
  double mY = 0;
  double mZ = 0;
};

}  // namespace nelvo::modeller
