#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/Vector.h"

namespace nelvo::view {
class TGraphBase;
class TLayer;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::modeller {

// A contour or geometry handed to a processor: its elements, read only and
// owned by the operation.
using TElementPointers = std::vector<const view::TGraphBase*>;
// Debug and error lines of a processor, owned by whoever asks for them.
using TCamLog = std::vector<std::string>;

// The abstract CAM processor. An operation creates one per computation,
// hands it the path list, layers and feeds, lets it compute and frees it.
class TCamBase {
public:
  // Holds both lists without owning them.
  TCamBase(view::TView3DList* PathL, TCamLog* ErrorL);
  virtual ~TCamBase() = default;
  TCamBase(const TCamBase&) = delete;
  TCamBase& operator=(const TCamBase&) = delete;

  virtual void SetLayer(view::TLayer* Layer_G00, view::TLayer* Layer_G01a,
                        view::TLayer* Layer_G01s);
  virtual void Process() {}
  virtual void SetParams() {}
  virtual void Getcode(view::TView3DList* /*List*/) {}
  virtual view::TView3DList* GetShape() { return nullptr; }
  virtual void CreateShape(const TElementPointers* /*Geo*/, view::TView3DList* /*Shape*/,
                           double /*Depht*/) {}

  void SetmLayer_G00(view::TLayer* Layer) { mLayer_G00 = Layer; }
  view::TLayer* Layer_G00() const { return mLayer_G00; }
  TCamLog* ErrorList() const { return mErrorList; }

  TCamLog* mErrorList = nullptr;
  view::TView3DList* PathList = nullptr;
  view::TLayer* mLayer_G00 = nullptr;
  view::TLayer* mLayer_G01a = nullptr;  // finishing cuts
  view::TLayer* mLayer_G01s = nullptr;  // roughing cuts and the offset path
  int32_t mzFeed = 0;                   // mm/min along z
  int32_t mxyFeed = 0;                  // mm/min in the XY plane
};

// The path builder: keeps the tool position and appends one element per
// motion, P1 always the position before it. It owns what it built until
// Copy hands it over; what was never handed over dies with it.
class TCamListContainer {
public:
  // Starts at a copy of iVec, or at the origin without one.
  TCamListContainer(const view::TVector* iVec, TCamLog* MeDebug);
  ~TCamListContainer();
  TCamListContainer(const TCamListContainer&) = delete;
  TCamListContainer& operator=(const TCamListContainer&) = delete;

  void SetLayer(view::TLayer* Layer_G00, view::TLayer* Layer_G01);
  // A plain TGBLine, on the rapid layer for ElType 0.
  void LineTo(double x, double y, double z, int Id, int ElType);
  // A rapid (ElType 0) or cutting move; no vector raises "Vector nor
  // assigned".
  void LineTo(const view::TVector* vec, int Id, int ElType);
  void LineToZ(double z, int Id, int ElType);
  // Counter-clockwise for ElType 3, clockwise otherwise; equal ends make
  // the full circle.
  void CircleTo(const view::TVector* Mx, const view::TVector* P2, int Id, int ElType);
  void SetzFeed();
  void SetxyFeed();
  void SetFeed(int /*aFeed*/) {}
  // Moves the built elements to the end of cpyList; a second call has
  // nothing left to move.
  void Copy(view::TView3DList& cpyList);
  void Debug(const std::string& s) const;

  const view::TVector& LastVec() const { return mLastVec; }
  view::TVector& LastVec() { return mLastVec; }
  const std::vector<std::unique_ptr<view::TGraphBase>>& List() const { return mList; }
  bool DoDebug() const { return mDoDebug; }
  void SetDoDebug(bool value) { mDoDebug = value; }
  int32_t zFeed() const { return mzFeed; }
  void SetzFeedValue(int32_t value) { mzFeed = value; }
  int32_t xyFeed() const { return mxyFeed; }
  void SetxyFeedValue(int32_t value) { mxyFeed = value; }

private:
  std::string motionText(const view::TVector& target, bool zOnly) const;
  static std::string lineKind(int ElType);
  void appendStraight(const view::TVector& target, int ElType);

  std::vector<std::unique_ptr<view::TGraphBase>> mList;
  view::TVector mLastVec;
  TCamLog* me = nullptr;
  view::TLayer* mLayer_G00 = nullptr;
  view::TLayer* mLayer_G01 = nullptr;
  bool mDoDebug = false;
  int32_t mzFeed = 0;
  int32_t mxyFeed = 0;
};

// True when P1 and P2 differ in x or in y (exactly).
bool xyHasChanged(const view::TGraphBase& Element);
// "  P1.x: 1 P1.y: 2  P2.x: 3 P2.y: 4"
std::string MS(const view::TVector& P1, const view::TVector& P2);
// "  P1.x: 1 P1.y: 2"
std::string sc(const view::TVector& P1);
// The debug form of a number: shortest text, "." as separator.
std::string DebugNumber(double value);

}  // namespace nelvo::modeller
