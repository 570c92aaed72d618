/*
 * Builds one small example of a graphic element for each numeric id, with fixed coordinates so
 * that tests can expect exact values. A second function lists the ids, so a test can loop over
 * them and ask for each sample in turn. The switch and the list are separate and must be kept in
 * step.
 */
#include "tests/view/ElementSamples.h"

#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBExGroup.h"
#include "view/GBExSim.h"
#include "view/GBExTool.h"
#include "view/GBLine.h"
#include "view/GBMarkers.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/GBPoint.h"
#include "view/GBProgramWords.h"
#include "view/ScanLine.h"

namespace nelvo::view {

namespace {

// Adds three sides of a square of 10 to a line that starts at the origin; the side from (0, 10)
// back to the start stays open. Taking and returning the pointer by value passes ownership
// through, so the call fits into a return statement.
template <typename T>
std::unique_ptr<T> WithSegments(std::unique_ptr<T> p) {
  p->PLineTo(10, 0, 0);
  p->PLineTo(10, 10, 0);
  p->PLineTo(0, 10, 0);
  return p;
}

}  // namespace

std::unique_ptr<TGraphBase> Sample(int32_t id) {
  // The components of a and b are all different, so a swapped axis or a mixed-up end point shows
  // in a comparison.
  const TVector a(1, 2, 3), b(4, 5, 6), o;
  switch (id) {
    case 1:
      // The base class itself is a sample too, not just the classes derived from it.
      return std::make_unique<TGraphBase>(a, b, nullptr, nullptr);
    case 2:
      return std::make_unique<TGBPoint>(a, nullptr, nullptr);
    case 3:
      return std::make_unique<TGBLine>(a, b, nullptr, nullptr);
    case 4:
      return WithSegments(std::make_unique<TGBPLine>(o, nullptr, nullptr));
    case 5:
      return std::make_unique<TGBArc>(0, 0, 0, 10, 0, 90, nullptr, nullptr);
    case 6:
      return std::make_unique<TGBCircle>(1, 1, 1, 5, nullptr, nullptr);
    case 7:
      return WithSegments(std::make_unique<TGBPolyLine>(o, nullptr, nullptr));
    case 101: {
      auto g = std::make_unique<TGBExGroup>(a, b, nullptr, nullptr);
      // The group takes over its members, and the two have different types, so tests meet a mixed
      // group.
      g->Add(std::make_unique<TGBLine>(a, b, nullptr, nullptr));
      g->Add(std::make_unique<TGBCircle>(o, 2, nullptr, nullptr));
      return g;
    }
    case 102:
      return std::make_unique<TGBExG00>(a, b, nullptr, nullptr);
    case 103:
      return std::make_unique<TGBExG01>(a, b, nullptr, nullptr);
    case 104:
      // Both points lie 10 from o, and the way from (10, 0) to (0, -10) is a quarter turn
      // clockwise, the direction of G02.
      return std::make_unique<TGBExG02>(TVector(10, 0, 0), TVector(0, -10, 0), o, nullptr, nullptr);
    case 105:
      // The end point is mirrored to (0, 10), because G03 turns counter-clockwise; with the end
      // point of G02 the arc would be three quarters of a circle.
      return std::make_unique<TGBExG03>(TVector(10, 0, 0), TVector(0, 10, 0), o, nullptr, nullptr);
    case 106:
      // The samples built from a single number each use a different one, so a value that ends up
      // in the wrong element is noticed.
      return std::make_unique<TGBExCncG>(1);
    case 107:
      return std::make_unique<TGBExCncWait>(nullptr);
    case 108:
      return std::make_unique<TGBExCncM>(3);
    case 109:
      return std::make_unique<TGBExCncS>(4000);
    case 110:
      return std::make_unique<TGBExCncF>(1500);
    case 111:
      return std::make_unique<TGBExCncFAux>(6);
    case 112:
      return std::make_unique<TGBExCncT>(7);
    case 113:
      return std::make_unique<TGBExCncW0>(nullptr);
    case 114:
      return std::make_unique<TGBCncExG00Aux>(a, b, nullptr, nullptr);
    case 115:
      return std::make_unique<TGBCncExG01Aux>(a, b, nullptr, nullptr);
    case 116:
      return std::make_unique<TGBExTool>(o, TVector(10, 0, 0), 2, 5, TCorrection::correction_left,
                                         nullptr, nullptr);
    case 117:
      return std::make_unique<TGBExCylinder>(a, 3, 4, nullptr, nullptr);
    case 118:
      return std::make_unique<TGBExSim>(o, 3, 20, nullptr, nullptr, nullptr, nullptr, nullptr);
    case 119:
      return std::make_unique<TGBExCenter>(a, nullptr);
    case 120:
      return std::make_unique<TGBExMaschineZero>(a, nullptr);
    case 121:
      return std::make_unique<TGBExWorkPieceZero>(a, nullptr);
    case 122:
      return std::make_unique<TGBExReference>(a, nullptr);
    case 123:
      return std::make_unique<TGBExChangeToolPosition>(a, nullptr);
    case 124:
      return std::make_unique<TGBExCurrentSpindlePosition>(a, nullptr);
    case 125:
      return std::make_unique<TGBExPStart>(a, nullptr);
    case 126:
      return std::make_unique<TGBExPEnd>(a, nullptr);
    case 127:
      return std::make_unique<TScanLine>(a, b, nullptr, nullptr);
    default:
      // An id without a sample gives null, so a caller that goes beyond AllIds has to test the
      // result.
      return nullptr;
  }
}

std::vector<int32_t> AllIds() {
  std::vector<int32_t> ids = {1, 2, 3, 4, 5, 6, 7};
  // The upper bound must follow the last case of the switch: a new case 128 would stay out of
  // every loop over the ids until it is raised.
  for (int32_t id = 101; id <= 127; ++id)
    ids.push_back(id);
  return ids;
}

}  // namespace nelvo::view
