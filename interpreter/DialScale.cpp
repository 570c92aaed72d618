/*
 * Builds the grooves of a dial scale as one shape node, with a path for the machine and a preview
 * of the cuts. Process checks the counts and the object limit before it appends anything, then
 * stores the node in PreList and hands its two lists to CreatePath. CreatePath works out the
 * angles and walks them from mPhi1, chaining the grooves so that one starts where the last retract
 * ended. Line numbers travel through mN and mPl, so Process must set both before it calls
 * CreatePath.
 */
#include "interpreter/DialScale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/AngleMath.h"
#include "interpreter/GeneratorLimits.h"
#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

// Objects one groove puts into the node: six in the path, one in the preview.
constexpr int64_t ObjectsPerGroove = 7;

}  // namespace

TMPotentiometer::TMPotentiometer(core::TMessageLogger* aLog) : mLog(aLog) {}

// The checks come first, so a refused word leaves PreList, C0, mN and mPl as they were.
void TMPotentiometer::Process(int32_t aN, int32_t aPl, core::TCVector& C0,
                              core::TCncObjectList& PreList) {
  if (mAnzahlSegmenteGrob <= 0) {
    mLog->Add(300, aPl, aN, platform::tr("Parameter C (rough segment count) may not <= 0"));
    return;
  }
  const int64_t shortTicks = std::max<int64_t>(mAnzahlSegmenteFein, 0);
  // Short ticks fill the gaps between long ones, hence the factor of long count minus one: 11 long
  // and 9 short give 11 + 10 * 9 = 101 grooves. shortTicks is 64 bits wide, so the product cannot
  // overflow for two int32_t counts.
  const int64_t grooves = mAnzahlSegmenteGrob + (mAnzahlSegmenteGrob - 1) * shortTicks;
  if (grooves > MaxObjectsPerCommand / ObjectsPerGroove) {
    mLog->Add(500, aPl, aN, platform::tr(TooManyMovesText));
    return;
  }
  mN = aN;
  mPl = aPl;
  if (mG40Mode != 40) {
    PreList.push_back(std::make_unique<core::TCncG>(mN, mPl, platform::tr("Set mode G40"), 40));
  }
  auto shape = std::make_unique<core::TCncShape>(mN, mPl, mG40Mode, 1);
  // The reference is taken before the pointer moves into PreList; the node itself stays where it
  // is on the heap, so CreatePath can still fill it.
  core::TCncShape& node = *shape;
  PreList.push_back(std::move(shape));
  if (mG40Mode != 40) {
    PreList.push_back(
        std::make_unique<core::TCncG>(mN, mPl, "Set mode " + std::to_string(mG40Mode), mG40Mode));
  }
  CreatePath(C0, PreList, node.mGeoList, node.mPathList);
}

// Without mPos the node stays empty and C0 is unchanged, though Process has already appended the
// node.
void TMPotentiometer::CreatePath(core::TCVector& C0, core::TCncObjectList& /*PreList*/,
                                 core::TCncObjectList& Contour, core::TCncObjectList& Pathlist) {
  if (!mPos) {
    mLog->Add(303, mPl, mN, platform::tr("Position not defined"));
    return;
  }
  const int32_t longTicks = mAnzahlSegmenteGrob;
  const int32_t shortTicks = mAnzahlSegmenteFein;
  // With -30 and 210 degrees and 11 long ticks, D0 is -240 / 10 = -24, and subtracting it steps
  // from -30 up to 210. With 9 short ticks D1 is -2.4, so the first one lies at -27.6. A single
  // long tick has no gap to divide, hence the zero.
  const double D0 = longTicks > 1 ? (mPhi1 - mPhi2) / (longTicks - 1) : 0;
  const double D1 = shortTicks > 0 ? D0 / (shortTicks + 1) : 0;
  // The defaults are written back to the fields, so they also hold for later calls. mde must be
  // settled before zS is computed from it.
  if (mde <= 0) {
    mde = 0.5;
  }
  if (mPlungeFeed <= 0) {
    mPlungeFeed = 50;
  }
  if (mFeed <= 0) {
    mFeed = 200;
  }
  const core::TCVector& centre = *mPos;
  const double zS = centre.z() + mde;
  core::TCVector at = C0;
  auto point = [&](double radius, double phi, double z) {
    const double rad = DegToRad(phi);
    return core::TCVector(centre.x() + radius * std::cos(rad), centre.y() + radius * std::sin(rad),
                          z, centre.a());
  };
  // Adds six objects to Pathlist and one to Contour; ObjectsPerGroove must follow any change here,
  // or the limit in Process no longer fits. cutLine becomes the line number of the cut and the
  // retract, while the approach and the plunge keep mPl.
  auto groove = [&](double phi, double radius, double length, double bottom, const char* plungeHint,
                    int32_t cutLine) {
    const core::TCVector inner = point(radius, phi, zS);
    const core::TCVector innerDown = point(radius, phi, bottom);
    const core::TCVector outerDown = point(radius + length, phi, bottom);
    const core::TCVector outer = point(radius + length, phi, zS);
    Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, "TCncExG01", at, inner));
    Pathlist.push_back(std::make_unique<core::TCncF>(
        mN, mPl, platform::trFormat(plungeHint, {mPlungeFeed}), mPlungeFeed));
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, "TCncExG01", inner, innerDown));
    Pathlist.push_back(std::make_unique<core::TCncF>(
        mN, mPl, platform::trFormat("set feed to 100 percent F%d", {mFeed}), mFeed));
    Contour.push_back(
        std::make_unique<core::TCncExG01>(mN, mPl, "TCncExG01", innerDown, outerDown));
    Pathlist.push_back(
        std::make_unique<core::TCncExG01>(mN, cutLine, "TCncExG01", innerDown, outerDown));
    Pathlist.push_back(
        std::make_unique<core::TCncExG00>(mN, cutLine, "TCncExG01", outerDown, outer));
    at = outer;
  };
  const double zL = centre.z() - mT0;
  const double zK = centre.z() - mT1;
  for (int32_t i = 0; i < longTicks; ++i) {
    const double phi = mPhi1 - i * D0;
    groove(phi, mR0, mL0, zL, "set feed to z-feed F%d", mPl);
    // No short ticks follow the last long one, which matches the count in Process.
    if (i == longTicks - 1) {
      break;
    }
    for (int32_t k = 1; k <= shortTicks; ++k) {
      groove(phi - k * D1, mR1, mL1, zK, "set feed to 20 percent F%d", -1);
    }
  }
  C0 = core::TCVector(at.x(), at.y(), zS, C0.a());
}

}  // namespace nelvo::interp
