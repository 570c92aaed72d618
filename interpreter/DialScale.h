#pragma once

#include <cstdint>
#include <memory>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/MessageLogger.h"

namespace nelvo::interp {

// Engraves the scale of a rotary dial: long ticks at equal angles from mPhi1
// to mPhi2 around mPos, with mAnzahlSegmenteFein shorter ticks between each
// pair. Every tick is a radial groove: approach at safety height, plunge,
// cut outwards, retract. The G89 word fills the fields and calls Process.
class TMPotentiometer {
public:
  // The log is not owned and must outlive the generator.
  explicit TMPotentiometer(core::TMessageLogger* aLog);
  virtual ~TMPotentiometer() = default;
  TMPotentiometer(const TMPotentiometer&) = delete;
  TMPotentiometer& operator=(const TMPotentiometer&) = delete;

  // Appends the dial node to PreList (framed by G40 and the mode again when
  // compensation is on) and moves C0 to the end of the last long tick. No
  // long tick (warning 300) or a node beyond MaxObjectsPerCommand (error
  // 500) makes nothing.
  void Process(int32_t aN, int32_t aPl, core::TCVector& C0, core::TCncObjectList& PreList);
  // Fills the node's path (Pathlist) and preview (Contour) with the ticks.
  virtual void CreatePath(core::TCVector& C0, core::TCncObjectList& PreList,
                          core::TCncObjectList& Contour, core::TCncObjectList& Pathlist);

  std::unique_ptr<core::TCVector> mPos = std::make_unique<core::TCVector>();
  double mPhi1 = -30;  // degrees, first long tick
  double mPhi2 = 210;  // degrees, last long tick
  double mT0 = 0.2;    // depth of the long ticks, mm
  double mT1 = 0.2;    // depth of the short ticks, mm
  double mR0 = 30;     // inner radius of the long ticks, mm
  double mR1 = 30;     // inner radius of the short ticks, mm
  double mL0 = 2;      // length of the long ticks, mm
  double mL1 = 2;      // length of the short ticks, mm
  int32_t mAnzahlSegmenteGrob = 0;
  int32_t mAnzahlSegmenteFein = 0;
  int32_t mN = 0;
  int32_t mPl = 0;
  core::TMessageLogger* mLog;
  int32_t mFeed = 0;  // mm/min; 0 or below becomes 200
  uint8_t mG40Mode = 40;
  double mToolDiameter = 0.5;  // mm; kept for the G89 word, not used
  int32_t mPlungeFeed = 50;    // mm/min; 0 or below becomes 50
  double mde = 0.5;            // safety height above the surface, mm; 0 or below becomes 0.5
};

}  // namespace nelvo::interp
