/*
 * Joins loose segments into contours with TNodeList and checks the nodes, the walks and the
 * directions. AddGeometry merges nearby segment ends into shared nodes, CreateMillingPath walks
 * from node to node and collects contours, and DoOrientation then turns segments to follow the
 * walk. Contours hold plain pointers to the caller's edges, so the edge list has to outlive their
 * use, and orientation changes those edges in place.
 */
#include "import/JoinNets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nelvo::import {
namespace {

using Edges = std::vector<std::unique_ptr<TEdge>>;

// The last argument is the position in the list, which the listings show as L0, L1 and so on. The
// start always lies at Z 0.
void add(Edges& edges, double x1, double y1, double x2, double y2, double z2 = 0) {
  edges.push_back(std::make_unique<TEdge>(x1, y1, 0, x2, y2, z2, static_cast<int>(edges.size())));
}

// A square of side 10 at (x, y), drawn counter-clockwise from its corner;
// the last segment ends `gap` above the corner.
void square(Edges& edges, double x, double y, double gap = 0) {
  add(edges, x, y, x + 10, y);
  add(edges, x + 10, y, x + 10, y + 10);
  add(edges, x + 10, y + 10, x, y + 10);
  add(edges, x, y + 10, x, y + gap);
}

// Orientation works on the contours, so the path has to be created before it.
std::vector<size_t> contourSizes(const Edges& edges) {
  TNodeList nodes;
  nodes.AddGeometry(edges);
  nodes.CreateMillingPath();
  nodes.DoOrientation();
  std::vector<size_t> sizes;
  for (const auto& contour : nodes.ContourList()) {
    sizes.push_back(contour->size());
  }
  return sizes;
}

TEST(JoinNets, ASquareWithASmallGapClosesAndWithALargeOneStaysOpen) {
  Edges closed;
  square(closed, 0, 0, 0.2);
  TNodeList nodes;
  nodes.AddGeometry(closed);
  // The gap of 0.2 is within tolerance, so the last end falls on the first node and four corners
  // remain.
  EXPECT_EQ(nodes.Nodes().size(), 4u);
  EXPECT_EQ(nodes.CreateMillingPath(), 1);
  EXPECT_EQ(nodes.ContourList()[0]->size(), 4u);
  EXPECT_EQ(nodes.ContourList()[0]->back()->Node2(), nodes.Nodes()[0].get());

  Edges open;
  square(open, 0, 0, 0.4);
  TNodeList openNodes;
  openNodes.AddGeometry(open);
  // At 0.4 the last end becomes a fifth node, but the four segments still form one contour.
  EXPECT_EQ(openNodes.Nodes().size(), 5u);
  EXPECT_EQ(openNodes.CreateMillingPath(), 1);
  EXPECT_EQ(openNodes.ContourList()[0]->size(), 4u);
}

TEST(JoinNets, TwoSquaresSharingACornerGiveOneContourEach) {
  Edges edges;
  square(edges, 0, 0);
  // The corner at (10, 10) belongs to both squares and joins four segments. A walk that crossed
  // over there would give sizes other than 4 and 4.
  square(edges, 10, 10);
  EXPECT_EQ(contourSizes(edges), (std::vector<size_t>{4, 4}));
}

TEST(JoinNets, ASegmentLeftAtAPassedNodeStillGetsAContour) {
  // p = A->P, q = B->Q, S = A->B: the first pass leaves S behind at A.
  Edges edges;
  add(edges, 0, 0, 0, 10);
  add(edges, 10, 0, 10, 10);
  add(edges, 0, 0, 10, 0);
  TNodeList nodes;
  nodes.AddGeometry(edges);
  EXPECT_EQ(nodes.CreateMillingPath(), 3);
  std::vector<TEdge*> taken;
  for (const auto& contour : nodes.ContourList()) {
    taken.insert(taken.end(), contour->begin(), contour->end());
  }
  // Lists the segments over all contours in order: none is lost and none is taken twice.
  EXPECT_EQ(taken, (std::vector<TEdge*>{edges[0].get(), edges[1].get(), edges[2].get()}));
  // A second run rebuilds the same contours.
  EXPECT_EQ(nodes.CreateMillingPath(), 3);
}

TEST(JoinNets, OrientationTurnsFollowingSegmentsButNeverTheFirst) {
  Edges chain;
  add(chain, 0, 0, 10, 0);
  add(chain, 20, 0, 10, 0);  // drawn backwards
  TNodeList nodes;
  nodes.AddGeometry(chain);
  nodes.CreateMillingPath();
  nodes.DoOrientation();
  EXPECT_FLOAT_EQ(chain[1]->P1().x(), 10);
  EXPECT_FLOAT_EQ(chain[1]->P2().x(), 20);
  // The nodes have to change places along with the points; node 1 is the joint at (10, 0).
  EXPECT_EQ(chain[1]->Node1(), nodes.Nodes()[1].get());

  // T = B->(20,0) is walked from its end, then S = B->A: T keeps its
  // direction and S is turned to run from A.
  Edges entered;
  add(entered, 0, 0, 0, 10);    // p
  add(entered, 10, 0, 10, 10);  // q
  add(entered, 10, 0, 0, 0);    // S
  add(entered, 10, 0, 20, 0);   // T
  TNodeList other;
  other.AddGeometry(entered);
  ASSERT_EQ(other.CreateMillingPath(), 3);
  other.DoOrientation();
  // T comes first in this contour and so is left alone, although it runs against the walk. S
  // follows and is turned: its start moves from x = 10 to x = 0.
  ASSERT_EQ(*other.ContourList()[2], (TEdgeGeometry{entered[3].get(), entered[2].get()}));
  EXPECT_FLOAT_EQ(entered[3]->P1().x(), 10);
  EXPECT_FLOAT_EQ(entered[2]->P1().x(), 0);
}

TEST(JoinNets, EndsMergeWithinTheToleranceBoxZIncluded) {
  Edges edges;
  add(edges, 0, 0, 10, 0);
  // The start is off by 0.2 on all three axes, about 0.35 in a straight line. It merges because
  // the axes are compared one by one.
  add(edges, 10.2, 0.2, 20, 0);
  edges[1]->P1().SetZ(0.2);
  add(edges, 20, 0, 30, 0, 0.4);
  add(edges, 30, 0, 40, 0);
  TNodeList nodes;
  nodes.AddGeometry(edges);
  // 0.2 on every axis merges; 0.4 in Z alone does not.
  EXPECT_EQ(nodes.Nodes().size(), 6u);
  EXPECT_EQ(edges[1]->Node1(), edges[0]->Node2());
  EXPECT_NE(edges[3]->Node1(), edges[2]->Node2());

  TNodeList empty;
  empty.AddGeometry(Edges{});
  EXPECT_EQ(empty.CreateMillingPath(), 0);
  EXPECT_TRUE(empty.Nodes().empty());
}

TEST(JoinNets, ListingsNameNodesAndWalks) {
  Edges edges;
  add(edges, 0, 0, 10, 0);
  add(edges, 10, 0, 10, 10);
  TNodeList nodes;
  nodes.AddGeometry(edges);
  std::vector<std::string> shown;
  nodes.show(shown);
  // A node lists the segments that meet there, so the joint in the middle shows both.
  EXPECT_EQ(shown, (std::vector<std::string>{"Information about node 0", " L0  ",
                                             "Information about node 1", " L0   L1  ",
                                             "Information about node 2", " L1  "}));
  std::vector<std::string> walked;
  nodes.ShowAll(walked);
  EXPECT_EQ(walked, (std::vector<std::string>{"Create new Object", "0", "1", "", "", ""}));
  // ShowAll walks the net for the listing alone and stores no contour.
  EXPECT_TRUE(nodes.ContourList().empty());
}

}  // namespace
}  // namespace nelvo::import
