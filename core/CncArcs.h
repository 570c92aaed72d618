#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/CncMoves.h"

namespace nelvo::core {

// Clockwise arc from P1 to P2 about the centre mM. It derives from the rapid
// move for its fields only; tell the two apart by kind().
//
// CalcPoly splits the arc into straight chords that stay within mRadiusError
// of it. The chords belong to the arc: they stay valid until the next
// CalcPoly on this arc or the arc's destruction, so a list that refers to
// them must not outlive either.
class TCncExG02 : public TCncExG00 {
  NELVO_CNC_KIND(TCncExG02, ExG02)
public:
  static constexpr double stdRadiusError = 0.01;  // mm

  TCncExG02(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2, const TCVector& aM);
  TCncExG02(const TCVector& aP1, const TCVector& aP2, const TCVector& aM);
  // Centre (Mx, My, z2, 0).
  TCncExG02(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
            double z2, double Mx, double My);
  // A copy of the centre, no chords, and the standard chord error.
  explicit TCncExG02(const TCncExG02* instance);

  void AddOfs(const TCVector& Offsett) override;
  double ExecutionTime(double Param) const override;
  // Changes the arc's flags and those of its chords.
  void SetState(uint16_t aFlag, bool Enable) override;
  int32_t mGetCommandLen() const override { return 19; }
  // Arcs keep their a; nothing sets a on an arc.
  void Seta(double) override {}
  // Moves the centre with P1 and P2 (Setz goes through here as well).
  void SetIdxVal(int Index, double Value) override;
  double mGetsIII() const override;

  // Rebuilds the chord list. A chord error that is not a positive number
  // raises "Chord error must be greater than 0" and keeps the old chords.
  virtual void CalcPoly();
  // The first and last chord; null without chords.
  virtual TCncExG01* GetStartVec() const;
  virtual TCncExG01* GetEndVec() const;
  // The swept angle in degrees, 360 for a full circle.
  virtual double GetDeltaPhi() const;
  // How many chords CalcPoly makes at the chord error in force; infinity
  // for an arc it cannot split.
  double ChordCount() const;

  // The chords of the last CalcPoly, every one a TCncExG01; null before it.
  const TCncObjectList* PolyList() const { return mPolyList ? &*mPolyList : nullptr; }

  std::unique_ptr<TCVector> mM;          // centre
  double mRadiusError = stdRadiusError;  // largest distance of a chord from the arc, mm

protected:
  TCncExG02(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1,
            const TCVector& aP2, const TCVector& aM);
  // Fills the chord list; direction -1 turns clockwise, +1 counter-clockwise.
  void BuildChords(double direction, std::string_view smallArcHint);
  // The radius at P1; an arc below the smallest one is one chord.
  double ChordRadius() const;
  bool IsChordSized(double radius) const;
  // The chords' inner points over the sweep (degrees) at the chord error.
  double InnerChordPoints(double radius, double sweep) const;
  // P1, P2 and the centre, or "Vector not initialized".
  void RequireArc() const;
  // Directions from the centre to P1 and to P2, degrees 0..360.
  double StartAngle() const;
  double EndAngle() const;
  // The angle swept from P1 to P2 in the direction, degrees; 0 when both lie
  // on the same ray, where FullSweep gives the full circle of 360.
  double Sweep(double direction) const;
  double FullSweep(double direction) const;

private:
  std::optional<TCncObjectList> mPolyList;
};

// Counter-clockwise arc.
class TCncExG03 : public TCncExG02 {
  NELVO_CNC_KIND(TCncExG03, ExG03)
public:
  TCncExG03(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2, const TCVector& aM);
  TCncExG03(const TCVector& aP1, const TCVector& aP2, const TCVector& aM);
  TCncExG03(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
            double z2, double Mx, double My);
  // As the clockwise copy; the hint becomes "TCncExG03".
  explicit TCncExG03(const TCncExG03* instance);

  void CalcPoly() override;
  double GetDeltaPhi() const override;
};

}  // namespace nelvo::core
