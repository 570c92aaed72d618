/*
 * Turns a run of tool motions into graphic elements and can log each of them. TCamListContainer
 * keeps the current position in mLastVec: a motion builds an element from there to its target,
 * then makes the target the new position, so successive calls form one connected path. ElType
 * chooses the kind of element, and the layers set beforehand are given to it as it is built. Feed
 * elements join the same list in call order, until Copy hands the whole list to a view list.
 */
#include "modeller/cam/CamBase.h"

#include <utility>

#include "platform/FloatText.h"
#include "view/GBMoves.h"
#include "view/GBProgramWords.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

using view::TVector;

TCamBase::TCamBase(view::TView3DList* PathL, TCamLog* ErrorL)
    : mErrorList(ErrorL), PathList(PathL) {}

void TCamBase::SetLayer(view::TLayer* Layer_G00, view::TLayer* Layer_G01a,
                        view::TLayer* Layer_G01s) {
  mLayer_G00 = Layer_G00;
  mLayer_G01a = Layer_G01a;
  mLayer_G01s = Layer_G01s;
}

TCamListContainer::TCamListContainer(const TVector* iVec, TCamLog* MeDebug)
    : mLastVec(iVec), me(MeDebug) {}

TCamListContainer::~TCamListContainer() = default;

void TCamListContainer::SetLayer(view::TLayer* Layer_G00, view::TLayer* Layer_G01) {
  mLayer_G00 = Layer_G00;
  mLayer_G01 = Layer_G01;
}

// " P1.x: <old> ... P2.x: <new> ..." over the axes that change.
std::string TCamListContainer::motionText(const TVector& target, bool zOnly) const {
  const float from[] = {mLastVec.x(), mLastVec.y(), mLastVec.z()};
  const float to[] = {target.x(), target.y(), target.z()};
  const char* axes[] = {"x", "y", "z"};
  std::string text;
  // Two passes put the old values ahead of the new ones. From (0, 0, 5) to (10, 0, 5) only x is
  // listed, with 0 under P1 and 10 under P2; zOnly starts at axis 2 and skips x and y.
  for (const bool start : {true, false}) {
    for (int axis = zOnly ? 2 : 0; axis < 3; ++axis) {
      if (from[axis] != to[axis]) {
        text += std::string(start ? " P1." : " P2.") + axes[axis] + ": " +
                DebugNumber(start ? from[axis] : to[axis]);
      }
    }
  }
  return text;
}

// Starts at mLastVec, so callers must move that only afterwards.
void TCamListContainer::appendStraight(const TVector& target, int ElType) {
  if (ElType == 0) {
    mList.push_back(std::make_unique<view::TGBExG00>(mLastVec, target, nullptr, mLayer_G00));
  } else {
    mList.push_back(std::make_unique<view::TGBExG01>(mLastVec, target, nullptr, mLayer_G01));
  }
}

std::string TCamListContainer::lineKind(int ElType) {
  return ElType == 0 ? "G00 line " : "G01 line";
}

// Makes a TGBLine for either ElType, with only the layer telling them apart, while the overload
// taking a vector makes TGBExG00 or TGBExG01.
void TCamListContainer::LineTo(double x, double y, double z, int /*Id*/, int ElType) {
  mList.push_back(std::make_unique<view::TGBLine>(mLastVec.x(), mLastVec.y(), mLastVec.z(), x, y, z,
                                                  nullptr, ElType == 0 ? mLayer_G00 : mLayer_G01));
  const TVector target(x, y, z);
  if (mDoDebug)
    Debug(lineKind(ElType) + motionText(target, false));
  mLastVec.Copy(target);
}

void TCamListContainer::LineTo(const TVector* vec, int /*Id*/, int ElType) {
  TVector target;
  target.Assign(vec);
  appendStraight(target, ElType);
  // The text must be built before mLastVec moves; afterwards both ends would be equal and no axis
  // would be listed.
  if (mDoDebug)
    Debug(lineKind(ElType) + motionText(target, false));
  mLastVec.Copy(target);
}

void TCamListContainer::LineToZ(double z, int /*Id*/, int ElType) {
  const TVector target(mLastVec.x(), mLastVec.y(), z);
  appendStraight(target, ElType);
  if (mDoDebug)
    Debug(lineKind(ElType) + motionText(target, true));
  // x and y were taken from mLastVec itself, so z alone needs updating.
  mLastVec.SetZ(z);
}

// Arcs share the G01 layer, and the path goes on from the end point P2, not from the centre.
void TCamListContainer::CircleTo(const TVector* Mx, const TVector* P2, int /*Id*/, int ElType) {
  TVector centre, target;
  centre.Assign(Mx);
  target.Assign(P2);
  const double x1 = mLastVec.x(), y1 = mLastVec.y(), z1 = mLastVec.z();
  if (ElType == 3) {
    mList.push_back(std::make_unique<view::TGBExG03>(x1, y1, z1, target.x(), target.y(), target.z(),
                                                     centre.x(), centre.y(), centre.z(), nullptr,
                                                     mLayer_G01));
  } else {
    mList.push_back(std::make_unique<view::TGBExG02>(x1, y1, z1, target.x(), target.y(), target.z(),
                                                     centre.x(), centre.y(), centre.z(), nullptr,
                                                     mLayer_G01));
  }
  if (mDoDebug) {
    Debug(std::string(ElType == 2 ? "G02 Circle " : "G03 Circle ") + motionText(target, false) +
          " Mx: " + DebugNumber(centre.x()) + " My: " + DebugNumber(centre.y()));
  }
  mLastVec.Copy(target);
}

// Takes its place in mList at the time of the call, so it must come before the motions it is meant
// for.
void TCamListContainer::SetzFeed() {
  mList.push_back(std::make_unique<view::TGBExCncF>(mzFeed));
}

void TCamListContainer::SetxyFeed() {
  mList.push_back(std::make_unique<view::TGBExCncF>(mxyFeed));
}

// Moves the elements rather than duplicating them: cpyList receives them in order and this list
// ends up empty. mLastVec is kept, so a later motion continues from the last target.
void TCamListContainer::Copy(view::TView3DList& cpyList) {
  for (std::unique_ptr<view::TGraphBase>& element : mList)
    cpyList.Add(std::move(element));
  mList.clear();
}

void TCamListContainer::Debug(const std::string& s) const {
  if (me)
    me->push_back(s);
}

// Compares exactly, without a tolerance; a motion in z alone gives false.
bool xyHasChanged(const view::TGraphBase& Element) {
  return Element.P1().x() != Element.P2().x() || Element.P1().y() != Element.P2().y();
}

// The fixed '.' keeps the log's decimal separator the same everywhere.
std::string DebugNumber(double value) {
  return platform::FloatToStr(value, '.');
}

std::string MS(const TVector& P1, const TVector& P2) {
  return "  P1.x: " + DebugNumber(P1.x()) + " P1.y: " + DebugNumber(P1.y()) +
         "  P2.x: " + DebugNumber(P2.x()) + " P2.y: " + DebugNumber(P2.y());
}

std::string sc(const TVector& P1) {
  return "  P1.x: " + DebugNumber(P1.x()) + " P1.y: " + DebugNumber(P1.y());
}

}  // namespace nelvo::modeller
