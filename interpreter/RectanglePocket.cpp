// The tool path of the G86 rectangle pocket; the D-sub cut-out runs the same
// path with its own contour.
#include <cmath>
#include <memory>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/ShapeGenerator.h"
#include "platform/Format.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;

// The contour is built once around the origin, placed, and then copied to each level. C0 comes in
// as the tool position and leaves as the retract point. The refusals return before anything is
// appended, so Pathlist and C0 then stay as they were; the result is -1 in either case.
int32_t TMRectangle::CreatePath(TCVector& C0, TCncObjectList& /*PreList*/,
                                TCncObjectList& Pathlist) {
  if (!PathAllowed()) {
    return -1;
  }
  // Per level a plunge, two feed words and the contour; the relief and the
  // finishing add a handful.
  if (!WithinCap((std::floor(mT / mdz) + 1) * 11 + 30)) {
    return -1;
  }
  const int32_t passes = Abrunden(mT / mdz);
  TCncObjectList rough;
  // Path of the tool centre, inset by half the diameter and the allowance: mL 100, md 10 and mds
  // 0.5 give a length of 89. An mR of 3 then gives a radius of -2.5, for which GenerateShape draws
  // square corners.
  GenerateShape(mN, mPl, mL - md - 2 * mds, mB - md - 2 * mds, mR - md / 2 - mds, 0, &rough);
  TransformList(rough, mP, mPhi);
  if (rough.empty()) {
    return -1;
  }
  if (!(mk > cNotSet)) {
    mk = 0.5;
  }
  const bool relief = WarnIfNoRelief();
  DefaultFeeds();
  TCVector PStart = *rough.front()->mP1;
  PStart.z() = mP.z() + mk;
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, C0, PStart));
  // With mT 10 and mdz 3, three full levels leave a rest of 1. If mT is smaller than mdz, there is
  // no full level and the rest level cuts the whole depth.
  const double rest = mT - passes * mdz;
  TCVector PEnd = PStart;
  PEnd.z() = mP.z();
  // The contour is closed, so a level ends above its own start and the next plunge needs no
  // positioning move.
  for (int32_t i = 0; i < passes; ++i) {
    AppendFeed(mN, mPl, mPlungFeed, FeedHint(mPlungFeed), Pathlist);
    PEnd.z() -= mdz;
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, PEnd));
    AppendFeed(mN, mPl, mFeed, FeedHint(mFeed), Pathlist);
    AppendAtDepth(rough, PEnd.z(), PEnd.a(), Pathlist);
    PStart = PEnd;
  }
  PEnd.z() = mP.z() - mT;
  if (rest > 0) {
    AppendFeed(mN, mPl, mPlungFeed, platform::tr("Plung feed"), Pathlist);
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, PEnd));
    AppendFeed(mN, mPl, mFeed, platform::tr("100 % of feed"), Pathlist);
    AppendAtDepth(rough, PEnd.z(), PEnd.a(), Pathlist);
    PStart = PEnd;
  }
  rough.clear();
  if (relief) {
    AppendFeed(mN, mPl, mPlungFeed, FeedHint(mPlungFeed), Pathlist);
    TCncObjectList moves;
    CreateEdgeCutPath(mN, mPl, mL, mB, mR, md, mds, &PStart, PEnd, moves);
    TransformList(moves, mP, mPhi);
    // TransformList gives the moves the z of mP, so the depth has to be set after it.
    Setz(PStart.z(), moves);
    Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, *moves.front()->mP1));
    // Copied here because the loop below moves the elements out and leaves null pointers behind.
    const TCVector first = *moves.front()->mP1;
    PEnd = *moves.back()->mP2;
    for (auto& el : moves) {
      Pathlist.push_back(std::move(el));
    }
    PStart = PEnd;
    if (mds > 0) {
      PStart = first;
      Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PEnd, PStart));
      PEnd = PStart;
    }
  }
  if (mds > 0) {
    TCncObjectList finish;
    GenerateShape(mN, mPl, mL - md, mB - md, mR - md / 2, 0, &finish);
    TransformList(finish, mP, mPhi);
    // A feed of 500 drops to 100 for the step outwards through the allowance and is set back
    // before the contour.
    AppendFeed(mN, mPl, static_cast<int32_t>(platform::roundEven(mFeed * 0.2)),
               platform::tr("20 % feed for finish"), Pathlist);
    PEnd.x() = finish.front()->mP1->x();
    PEnd.y() = finish.front()->mP1->y();
    Pathlist.push_back(std::make_unique<core::TCncExG01>(mN, mPl, PStart, PEnd));
    AppendFeed(mN, mPl, mFeed, platform::tr("Set feed for finish"), Pathlist);
    AppendAtDepth(finish, PStart.z(), PStart.a(), Pathlist);
  }
  PStart = PEnd;
  PEnd.z() = mP.z() + mk;
  Pathlist.push_back(std::make_unique<core::TCncExG00>(mN, mPl, PStart, PEnd));
  C0 = PEnd;
  mk = cNotSet;
  return -1;
}

}  // namespace nelvo::interp
