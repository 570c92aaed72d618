#pragma once

#include <cstdint>
#include <memory>

#include "view/Canvas.h"
#include "view/View3DList.h"

namespace nelvo::view {

class TGBExGroup;
class TLayerList;
class TProjection3D;
class TVector;

// Which grid plane the view shows.
enum class TGridPlain : uint8_t {
  GridPlainXY = 0,
  GridPlainXZ = 1,
  GridPlainYZ = 2,
  GridPlainXYZ = 3,
  GridPlainOff = 4,
};

// The view's own display lists: the coordinate axes, the rulers and the
// grids, built from the machine space and drawn from the system layers.
// The groups are held by their lists; the pointers here are only handles,
// dropped whenever the lists are emptied.
class TViewSystemLists {
public:
  // A ruler or grid run holds at most this many steps, so a view space out
  // of all proportion in the settings file still builds quickly.
  static constexpr int kMaxRunSteps = 10000;

  TViewSystemLists(const TProjection3D* projection, const TLayerList* modelLayers);

  // Each (re)builds its list from nothing, layers taken by name from system.
  void CoordCreate(const TLayerList& system);
  void RulerCreate(const TVector& min, const TVector& max, const TLayerList& system);
  void GridCreate(const TVector& min, const TVector& max, const TLayerList& system);
  // Empties all three lists, freeing their elements.
  void Clear();

  // The visible bits of the three grid groups; missing groups are skipped
  // and a value out of range changes nothing.
  void ApplyGridPlane(TGridPlain plane);
  // Ticks and grid lines thin out as the drawing shrinks.
  void ApplyDensity(double zoom);

  TView3DList& CoordList() { return *mCoordList; }
  TView3DList& RulerList() { return *mRulerList; }
  TView3DList& GridList() { return *mGridList; }
  TGBExGroup* CoordXYZ() const { return mCoordXYZ; }
  TGBExGroup* RulerX() const { return mRulerX; }
  TGBExGroup* RulerY() const { return mRulerY; }
  TGBExGroup* RulerZ() const { return mRulerZ; }
  TGBExGroup* GridXY() const { return mGridXY; }
  TGBExGroup* GridXZ() const { return mGridXZ; }
  TGBExGroup* GridYZ() const { return mGridYZ; }

  // The number of steps of a run over span millimetres, 10 mm a step,
  // rounded halves to even and held within 0 .. kMaxRunSteps.
  static int RunSteps(double span);

private:
  std::unique_ptr<TGBExGroup> newGroup(TLayer* layer) const;

  const TProjection3D* mProjection;
  std::unique_ptr<TView3DList> mCoordList;
  std::unique_ptr<TView3DList> mRulerList;
  std::unique_ptr<TView3DList> mGridList;
  TGBExGroup* mCoordXYZ = nullptr;
  TGBExGroup* mRulerX = nullptr;
  TGBExGroup* mRulerY = nullptr;
  TGBExGroup* mRulerZ = nullptr;
  TGBExGroup* mGridXY = nullptr;
  TGBExGroup* mGridXZ = nullptr;
  TGBExGroup* mGridYZ = nullptr;
  TFont mFontCoord;
  TFont mFontRuler;
  TFont mFontGrid;
};

}  // namespace nelvo::view
