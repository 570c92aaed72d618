/*
 * Turns a list of holes into a peck-drilling path and draws the drilled holes as circles with wall
 * lines. SetParams stores the job, Process hands it to ProcessDrill, and mCurrent goes along by
 * reference, so the end of one run is the start of the next. The moves gather in a local container
 * and reach PathList after the last hole, so an early return adds nothing to it.
 */
#include "modeller/cam/DrillProcessing.h"

#include "modeller/cam/CamRounding.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

// The quotient is corrected by what is left over: 10 mm in steps of 3 gives 3, 1 mm remains and
// the count becomes 4; for 9 mm nothing remains and it stays 3. DeltaT must not be 0.
int32_t PeckCount(double Tiefe, double DeltaT) {
  int32_t n = RoundToInt32(Tiefe / DeltaT);
  if (Tiefe - n * DeltaT > 0)
    ++n;
  return n;
}

// Keeps the bare pointers, so the list and both points must stay alive until Process has run.
void TDrillProcessing::SetParams(const TElementPointers* aGeo, const view::TVector* /*Current*/,
                                 const view::TVector* aPStart, const view::TVector* aPEnd,
                                 double aTiefe, double aDeltaT, double aDeltaZ, double azRueckB) {
  Geo = aGeo;
  PStart = aPStart;
  PEnd = aPEnd;
  Tiefe = aTiefe;
  DeltaT = aDeltaT;
  DeltaZ = aDeltaZ;
  zRueckB = azRueckB;
}

void TDrillProcessing::Process() {
  ProcessDrill(Geo, mCurrent, PStart, PEnd, Tiefe, DeltaT, DeltaZ, zRueckB);
}

void TDrillProcessing::Debug(const std::string& s) const {
  if (mErrorList)
    mErrorList->push_back(s);
}

void TDrillProcessing::CalcShortestPath(const view::TVector*, const view::TVector*,
                                        const TElementPointers*) {
  Debug("TODO: Calc shortest Path für all holes...");
}

int TDrillProcessing::ProcessDrill(const TElementPointers* aGeo,
                                   std::optional<view::TVector>& Current,
                                   const view::TVector* aPStart, const view::TVector* aPEnd,
                                   double aTiefe, double aDeltaT, double aDeltaZ,
                                   double azRueckB) {
  Debug("--------------Start drill processing ---------------");
  TCamListContainer b(Current ? &*Current : nullptr, mErrorList);
  b.SetLayer(mLayer_G00, mLayer_G01s);
  CalcShortestPath(aPStart, aPEnd, aGeo);
  if (!aGeo || aGeo->empty()) {
    Debug("G00 Current to PStart");
    Debug("G00 PStart to PEnd, keine Bohrungen zu verarbeiten");
    Debug("--------------End drill processing ---------------");
    if (aPStart)
      Current = *aPStart;
    else
      Current.reset();
    return 0;
  }
  // A step of 0 would divide by zero in PeckCount; the run ends here with Current unchanged.
  if (aDeltaT == 0)
    return 0;
  const int32_t n = PeckCount(aTiefe, aDeltaT);
  const view::TVector origin;
  const view::TVector& start = aPStart ? *aPStart : origin;
  const view::TVector& end = aPEnd ? *aPEnd : origin;
  b.LineTo(&start, 0, 0);
  Debug("G00 from Current to PStart");
  for (size_t h = 0; h < aGeo->size(); ++h) {
    const view::TGraphBase& hole = *(*aGeo)[h];
    const double x = hole.P1().x(), y = hole.P1().y(), z = hole.P1().z();
    // Heights are relative to the hole's own z, so holes may start at different levels.
    const double zRet = z + azRueckB;
    const view::TVector above(x, y, z + 0.2);
    b.LineTo(&above, 0, 0);
    Debug("G00 to P" + std::to_string(hole.ObjectID()) + ".z  " + DebugNumber(z + 0.2) + " mmm");
    double target = z;
    // With z = 0, Tiefe = 10 and DeltaT = 3 the targets are -3, -6, -9 and -10. The last peck is
    // tested first, so a single peck goes straight to full depth: Tiefe = 2 gives -2, not -3.
    for (int32_t c = 1; c <= n; ++c) {
      if (c == n)
        target = z - aTiefe;
      else if (c == 1)
        target = z - aDeltaT;
      else
        target -= aDeltaT;
      const view::TVector down(x, y, target);
      b.LineTo(&down, 0, 1);
      Debug("G01 Eintauchen auf " + DebugNumber(target) + " mm");
      const view::TVector up(x, y, zRet);
      b.LineTo(&up, 0, 0);
      Debug("G00 Auffahren  auf " + DebugNumber(zRet) + " mm");
    }
    const view::TVector rise(x, y, z + aDeltaZ);
    b.LineTo(&rise, 0, 0);
    Debug("G00 Auffahren  auf P" + std::to_string(h) + ".z + DeltaZ");
  }
  b.LineTo(&end, 0, 0);
  Debug("G00 to PEnd xyz mit z = " + sc(aGeo->back()->P1()) + DebugNumber(end.z()));
  Current = end;
  if (PathList)
    b.Copy(*PathList);
  Debug("-------------- End drill processing ---------------");
  return 0;
}

void TDrillProcessing::CreateShape(const TElementPointers* aGeo, view::TView3DList* Shape,
                                   double Depht) {
  if (!aGeo || !Shape)
    return;
  Shape->Clear();
  for (const view::TGraphBase* e : *aGeo) {
    const auto* c = dynamic_cast<const view::TGBArc*>(e);
    if (!c)
      continue;
    // Radius is left at the value of the last circle drawn.
    Radius = c->R();
    const view::TCadVector& m = c->P1();
    Shape->Add(std::make_unique<view::TGBCircle>(m.x(), m.y(), m.z() - Depht, Radius,
                                                 m.Projection(), c->Layer()));
    const auto& lines = c->LineList();
    // A circle of 72 lines gets 15 wall lines, at the indices 0, 5 and so on up to 70.
    for (size_t i = 0; i < lines.size(); i += 5) {
      const view::TCadVector& s = lines[i]->P1();
      Shape->Add(std::make_unique<view::TGBLine>(s.x(), s.y(), s.z(), s.x(), s.y(),
                                                 s.z() - Depht, s.Projection(), c->Layer()));
    }
  }
}

}  // namespace nelvo::modeller
