#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Orders up to 500 points into a short closed tour: farthest insertion
// builds it, 3-opt exchanges improve it, both on an integer distance matrix
// in hundredths of the coordinate unit. Distances stay below 2^31
// hundredths; costs and sums are 64-bit, so no spread of points within
// that range can overflow them or leave an insertion unchosen.
namespace nelvo::import {

inline constexpr int Maxpoints = 500;

class TTsmVector {
public:
  TTsmVector(double ax, double ay, double az) : mx(ax), my(ay), mz(az) {}
  double x() const { return mx; }
  double y() const { return my; }
  double z() const { return mz; }

private:
  double mx;
  double my;
  double mz;
};

// One point of the tour with the caller's item (held, not owned).
class TTsmRouteNode {
public:
  TTsmRouteNode(double x, double y, double z, void* aClsInfo)
      : mPStart(std::make_unique<TTsmVector>(x, y, z)), mClsInfo(aClsInfo) {}
  const TTsmVector* P() const { return mPStart.get(); }
  void* ClsInfo() const { return mClsInfo; }

private:
  std::unique_ptr<TTsmVector> mPStart;
  void* mClsInfo;
};

class TTsmAlgorithm {
public:
  static constexpr int MaxNodes() { return Maxpoints; }

  // False when 500 nodes are there already.
  bool AddNode(double x, double y, double z, void* aClsInfo);
  // The tour of all nodes. Points 2^31 hundredths or more apart raise
  // platform::Exception "invalid coordinates for path calculation ...";
  // the route then keeps the order of adding. Needs one node at least.
  const std::vector<std::unique_ptr<TTsmRouteNode>>& Calculate();
  // The 0-based node index at a route position; -1 before a calculation,
  // -3 above 500, -2 outside the nodes.
  int GetRouteIdx(int Index) const;
  // The item at a route position; nullptr where GetRouteIdx is negative.
  void* GetRoute(int Index) const;
  int RouteCount() const { return static_cast<int>(PathList.size()); }
  void Reset();

private:
  std::vector<std::unique_ptr<TTsmRouteNode>> PathList;
  // Route position i (0-based) holds the 1-based node number visited there.
  std::array<int, Maxpoints> myRoute{};
  bool ShortesPathCalculated = false;
};

}  // namespace nelvo::import
