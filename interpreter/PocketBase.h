#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/MessageLogger.h"
#include "interpreter/PocketPathCreator.h"
#include "interpreter/ShapeGenerator.h"

namespace nelvo::interp {

// The frame of pockets whose clearing pattern comes from a path creator: one
// shape node with the finished path and an outline, G40 forced around it.
class TPocketBase {
public:
  explicit TPocketBase(core::TMessageLogger* aLog);
  virtual ~TPocketBase() = default;
  TPocketBase(const TPocketBase&) = delete;
  TPocketBase& operator=(const TPocketBase&) = delete;

  virtual void Process(int32_t aN, int32_t aPl, core::TCVector& C0, core::TCncObjectList& PreList);
  virtual int32_t CreateContour(core::TCncObjectList& GeoList);
  // The checks of every pocket; -1.
  virtual int32_t CreatePathNew(core::TCVector& C0, core::TCncObjectList& PreList,
                                core::TCncObjectList& Pathlist);
  // Takes Value only when a creator is set and Value is one.
  virtual void mSetPocketPathCreator(std::unique_ptr<TPocketPathCreator> Value);

  void mSetPlungFeed(int32_t aFeed) { mPlungFeed = aFeed > 0 ? aFeed : stdPlungFeed; }
  TPocketPathCreator* PocketPathCreator() const { return mPocketPathCreator.get(); }

  double mds = 0;
  double mdz = 0;
  double mdSafety = 1.0;
  double md = 0;
  int32_t mPl = 0;
  int32_t mN = 0;
  int32_t mFeed = 0;
  double mPlungFL = 0;
  double mR = 0;
  double mB = 0;
  double mPhi = 0;
  double mT = 0;
  int32_t meed = 0;
  core::TCVector mP;
  uint8_t mG40Mode = 40;
  core::TMessageLogger* mLog = nullptr;
  std::unique_ptr<TPocketPathCreator> mPocketPathCreator;
  double mOverlap = 0;
  double mL = 0;
  int32_t mPlungFeed = 0;

protected:
  void Warn(int32_t aNo, std::string_view aMsg) const;
  // The checks: false when no path may be made.
  bool PathAllowed();
  // The safety distance in use.
  double Safety() const { return mdSafety > cNotSet ? mdSafety : 1.0; }
};

// The G85 generator: per level it plunges at the centre and clears outwards,
// then an optional finishing pass along the wall.
class TRoundedRectPocket : public TPocketBase {
public:
  explicit TRoundedRectPocket(core::TMessageLogger* aLog);

  int32_t CreatePathNew(core::TCVector& C0, core::TCncObjectList& PreList,
                        core::TCncObjectList& Pathlist) override;
};

}  // namespace nelvo::interp
