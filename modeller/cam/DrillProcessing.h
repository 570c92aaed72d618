#pragma once

#include <optional>
#include <string>

#include "modeller/cam/CamBase.h"
#include "view/Vector.h"

namespace nelvo::modeller {

// The peck-drilling toolpath of a list of holes (CAD circles, drilled at
// their centres) and the drawn drill cylinders:
//
//   G00 to PStart; per hole: G00 to 0.2 above it, then per peck G01 down
//   and G00 back to the rise between pecks, G00 to the final rise; G00 to
//   PEnd.
//
// The number of pecks is the smallest n with n * DeltaT >= Tiefe; the last
// peck goes to Tiefe exactly.
class TDrillProcessing : public TCamBase {
public:
  using TCamBase::TCamBase;

  using TCamBase::SetParams;
  // Stores everything but Current: a run starts where the last one ended.
  virtual void SetParams(const TElementPointers* Geo, const view::TVector* Current,
                         const view::TVector* PStart, const view::TVector* PEnd, double Tiefe,
                         double DeltaT, double DeltaZ, double zRueckB);
  void Process() override;
  // Appends the toolpath to the path list and moves Current to PEnd; 0.
  // A peck count beyond 32 bits raises platform::ERangeError.
  int ProcessDrill(const TElementPointers* Geo, std::optional<view::TVector>& Current,
                   const view::TVector* PStart, const view::TVector* PEnd, double Tiefe,
                   double DeltaT, double DeltaZ, double zRueckB);
  // The holes keep their order.
  void CalcShortestPath(const view::TVector* PStart, const view::TVector* PEnd,
                        const TElementPointers* Geo);
  // Per hole its bottom circle and every fifth wall line.
  void CreateShape(const TElementPointers* Geo, view::TView3DList* Shape, double Depht) override;
  void Debug(const std::string& s) const;

  double Radius = 0;
  const std::optional<view::TVector>& Current() const { return mCurrent; }

private:
  const TElementPointers* Geo = nullptr;
  std::optional<view::TVector> mCurrent;
  const view::TVector* PStart = nullptr;
  const view::TVector* PEnd = nullptr;
  double Tiefe = 0;
  double DeltaT = 0;
  double DeltaZ = 0;
  double zRueckB = 0;
};

// How many pecks reach Tiefe in steps of DeltaT; raises
// platform::ERangeError beyond 32 bits.
int32_t PeckCount(double Tiefe, double DeltaT);

}  // namespace nelvo::modeller
