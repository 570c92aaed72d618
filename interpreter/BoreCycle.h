#pragma once

#include <cstdint>

#include "core/CVector.h"
#include "core/CncBase.h"

namespace nelvo::interp {

// The parameters of the bore-milling cycle, in mm and mm/min.
struct G82Type {
  double Depth = 10.0;     // bore depth below the start point
  double Pitch = 3.0;      // descent per helix turn
  uint16_t Feed = 200;     // milling feed
  double dTool = 3.0;      // tool diameter
  double dzSafety = 0;     // clearance above the start point
  double bSchlicht = 0;    // finishing allowance: the helix runs this far inside the wall
  double eCircle = 0.005;  // chord tolerance of the circles
  double dHole = 5.0;      // bore diameter
  double Z = 0.1;          // radial growth of the spirals, mm per radian
};

// What stops a bore before its path is built.
enum class TG82Check {
  Ok,
  Unusable,  // pitch, depth, feed or hole diameter not usable: cylinder only
  NoFit,     // tool and allowance do not fit into the hole: cylinder only
  TooMany,   // the path would exceed MaxObjectsPerCommand: nothing is built
};

// Helical bore milling: G82 sets the parameters, G06 mills one bore with
// them: a helix down to the depth, a full circle along the wall, and with a
// finishing allowance a spiral out to the wall and back.
class TG82Cycle {
public:
  TG82Cycle();

  void SetParams(double aDepth, double adHole, double adTool, double aPitch, uint16_t Feed);
  void mSetRadiusError(double AValue) { G82params.eCircle = AValue; }
  double mGetRadiusError() const { return G82params.eCircle; }

  TG82Check Check() const;
  // Appends the bore node to Liste, its cylinder centred at PStart, and
  // moves from CurrentPos; PStart becomes the end position. Mode is not
  // used. 0 when the bore was built, 1 when a check left the cylinder only,
  // 2 when nothing was appended (too many moves).
  int32_t DoG06(int32_t CurrentN, int32_t ALine, const core::TCVector& CurrentPos,
                core::TCVector& PStart, uint16_t OldFeed, uint8_t Mode,
                core::TCncObjectList& Liste);

  double Depth() const { return G82params.Depth; }
  double Pitch() const { return G82params.Pitch; }
  uint16_t Feed() const { return G82params.Feed; }
  double dTool() const { return G82params.dTool; }
  double dzSafety() const { return G82params.dzSafety; }
  double ds() const { return G82params.bSchlicht; }
  double dHole() const { return G82params.dHole; }

  G82Type G82params;

private:
  // Radius of the tool centre at the wall, and the angle step of the circles.
  double WallRadius() const;
  double AngleStep() const;
};

}  // namespace nelvo::interp
