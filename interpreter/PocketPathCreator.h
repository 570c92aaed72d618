#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/MessageLogger.h"
#include "view/GraphBase.h"
#include "view/Vector.h"

namespace nelvo::view {
class TLayer;
}

namespace nelvo::interp {

inline constexpr uint8_t stratOutIn = 0;
inline constexpr uint8_t stratInOut = 1;
inline constexpr int32_t ERR_POCKET_RADIUS_ERROR = 800;
// CalcPocket refuses a step d - u of 0 or less, which gives no ring count,
// and a pattern beyond the node cap; neither builds anything.
inline constexpr int32_t cPocketNoStep = -2;
inline constexpr int32_t cPocketTooLarge = -3;

using TGraphList = std::vector<std::unique_ptr<view::TGraphBase>>;

// The clearing pattern of one depth level of a pocket, run from the wall
// inwards and from the centre outwards, as program objects at z 0, rotated
// by Phi and moved by the offset.
class TPocketPathCreator {
public:
  TPocketPathCreator(double aA, double aB, double aR, double ad, double au, uint8_t aState);
  virtual ~TPocketPathCreator() = default;
  TPocketPathCreator(const TPocketPathCreator&) = delete;
  TPocketPathCreator& operator=(const TPocketPathCreator&) = delete;

  virtual int32_t CalcPocket() { return -1; }
  virtual int32_t GenerateShape(int32_t /*aN*/, int32_t /*aPl*/, const core::TCVector& /*PStart*/,
                                double /*aL*/, double /*aB*/, double /*aR*/,
                                core::TCncObjectList* /*Contour*/) {
    return -1;
  }

  static void ClearList(core::TCncObjectList* List);
  static void ClearList(TGraphList* List);
  void Reset();
  void mSetPhi(double Value) { mPhi = Value; }
  void mSetZ(double Value);
  // Copies of the in-out pattern (any strategy but stratOutIn) or the out-in.
  void GetPath(core::TCncObjectList& AList, uint8_t aStrategy) const;
  view::TVector TransXY(const view::TVector& P) const;

  static void AddG01(double x1, double y1, double x2, double y2, TGraphList& List,
                     view::TLayer* Layer, const view::TVector& OffSett);
  static void AddG02(double x1, double y1, double x2, double y2, double Mx, double My,
                     TGraphList& List, view::TLayer* Layer, const view::TVector& OffSett);
  static void AddG03(double x1, double y1, double x2, double y2, double Mx, double My,
                     TGraphList& List, view::TLayer* Layer, const view::TVector& OffSett);
  static void AddCircle(double Mx, double My, double z, double R, TGraphList& List,
                        view::TLayer* Layer, const view::TVector& OffSett);

  core::TCncObjectList& PathListOutIn() { return mPathListoi; }
  core::TCncObjectList& PathListInOut() { return mPathListio; }
  TGraphList& ContourList() { return mContourList; }

  double mA;
  double mB;
  double mR;
  double md;
  double mu;
  uint8_t mState;
  core::TCncObjectList mPathListoi;
  core::TCncObjectList mPathListio;
  TGraphList mContourList;
  view::TVector mPStart;
  view::TVector mPEnd;
  core::TMessageLogger* mDebug = nullptr;
  view::TLayer* mPl = nullptr;
  view::TLayer* mCL = nullptr;
  view::TLayer* mMl = nullptr;
  view::TVector mOffsett;
  double mPhi = 0;
  int32_t mN = 0;
  double mz = 0;
};

// Concentric rounded rectangles from the wall inwards at the tool centre,
// then shrinking rectangles and a centre line; the long side is laid along X
// and turned back.
class TRoundedRectPocketPathCreator : public TPocketPathCreator {
public:
  using TPocketPathCreator::TPocketPathCreator;

  // 0, or ERR_POCKET_RADIUS_ERROR when the tool cannot follow the corner
  // (R - d/2 <= 0) or the pattern would be empty; cPocketNoStep,
  // cPocketTooLarge.
  int32_t CalcPocket() override;
  int32_t GenerateShape(int32_t aN, int32_t aPl, const core::TCVector& PStart, double aL, double aB,
                        double aR, core::TCncObjectList* Contour) override;
};

}  // namespace nelvo::interp
