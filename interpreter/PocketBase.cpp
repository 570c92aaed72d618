/*
 * Turns one pocket call of the program into a shape node holding the pocket's outline and the
 * moves that clear it. Process appends the node, fills its outline, then its path, and closes with
 * the G word. The path step checks the parameters, lets the creator work out one flat ring
 * pattern, and repeats that pattern level by level down to the full depth. A finishing contour and
 * a retract follow, and C0 carries the tool position on to the next object.
 */
#include "interpreter/PocketBase.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/CncMoves.h"
#include "core/Geometry.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;

TPocketBase::TPocketBase(core::TMessageLogger* aLog) : mLog(aLog) {}

// Reports under mPl and mN, which Process sets only once it has a creator; its own message before
// that passes the numbers directly.
void TPocketBase::Warn(int32_t aNo, std::string_view aMsg) const {
  if (mLog != nullptr) {
    mLog->Add(aNo, mPl, mN, aMsg);
  }
}

// Swaps one creator for another; a null Value leaves the present one in place.
void TPocketBase::mSetPocketPathCreator(std::unique_ptr<TPocketPathCreator> Value) {
  if (mPocketPathCreator && Value) {
    mPocketPathCreator = std::move(Value);
  }
}

void TPocketBase::Process(int32_t aN, int32_t aPl, TCVector& C0, TCncObjectList& PreList) {
  if (!mPocketPathCreator) {
    if (mLog != nullptr) {
      mLog->Add(128, aPl, aN, "Pocket path creator not assigend");
    }
    return;
  }
  mN = aN;
  mPl = aPl;
  core::TCncFlatShape& shape = AppendShapeNode(mN, mPl, mP, mT, mL, mB, mR, mG40Mode, PreList);
  CreateContour(shape.mGeoList);
  // Whatever this returns, the outline stays in the node and the G word still follows.
  CreatePathNew(C0, PreList, shape.mPathList);
  AppendRestoreG(mN, mPl, mG40Mode, PreList);
}

int32_t TPocketBase::CreateContour(TCncObjectList& GeoList) {
  if (!mPocketPathCreator) {
    return -1;
  }
  TCncObjectList temp;
  mPocketPathCreator->GenerateShape(mN, mPl, mP, mL, mB, mR, &temp);
  // mdSafety has to be read here, ahead of CreatePathNew, which clears it; an unset value counts
  // as 0.
  AppendOutline(std::move(temp), mP, mPhi, mdSafety > cNotSet ? mdSafety : 0, mT, mN, mPl, GeoList);
  return 0;
}

bool TPocketBase::PathAllowed() {
  if (mdz < 0.00001) {
    Warn(123, platform::tr("Parameter dz has to be larger than 0"));
    return false;
  }
  // A negative allowance or a tool wider than the pocket would mirror the
  // pattern and cut outside.
  const std::string_view fault = ShapeSizeFault(mL, mB, mR, md, mds, false, true);
  if (!fault.empty()) {
    Warn(ERR_SHAPE_SIZE, platform::tr(fault));
    return false;
  }
  DefaultFeeds(mLog, mPl, mN, mFeed, mPlungFeed);
  // The step between rings is md - mOverlap. With md 10, an overlap of 9.97 leaves 0.03, which
  // warns and goes on, while an overlap of 10 leaves 0 and is refused.
  if (md - mOverlap <= 0.05) {
    Warn(126, platform::tr("Overlapping greater equal than tool diameter"));
    // Without a step there are no rings to count.
    if (md - mOverlap <= 0) {
      return false;
    }
  }
  return true;
}

int32_t TPocketBase::CreatePathNew(TCVector& /*C0*/, TCncObjectList& /*PreList*/,
                                   TCncObjectList& /*Pathlist*/) {
  // Run only for its warnings and default feeds; the base has no pattern of its own to cut.
  PathAllowed();
  return -1;
}

TRoundedRectPocket::TRoundedRectPocket(core::TMessageLogger* aLog) : TPocketBase(aLog) {
  mPocketPathCreator = std::make_unique<TRoundedRectPocketPathCreator>(50, 30, 10, 5, 1, 0);
  mPocketPathCreator->mDebug = aLog;
  mPocketPathCreator->mOffsett.Assign(0, 0, 0);
  mPocketPathCreator->mSetPhi(mPhi);
  mPocketPathCreator->mState = 0;
}

namespace {

// The list must not be empty, and its last object needs an end point.
TCVector EndOfLast(const TCncObjectList& list, double z, double a) {
  TCVector p = *list.back()->mP2;
  p.z() = z;
  p.a() = a;
  return p;
}

}  // namespace

int32_t TRoundedRectPocket::CreatePathNew(TCVector& C0, TCncObjectList& /*PreList*/,
                                          TCncObjectList& Pathlist) {
  const double H = Safety();
  // K holds for one pocket only.
  mdSafety = cNotSet;
  if (!mPocketPathCreator) {
    return -1;
  }
  TPocketPathCreator& creator = *mPocketPathCreator;
  if (!PathAllowed()) {
    return -1;
  }
  // Roughing leaves mds on each wall: 100 x 60 with radius 10 and mds 0.5 is cleared as 99 x 59
  // with radius 9.5.
  creator.mA = mL - 2 * mds;
  creator.mB = mB - 2 * mds;
  creator.mR = mR - mds;
  creator.md = md;
  creator.mu = mOverlap;
  creator.mState = 0;
  creator.mOffsett.Assign(mP.x(), mP.y(), 0);
  creator.mSetPhi(mPhi);
  const int32_t result = creator.CalcPocket();
  if (result == ERR_POCKET_RADIUS_ERROR) {
    Warn(ERR_POCKET_RADIUS_ERROR, platform::tr("Check radius for pocket."));
  } else if (result == cPocketTooLarge) {
    WithinObjectCap(mLog, mPl, std::numeric_limits<double>::infinity());
  }
  const TCncObjectList& io = creator.mPathListio;
  // A depth of 10 with mdz 3 gives three full levels and a rest of 1, cut after them.
  const int32_t passes = Abrunden(mT / mdz);
  const double rest = mT - passes * mdz;
  // Per level a plunge, two feed words, the pattern and a rapid; the
  // finishing adds its contour.
  if (result != 0 || creator.mPathListoi.empty() ||
      !WithinObjectCap(mLog, mPl, (passes + 1.0) * (static_cast<double>(io.size()) + 4) + 30)) {
    creator.Reset();
    return result;
  }

  TCVector Home = *io.front()->mP1;
  Home.a() = mP.a();
  TCVector PStart = Home;
  PStart.z() = mP.z() + H;
  TCVector PEnd = PStart;
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, C0, PStart));
  if (passes > 0) {
    PEnd.z() = mP.z() - mdz;
    for (int32_t i = 0; i < passes; ++i) {
      AppendFeed(mN, mPl, mPlungFeed, FeedHint(mPlungFeed), Pathlist);
      Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, PEnd));
      AppendFeed(mN, mPl, mFeed, FeedHint(mFeed), Pathlist);
      creator.mSetZ(PEnd.z());
      AppendAtDepth(io, PEnd.z(), PStart.a(), Pathlist);
      // The last full level stays at the pattern's end; the others return to Home at the depth
      // just cut, so the next plunge feeds only one mdz.
      if (i + 1 == passes) {
        PEnd = EndOfLast(io, PEnd.z(), PEnd.a());
        PStart = PEnd;
      } else {
        PStart = EndOfLast(io, PEnd.z(), PStart.a());
        PEnd.x() = Home.x();
        PEnd.y() = Home.y();
        Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, PEnd));
        PStart = PEnd;
        PEnd.z() -= mdz;
      }
    }
  }
  if (rest > 0) {
    // With no full level the tool is still above Home and needs no rapid.
    if (PEnd.x() != Home.x() || PEnd.y() != Home.y()) {
      PEnd.x() = Home.x();
      PEnd.y() = Home.y();
      Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, PEnd));
    }
    PStart.x() = Home.x();
    PStart.y() = Home.y();
    PStart.a() = Home.a();
    PEnd = Home;
    PEnd.z() = mP.z() - mT;
    AppendFeed(mN, mPl, mPlungFeed, platform::tr("Plung feed"), Pathlist);
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, PEnd));
    AppendFeed(mN, mPl, mFeed, platform::tr("100 % of feed"), Pathlist);
    AppendAtDepth(io, PEnd.z(), PStart.a(), Pathlist);
    PEnd = EndOfLast(io, PEnd.z(), PEnd.a());
    PStart = PEnd;
  }
  // io refers to the creator's own list, so the reset has to wait until the last level is copied.
  creator.Reset();

  if (mds > 0) {
    const bool along = mL >= mB;
    TCncObjectList contour;
    // The tool centre runs half a diameter inside the wall: 100 x 60 with radius 10 and md 8 gives
    // 92 x 52 with radius 6. The longer side is passed first, and the 90 degrees added below turn
    // it back when that is mB.
    creator.GenerateShape(mN, mPl, PStart, (along ? mL : mB) - md, (along ? mB : mL) - md,
                          mR - md / 2, &contour);
    TransformList(contour, mP, along ? mPhi : mPhi + 90);
    // Finishing is one round at the final depth, entered from where roughing stopped.
    TCVector entry = *contour.front()->mP1;
    entry.z() = PEnd.z();
    AppendFeed(mN, mPl, static_cast<int32_t>(platform::roundEven(mFeed * 0.2)),
               platform::tr("20 % feed for finish"), Pathlist);
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, entry));
    AppendFeed(mN, mPl, mFeed, platform::tr("Set feed for finish"), Pathlist);
    AppendAtDepth(contour, PEnd.z(), entry.a(), Pathlist);
    PStart = EndOfLast(contour, PEnd.z(), PStart.a());
  }
  PEnd = PStart;
  PEnd.z() = mP.z() + H;
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, PEnd));
  // Reached only when a path was made; a refused pocket leaves C0 as it was.
  C0 = PEnd;
  return result;
}

}  // namespace nelvo::interp
