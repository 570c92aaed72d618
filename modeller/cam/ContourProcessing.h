#pragma once

#include <memory>
#include <string>

#include "modeller/cam/CamBase.h"
#include "modeller/cam/ContourOffsetPath.h"
#include "view/GraphBase.h"
#include "view/Vector.h"

namespace nelvo::modeller {

// The toolpath of one contour operation:
//
//   G00 above the start --- plunge (F z) --- F xy --- pass at depth 1 --->
//   <--- pass at depth 2 (backward) --- ... last pass at zStart - T
//   finishing pass at full depth on the path offset by r alone, retract,
//   G00 to the end point.
//
// Roughing passes step down by DeltaT along the contour offset by r plus the
// finishing allowance DeltaS, turning round at each end of an open contour;
// the finishing pass runs once at full depth offset by r.
class TCamOpenContourProcessing : public TCamBase {
public:
  TCamOpenContourProcessing(view::TView3DList* PathL, TCamLog* ErrorL);

  void Process() override;
  void CreateShape(const TElementPointers* Geo, view::TView3DList* Shape, double Depht) override;
  virtual void CalcShortestPath(const view::TVector* PStart, const view::TVector* Pend,
                                const TElementPointers* Geo);
  using TCamBase::SetParams;
  virtual void SetParams(const TElementPointers* List, const view::TVector* Current,
                         const view::TVector* PStart, const view::TVector* PEnd, double DeltaZ,
                         double DeltaS, double r, view::TCorrection Mode, double T, double DeltaT);

  void ProcessOpenContour(const TElementPointers* List, const view::TVector* Current,
                          const view::TVector* PStart, const view::TVector* PEnd, double DeltaZ,
                          double DeltaS, double r, int Mode, double T, double DeltaT);
  void CalcOpenPath(const TElementPointers* InList, view::TView3DList& _PathList, double r,
                    int Mode, view::TVector& P1, view::TVector& P1Strich, view::TVector& Pe,
                    view::TVector& PeStrich) const;

  // To the error list, when debugging is on.
  void Debug(const std::string& s) const;
  bool EnableDebug() const { return mEnableDebug; }
  void SetEnableDebug(bool value) { mEnableDebug = value; }

protected:
  // 40, 41 or 42 for the stored side.
  int correctionCode() const;
  TOffsetPathContext offsetContext() const;
  void machine(bool closed, const TElementPointers* List, const view::TVector* Current,
               const view::TVector* PStart, const view::TVector* PEnd, double DeltaZ, double DeltaS,
               double r, int Mode, double T, double DeltaT);

  const TElementPointers* _List = nullptr;
  bool mEnableDebug = false;
  const view::TVector* _Current = nullptr;
  const view::TVector* _PStart = nullptr;
  const view::TVector* _PEnd = nullptr;
  double _DeltaZ = 0;  // mm above the contour for rapid moves
  double _DeltaS = 0;  // mm finishing allowance
  double _r = 0;       // mm tool radius
  view::TCorrection _Mode = view::TCorrection::correction_center;
  double _Tiefe = 0;   // mm total depth
  double _DeltaT = 0;  // mm per roughing pass

private:
  struct TPass;
  void roughing(const TPass& pass, TCamListContainer& b, view::TView3DList& path, int passes,
                bool finishingFollows) const;
  void finishing(const TPass& pass, TCamListContainer& b, view::TView3DList& path,
                 int roughingPasses) const;
};

// The closed variant: roughs on the finishing layer, finishes on the
// roughing layer, always finishes forward.
class TCamClosedContourProcessing : public TCamOpenContourProcessing {
public:
  using TCamOpenContourProcessing::TCamOpenContourProcessing;

  void Process() override;
  void ProcessClosedContour(const TElementPointers* List, const view::TVector* Current,
                            const view::TVector* PStart, const view::TVector* PEnd, double DeltaZ,
                            double DeltaS, double r, int Mode, double T, double DeltaT);
  void CalcClosedPath(const TElementPointers* InList, view::TView3DList& _PathList, double r,
                      int Mode, view::TVector& P1, view::TVector& P1Strich, view::TVector& Pe,
                      view::TVector& PeStrich) const;
};

// Frees the list with its elements; 0.
int ClearGraphList(std::unique_ptr<view::TView3DList>& List);

}  // namespace nelvo::modeller
