#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/CncBase.h"

namespace nelvo::core {

// A straight feed move from P1 to P2, carrying its trapezoidal speed
// profile. The look-ahead planner sets the inputs (vI, vIII, aI, aII, F),
// calls CalcS and CalcSpeedProfile, and the output generator sends the
// result. Path positions in mm along the move, speeds in mm/s,
// accelerations in mm/s^2.
//
//      v
//  vII |       __________          trapezoid: F is reached at sI and
//      |      /          \         held until sII; triangle: sI = sII
//      |     /            \        and the peak vII stays below F
//   vI |    /              \  vIII
//      +---+----+--------+----+--> s
//          0    sI       sII  sIII
//
// The invariant: the move can always brake from its peak into vIII before
// sIII; an entry speed for which that is impossible is refused.
class TCncExG01 : public TCncBase {
  NELVO_CNC_KIND(TCncExG01, ExG01)
public:
  TCncExG01(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
            double z2);
  TCncExG01(int32_t aN, int32_t aPL, double x1, double y1, double z1, double w1, double x2,
            double y2, double z2, double w2);
  TCncExG01(double x1, double y1, double z1, double x2, double y2, double z2);
  TCncExG01(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2);
  TCncExG01(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1,
            const TCVector& aP2);
  TCncExG01(const TCVector& aP1, const TCVector& aP2);
  TCncExG01(int32_t aN, const TCVector& aP1, const TCVector& aP2);
  // Copies the base part only: the profile of a copy starts at 0.
  explicit TCncExG01(const TCncExG01* instance);

  double ExecutionTime(double Param) const override;
  int32_t mGetCommandLen() const override;
  std::string GetCommandStr() const override;
  void CalcS() override;
  // The path length as the planner reads it back.
  virtual double mGetsIII() const;
  void CalcSpeedProfile();
  // The highest entry speed from which the move still brakes to vII.
  double CalcvEntry() const;

  // True while a second owner holds the move (TGeometry::SharePathWithProgram).
  bool Shared() const { return mSharedOwners > 0; }

  double msI = 0;          // path position where acceleration ends
  double msII = 0;         // path position where deceleration begins
  double msIII = 0;        // path length
  double mv0 = 0;          // reserved
  double mvI = 0;          // entry speed
  double mvII = 0;         // cruise or peak speed
  double mvIII = 0;        // exit speed
  double mvMax = 0;        // reserved
  double maI = 0;          // acceleration, positive
  double maII = 0;         // deceleration, negative
  double mF = 0;           // target speed
  double mvEdgeE = 0;      // corner speed limit at the end
  double mvEdgeS = 0;      // corner speed limit at the start
  bool mDoUpDn = false;    // set by the tangential-axis pass
  bool maChanged = false;  // the tangential-axis pass changed a

protected:
  bool DropSharedOwner() override;

private:
  friend class TGeometry;
  // Makes the move what a copy of it would be (id 0, no local flags, no
  // preview element, profile 0) and counts a second owner: the path of a
  // contour without compensation holds its programmed moves themselves
  // instead of copies. Whichever owner deletes first only lets go. Only the
  // contour that then takes the second ownership may call this.
  void ShareAsCopy();

  uint8_t mSharedOwners = 0;  // owners beyond the first; a copy starts with none
};

// Rapid move.
class TCncExG00 : public TCncExG01 {
  NELVO_CNC_KIND(TCncExG00, ExG00)
public:
  using TCncExG01::TCncExG01;
  explicit TCncExG00(const TCncExG00* instance) : TCncExG01(instance) {}
};

// Feed move of the auxiliary axes: x, y, z and a of its points hold the axes
// B, C, D and E.
class TCncExG01Aux : public TCncExG01 {
  NELVO_CNC_KIND(TCncExG01Aux, ExG01Aux)
public:
  using TCncExG01::TCncExG01;
  explicit TCncExG01Aux(const TCncExG01Aux* instance) : TCncExG01(instance) {}
};

// Rapid move of the auxiliary axes.
class TCncExG00Aux : public TCncExG00 {
  NELVO_CNC_KIND(TCncExG00Aux, ExG00Aux)
public:
  using TCncExG00::TCncExG00;
  explicit TCncExG00Aux(const TCncExG00Aux* instance) : TCncExG00(instance) {}

  int32_t mGetCommandLen() const override { return 21; }
};

// A drilled hole, for display: P1 at the top, P2 at the bottom.
class TCncZylinder : public TCncExG01 {
  NELVO_CNC_KIND(TCncZylinder, Zylinder)
public:
  TCncZylinder(int32_t aN, int32_t aPL, const TCVector& aM, double aRadius, double aDepth);
  // A null source raises "Instance not Initialized".
  explicit TCncZylinder(const TCncZylinder* instance);

  double Radius() const { return mRadius; }
  double Depth() const;
  void SetDepth(double aDepth);

  double mRadius;
};

}  // namespace nelvo::core
