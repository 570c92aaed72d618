/*
 * Builds the axes, rulers and grids of a view as groups of line elements, and later changes which
 * of them show. A builder empties its list, fills a new group, keeps a raw handle to it and moves
 * the group into the list, which owns it from then on. ApplyGridPlane works on the handles and
 * ApplyDensity on the members behind them, so both act on what was built last and have to run
 * again after a rebuild. ApplyDensity picks members by their place in the group, which makes the
 * order of adding matter.
 */
#include "view/ViewSystemLists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/Rounding.h"
#include "view/GBExGroup.h"
#include "view/GBLine.h"
#include "view/GBMarkers.h"
#include "view/LayerList.h"
#include "view/Projection3D.h"

namespace nelvo::view {

namespace {

// Labels draw at the elements' own size; these only carry name and style.
// Heights 30 and 20 pixels at 96 dots per inch.
constexpr int32_t kCoordFontPoints = 22;
constexpr int32_t kRulerFontPoints = 15;
constexpr double kAxisPixels = 100.0;
constexpr double kTickPixels = 2.0;
constexpr double kStepMm = 10.0;
constexpr double kTickMm = 5.0;

std::unique_ptr<TGBLine> line(const TVector& a, const TVector& b, const TProjection3D* projection,
                              TLayer* layer) {
  return std::make_unique<TGBLine>(a, b, projection, layer);
}

// axis is 0, 1 or 2 for x, y and z and indexes the array unchecked; along(1, 30) is the point (0,
// 30, 0).
TVector along(int axis, double d) {
  std::array<double, 3> c{0, 0, 0};
  c[static_cast<size_t>(axis)] = d;
  return TVector(c[0], c[1], c[2]);
}

// The point with coordinate a on axis ia, b on axis ib and 0 on the third.
TVector inPlane(int ia, double a, int ib, double b) {
  std::array<double, 3> c{0, 0, 0};
  c[static_cast<size_t>(ia)] = a;
  c[static_cast<size_t>(ib)] = b;
  return TVector(c[0], c[1], c[2]);
}

// The tick's foot: x ticks hang in -z, y and z ticks in -x.
TVector tickFoot(int axis, double d) {
  TVector foot = along(axis, d);
  // An x tick at 30 ends at (30, 0, -5), a y tick at 30 at (-5, 30, 0).
  if (axis == 0)
    foot.SetZ(-kTickMm);
  else
    foot.SetX(-kTickMm);
  return foot;
}

// Elements take coordinates within MINCOORD .. MAXCOORD only; a machine
// space beyond them is built up to them.
double component(const TVector& v, int axis) {
  const double c = axis == 0 ? v.x() : axis == 1 ? v.y() : v.z();
  return std::clamp(c, MINCOORD, MAXCOORD);
}

void setBits(TGraphBase& element, uint16_t bits, bool on) {
  element.SetState(bits, on);
}

}  // namespace

// The projection is kept as a plain pointer and handed to the elements built later, so it has to
// stay valid for as long as the builders may be called.
TViewSystemLists::TViewSystemLists(const TProjection3D* projection, const TLayerList* modelLayers)
    : mProjection(projection),
      mCoordList(std::make_unique<TView3DList>(projection, modelLayers)),
      mRulerList(std::make_unique<TView3DList>(projection, modelLayers)),
      mGridList(std::make_unique<TView3DList>(projection, modelLayers)) {
  mCoordList->SetName("Coords");
  mRulerList->SetName("Ruler");
  mGridList->SetName("Grid");
  mFontCoord.Size = kCoordFontPoints;
  mFontCoord.Bold = true;
  mFontRuler.Size = kRulerFontPoints;
  mFontGrid.Size = kRulerFontPoints;
}

int TViewSystemLists::RunSteps(double span) {
  // A span of 25 mm gives 2.5 and so 2 steps, one of 35 mm gives 3.5 and so 4.
  const double steps = platform::roundEven(span / kStepMm);
  // Written as a negation so that a NaN, for which no comparison holds, ends as 0 steps just like
  // a negative span.
  if (!(steps > 0))
    return 0;
  // The limit is tested on the double, before the cast, because converting a value beyond int's
  // range is undefined.
  return steps >= kMaxRunSteps ? kMaxRunSteps : static_cast<int>(steps);
}

std::unique_ptr<TGBExGroup> TViewSystemLists::newGroup(TLayer* layer) const {
  return std::make_unique<TGBExGroup>(0, 0, 0, 0, 0, 0, mProjection, layer);
}

void TViewSystemLists::CoordCreate(const TLayerList& system) {
  mCoordList->Clear();
  mCoordList->SetChanged(true);
  TLayer* const x = system.Get("CoordX");
  auto group = newGroup(x);
  const std::array<TLayer*, 3> layers = {x, system.Get("CoordY"), system.Get("CoordZ")};
  const std::array<const char*, 3> labels = {" X", " Y", " Z"};
  for (int axis = 0; axis < 3; ++axis) {
    auto arrow = line(TVector(), along(axis, kAxisPixels), mProjection, layers[axis]);
    arrow->SetLength(kAxisPixels);
    arrow->SetFont(&mFontCoord);
    arrow->SetTextP2(labels[axis]);
    arrow->SetState(sfArrow | sfConst | sfTextP2, true);
    group->Add(std::move(arrow));
  }
  group->Add(std::make_unique<TGBExCenter>(0, 0, 0, mProjection, x, x, x));
  // The handle has to be read before the move, which leaves group null.
  mCoordXYZ = group.get();
  mCoordList->Add(std::move(group));
}

void TViewSystemLists::RulerCreate(const TVector& min, const TVector& max,
                                   const TLayerList& system) {
  mRulerList->Clear();
  // Clear has just freed the groups these handles named.
  mRulerX = mRulerY = mRulerZ = nullptr;
  mRulerList->SetChanged(true);
  const std::array<const char*, 3> names = {"RulerX", "RulerY", "RulerZ"};
  const std::array<TGBExGroup**, 3> handles = {&mRulerX, &mRulerY, &mRulerZ};
  for (int axis = 0; axis < 3; ++axis) {
    TLayer* const layer = system.Get(names[axis]);
    auto group = newGroup(layer);
    auto tick = [&](double d) {
      auto t = line(along(axis, d), tickFoot(axis, d), mProjection, layer);
      t->SetLength(kTickPixels);
      // d is a multiple of 10, so the text is exact; going through an integer also turns the -0.0
      // that the downward run yields at i = 0 into a plain "0".
      t->SetTextP2(std::to_string(static_cast<long long>(platform::roundEven(d))));
      t->SetFont(&mFontRuler);
      t->SetState(sfConst | sfTextP2, true);
      group->Add(std::move(t));
    };
    const double lo = component(min, axis);
    // The downward run starts at 0 and goes towards Min: Min = -40 gives ticks at 0, -10, -20, -30
    // and -40.
    if (lo <= 0) {
      const int n = RunSteps(-lo);
      // The test n > 0 keeps a run without steps from leaving a lone tick at 0; otherwise there
      // are n + 1 ticks.
      for (int i = 0; n > 0 && i <= n; ++i)
        tick(-kStepMm * i);
    }
    const int n = RunSteps(component(max, axis));
    for (int i = 0; n > 0 && i <= n; ++i)
      tick(kStepMm * i);
    *handles[static_cast<size_t>(axis)] = group.get();
    mRulerList->Add(std::move(group));
  }
}

void TViewSystemLists::GridCreate(const TVector& min, const TVector& max,
                                  const TLayerList& system) {
  mGridList->Clear();
  mGridXY = mGridXZ = mGridYZ = nullptr;
  mGridList->SetChanged(true);
  // Lines take their layer by weight, not by plane: in all three groups every fifth line uses
  // GridXY's layer and the rest GridXZ's. Only the group itself gets the layer of its own name.
  TLayer* const major = system.Get("GridXY");
  TLayer* const minor = system.Get("GridXZ");
  // The lower bound of 1 gives even a flat or inverted machine space one step, hence two lines, in
  // each direction.
  std::array<int, 3> steps{};
  for (int axis = 0; axis < 3; ++axis)
    steps[static_cast<size_t>(axis)] =
        std::max(1, RunSteps(component(max, axis) - component(min, axis)));
  // One run: lines across the plane (a, b) at a = Min.a + 10 i, from Min.b
  // to Max.b; the third coordinate 0.
  auto run = [&](TGBExGroup& group, int a, int b) {
    const int n = steps[static_cast<size_t>(a)];
    for (int i = 0; i <= n; ++i) {
      // Lines are counted from Min, not from 0. Min -20 and Max 25 give 4.5 and so 4 steps, with
      // lines at -20, -10, 0, 10 and 20; on a longer axis the next major line after -20 is at 30.
      const double at = component(min, a) + kStepMm * i;
      group.Add(line(inPlane(a, at, b, component(min, b)), inPlane(a, at, b, component(max, b)),
                     mProjection, i % 5 == 0 ? major : minor));
    }
  };
  const std::array<const char*, 3> names = {"GridXY", "GridXZ", "GridYZ"};
  const std::array<std::array<int, 2>, 3> planes = {{{0, 1}, {0, 2}, {1, 2}}};
  const std::array<TGBExGroup**, 3> handles = {&mGridXY, &mGridXZ, &mGridYZ};
  for (size_t g = 0; g < 3; ++g) {
    auto group = newGroup(system.Get(names[g]));
    // The plane is crossed once in each direction: a space of 100 by 50 mm gives GridXY 11 lines
    // at fixed x, then 6 at fixed y.
    run(*group, planes[g][0], planes[g][1]);
    run(*group, planes[g][1], planes[g][0]);
    *handles[g] = group.get();
    mGridList->Add(std::move(group));
  }
}

void TViewSystemLists::Clear() {
  mCoordList->Clear();
  mRulerList->Clear();
  mGridList->Clear();
  // The handles point into the lists, so they must become null together with the elements; the
  // Apply functions test for null before they touch a group.
  mCoordXYZ = mRulerX = mRulerY = mRulerZ = nullptr;
  mGridXY = mGridXZ = mGridYZ = nullptr;
}

void TViewSystemLists::ApplyGridPlane(TGridPlain plane) {
  const auto p = static_cast<uint8_t>(plane);
  if (p > static_cast<uint8_t>(TGridPlain::GridPlainOff))
    return;
  const bool all = plane == TGridPlain::GridPlainXYZ;
  auto show = [](TGBExGroup* group, bool on) {
    if (group)
      group->SetState(sfVisible, on);
  };
  // GridPlainOff matches none of these tests and so hides all three grids.
  show(mGridXY, all || plane == TGridPlain::GridPlainXY);
  show(mGridXZ, all || plane == TGridPlain::GridPlainXZ);
  show(mGridYZ, all || plane == TGridPlain::GridPlainYZ);
}

void TViewSystemLists::ApplyDensity(double zoom) {
  // Bands by zoom; exactly 0.5 and 2.0, which the fit's rounding to
  // hundredths gives, take the middle band.
  auto thin = [zoom](TGBExGroup* group) {
    if (!group)
      return;
    // k is the member's place in the group and runs on across both runs of a ruler or grid.
    size_t k = 0;
    for (const auto& member : group->GroupList()) {
      TGraphBase& e = *member;
      if (zoom > 2.0) {
        setBits(e, sfVisible | sfTextP2, true);
      } else if (zoom >= 0.5) {
        // Everything shows in this band; just the labels thin out, to places 0, 10, 20 and so on.
        if (k % 10 == 0) {
          setBits(e, sfVisible | sfTextP2, true);
        } else {
          setBits(e, sfTextP2, false);
          setBits(e, sfVisible, true);
        }
      } else if (zoom > 0.3) {
        if (k % 10 == 0)
          setBits(e, sfVisible | sfTextP2, true);
        else
          setBits(e, sfTextP2, false);
      } else {
        // With Min 0 and Max 1000 a ruler holds 101 ticks, of which places 0, 50 and 100 stay: 0,
        // 500 and 1000 mm.
        setBits(e, sfVisible | sfTextP2, k % 50 == 0);
      }
      ++k;
    }
  };
  for (TGBExGroup* group : {mRulerX, mRulerY, mRulerZ, mGridXY, mGridXZ, mGridYZ})
    thin(group);
}

}  // namespace nelvo::view
