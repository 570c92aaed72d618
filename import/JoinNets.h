#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/Vector.h"

// Joining of unordered straight segments into contours: segment ends within
// a tolerance of each other share one node, contours are walks from node to
// node over segments not yet taken, and each contour is then oriented head
// to tail. Nodes and contours refer to the segments but never own them; the
// segments belong to their creator and must outlive the node list.
namespace nelvo::import {

inline constexpr double stdEpsilon = 0.3;
inline constexpr uint16_t sfLineVisited = 1;

class TNode;

// One straight segment.
class TEdge {
public:
  TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName);
  TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName,
        uint8_t aMode);
  TEdge(const view::TVector& aP1, const view::TVector& aP2, const void* aClassInfo);
  // The layer form: mode 1, the given layer.
  static std::unique_ptr<TEdge> WithLayer(double x1, double y1, double z1, double x2, double y2,
                                          double z2, int32_t aName, int32_t aLayer);

  view::TVector& P1() { return mP1; }
  view::TVector& P2() { return mP2; }
  const view::TVector& P1() const { return mP1; }
  const view::TVector& P2() const { return mP2; }
  TNode* Node1() const { return mNode1; }
  TNode* Node2() const { return mNode2; }
  void SetNode1(TNode* node) { mNode1 = node; }
  void SetNode2(TNode* node) { mNode2 = node; }
  int32_t Name() const { return mName; }
  uint16_t Flags() const { return mFlags; }
  void SetFlags(uint16_t flags) { mFlags = flags; }
  // 1 feed move (G01), 0 rapid move (G00).
  uint8_t Mode() const { return mMode; }
  void SetMode(uint8_t mode) { mMode = mode; }
  int32_t Layer() const { return mLayer; }
  const void* ClassInfo() const { return mClassInfo; }

  // Exchanges the two points and the two node references.
  void Swap();

private:
  view::TVector mP1;
  view::TVector mP2;
  TNode* mNode1 = nullptr;
  TNode* mNode2 = nullptr;
  int32_t mName = 0;
  uint16_t mFlags = 0;
  uint8_t mMode = 1;
  int32_t mLayer = 0;
  const void* mClassInfo = nullptr;
};

// A contour: its segments in walking order.
using TEdgeGeometry = std::vector<TEdge*>;

// One merged segment end. Its point is a copy of the first end that made
// it and never moves.
class TNode {
public:
  TNode(int32_t aNodeNumber, const view::TVector& aP, double aEpsilon = stdEpsilon);

  int32_t NodeNumber() const { return mNodeNumber; }
  const view::TVector& P() const { return mP; }
  double Epsilon() const { return mEpsilon; }
  const std::vector<TEdge*>& Lines() const { return mLineList; }

  int add(TEdge* edge);
  // 0 when the point lies within the tolerance box, 1 otherwise.
  int contains(const view::TVector& p) const;
  void SetFlag(uint16_t aFlag, bool Enable);
  // The first segment, in attach order, not yet taken by a contour.
  TEdge* GetNextNotVisited() const;
  // "Information about node " + number and one line of its segments;
  // returns their number, -1 when it has none.
  int addInfo(std::vector<std::string>& list) const;

private:
  std::vector<TEdge*> mLineList;
  int32_t mNodeNumber = 0;
  view::TVector mP;
  double mEpsilon = stdEpsilon;
};

// The nodes of one joining run and the contours found over them.
class TNodeList {
public:
  TNodeList() = default;
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;

  double Epsilon() const { return mEpsilon; }
  const std::vector<std::unique_ptr<TNode>>& Nodes() const { return mList; }
  std::vector<std::unique_ptr<TEdgeGeometry>>& ContourList() { return mContourList; }

  // Attaches every segment, in list order.
  template <typename EdgeList>
  void AddGeometry(const EdgeList& edges) {
    for (const auto& edge : edges) {
      contains(&*edge);
    }
  }
  // Attaches one segment to the first node within the tolerance of each
  // end, making nodes for ends that find none. Result 0.
  int contains(TEdge* edge);
  // Rebuilds the contours; returns their number.
  int CreateMillingPath();
  // Turns segments so that each contour runs head to tail.
  void DoOrientation();
  void ClearList();
  int ClearGraphicsList();

  // Listings for diagnosis.
  void show(std::vector<std::string>& list) const;
  void ShowAll(std::vector<std::string>& list);
  void CreateGeometry(std::vector<std::string>& list);

private:
  TNode* findNode(const view::TVector& p) const;
  TNode* newNode(const view::TVector& p);
  // Walks one contour from the node over its first unvisited segment,
  // marking what it takes; no contour when nothing is left there.
  template <typename Visit>
  bool walk(TNode* start, Visit&& visit);
  void listWalks(std::vector<std::string>& list);

  std::vector<std::unique_ptr<TNode>> mList;
  std::vector<std::unique_ptr<TEdgeGeometry>> mContourList;
  double mEpsilon = stdEpsilon;
};

}  // namespace nelvo::import
