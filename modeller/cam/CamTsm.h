#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <vector>

#include "import/TsmAlgorithm.h"
#include "view/Vector.h"

// Orders the CAM operations into a short closed tour between their start
// points. The tour itself is the converters' engine; what the modeller adds
// is that a node is the operation, held but never owned, and that its start
// point is read when the tour is calculated, not when it is added, so an
// operation whose start moved in between is measured where it is now.
namespace nelvo::modeller {

// The route of one calculation over a list of start points, kept apart
// from the node type so the template stays a thin list of pointers.
class TCamTsmRoute {
public:
  // The tour of the first 500 points, each widened exactly from single
  // precision. A missing point raises platform::Exception "mPStart not
  // initialized", points too far apart the engine's "invalid coordinates
  // for path calculation ..."; either way the route is marked calculated
  // and keeps the order of the points.
  void Calculate(const std::vector<const view::TVector*>& points);
  // The 0-based point index at a route position; -1 before a calculation,
  // -3 above 500, -2 outside the points of the last calculation.
  int GetRoute(int Index) const;
  void Reset();

private:
  // Route position i (0-based) holds the 0-based index visited there.
  std::array<int, import::Maxpoints> myRoute{};
  int mRouteCount = 0;  // the points of the last calculation
  bool ShortesPathCalculated = false;
};

// An operation that can be ordered: its start point, none when it has none.
template <class Node>
concept CamTsmNode = requires(Node& node) {
  { node.PStart() } -> std::convertible_to<const view::TVector*>;
};

template <CamTsmNode Node>
class TCamTsmAlgorithm {
public:
  // False when 500 operations are there already; the operation is then
  // not part of the route.
  bool AddNode(Node* El) {
    if (PathList.size() >= static_cast<size_t>(import::Maxpoints)) {
      return false;
    }
    PathList.push_back(El);
    return true;
  }

  // Forgets the operations without touching them: they belong to the
  // caller.
  void Reset() {
    PathList.clear();
    mRoute.Reset();
  }

  // The tour between the operations' current start points; an operation
  // (or no operation) without one raises "mPStart not initialized".
  const std::vector<Node*>& Calculate() {
    std::vector<const view::TVector*> points;
    points.reserve(PathList.size());
    for (Node* node : PathList) {
      points.push_back(node == nullptr ? nullptr
                                       : static_cast<const view::TVector*>(node->PStart()));
    }
    mRoute.Calculate(points);
    return PathList;
  }

  // The index in the order of adding at a route position, or -3, -2, -1.
  int GetRoute(int Index) const { return mRoute.GetRoute(Index); }

  // The operation at a route position; none where GetRoute is negative.
  Node* GetRouteNode(int Index) const {
    const int idx = GetRoute(Index);
    return idx < 0 ? nullptr : PathList[static_cast<size_t>(idx)];
  }

  int RouteCount() const { return static_cast<int>(PathList.size()); }

private:
  std::vector<Node*> PathList;  // in the order of adding, not owned
  TCamTsmRoute mRoute;
};

}  // namespace nelvo::modeller
