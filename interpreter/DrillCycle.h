#pragma once

#include <cstdint>

#include "core/CVector.h"
#include "core/CncBase.h"

namespace nelvo::interp {

// The parameters of the peck-drilling cycle, in mm and mm/min.
struct G81Type {
  uint16_t HitCount = 3;        // number of pecks
  double BohrTiefe = 3.0;       // depth of the hole below ZStart
  double mzUp = 5.0;            // retract height; kept, not used by the cycle
  double DeltaT = 1.0;          // depth of one peck
  uint16_t Feed = 200;          // drilling feed
  double Diameter = 1.0;        // drill diameter, for the preview cylinder
  double SafetyDistance = 1.0;  // clearance above ZStart
  double ZStart = 0;            // surface height where drilling starts
};

// Peck drilling: G81 sets the parameters, G79 drills one hole with them.
// They stay in force from one hole and one program to the next.
class TG81Cycle {
public:
  TG81Cycle();

  // ZStart goes back to 0 and DeltaT follows the depth and count. A count
  // outside 0..65535 raises ERangeError and changes nothing.
  void SetParams(double PRueck, double ZBohrtiefe, double D, double aSafetyDistance, uint16_t Feed,
                 int32_t HHitcount);
  // Appends one shape node to Liste: the preview cylinder in its geometry
  // list, the approach from CurrentPos, the pecks and the feed words in its
  // path. DrillPos gives x and y of the hole and becomes the end position
  // (at the safety height). Mode is not used. Result 0.
  int32_t DoG79(int32_t CurrentN, int32_t ALine, const core::TCVector& CurrentPos,
                core::TCVector& DrillPos, uint16_t OldFeed, uint8_t Mode,
                core::TCncObjectList& Liste);

  uint16_t HitCount() const { return G81params.HitCount; }
  double BohrTiefer() const { return G81params.BohrTiefe; }
  double zUp() const { return G81params.mzUp; }
  double DeltaT() const { return G81params.DeltaT; }
  uint16_t Feed() const { return G81params.Feed; }
  double Diameter() const { return G81params.Diameter; }
  void SetDiameter(double value) { G81params.Diameter = value; }
  double SafetyDistance() const { return G81params.SafetyDistance; }
  double zStart() const { return G81params.ZStart; }
  void SetzStart(double value) { G81params.ZStart = value; }

  G81Type G81params;
};

}  // namespace nelvo::interp
