/*
 * Joins loose segments into contours. Each segment is first attached to a node at both ends;
 * CreateMillingPath then walks from node to node and collects the segments, and DoOrientation,
 * which works on those contours, has to come after it. The walks share one visited flag kept in
 * the segments themselves, so a walk made for a listing also uses segments up.
 */
#include "import/JoinNets.h"

#include <utility>

namespace nelvo::import {

TEdge::TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName)
    : mP1(x1, y1, z1), mP2(x2, y2, z2), mName(aName) {}

TEdge::TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName,
             uint8_t aMode)
    : mP1(x1, y1, z1), mP2(x2, y2, z2), mName(aName), mMode(aMode) {}

TEdge::TEdge(const view::TVector& aP1, const view::TVector& aP2, const void* aClassInfo)
    : mP1(&aP1), mP2(&aP2), mClassInfo(aClassInfo) {}

std::unique_ptr<TEdge> TEdge::WithLayer(double x1, double y1, double z1, double x2, double y2,
                                        double z2, int32_t aName, int32_t aLayer) {
  auto edge = std::make_unique<TEdge>(x1, y1, z1, x2, y2, z2, aName);
  edge->mLayer = aLayer;
  return edge;
}

void TEdge::Swap() {
  // Points and nodes change places together, so Node1 stays the node of P1.
  mP1.Swap(mP2);
  std::swap(mNode1, mNode2);
}

TNode::TNode(int32_t aNodeNumber, const view::TVector& aP, double aEpsilon)
    : mNodeNumber(aNodeNumber), mP(&aP), mEpsilon(aEpsilon) {}

int TNode::add(TEdge* edge) {
  mLineList.push_back(edge);
  return 0;
}

int TNode::contains(const view::TVector& p) const {
  return mP.Eps(p, mEpsilon) ? 0 : 1;
}

void TNode::SetFlag(uint16_t aFlag, bool Enable) {
  // A segment is listed at two nodes, so a run over all nodes sets or clears its flag twice, with
  // the same result.
  for (TEdge* edge : mLineList) {
    edge->SetFlags(Enable ? (edge->Flags() | aFlag) : (edge->Flags() & ~aFlag));
  }
}

TEdge* TNode::GetNextNotVisited() const {
  for (TEdge* edge : mLineList) {
    if ((edge->Flags() & sfLineVisited) == 0) {
      return edge;
    }
  }
  return nullptr;
}

int TNode::addInfo(std::vector<std::string>& list) const {
  if (mLineList.empty()) {
    return -1;
  }
  list.push_back("Information about node " + std::to_string(mNodeNumber));
  std::string line;
  for (const TEdge* edge : mLineList) {
    line += " L" + std::to_string(edge->Name()) + "  ";
  }
  list.push_back(line);
  return static_cast<int>(mLineList.size());
}

TNode* TNodeList::findNode(const view::TVector& p) const {
  for (const auto& node : mList) {
    if (node->contains(p) == 0) {
      return node.get();
    }
  }
  return nullptr;
}

TNode* TNodeList::newNode(const view::TVector& p) {
  // The size is read before the node is added, so numbers run from 0 in order of creation.
  // Segments keep plain pointers to nodes; these stay valid as the list grows because each node is
  // allocated on its own.
  mList.push_back(std::make_unique<TNode>(static_cast<int32_t>(mList.size()), p, mEpsilon));
  return mList.back().get();
}

int TNodeList::contains(TEdge* edge) {
  // Both ends look among the nodes that existed before this segment, so
  // the first node within the tolerance wins, not the closest.
  TNode* node1 = findNode(edge->P1());
  TNode* node2 = findNode(edge->P2());
  if (node1 == nullptr) {
    node1 = newNode(edge->P1());
  }
  node1->add(edge);
  edge->SetNode1(node1);
  if (node2 == nullptr) {
    // The node just made for the first end is not considered: a segment 0.2 long with no node near
    // it gets two nodes, although the tolerance is 0.3.
    node2 = newNode(edge->P2());
  }
  node2->add(edge);
  edge->SetNode2(node2);
  return 0;
}

template <typename Visit>
bool TNodeList::walk(TNode* start, Visit&& visit) {
  TNode* node = start;
  TEdge* edge = node->GetNextNotVisited();
  if (edge == nullptr) {
    return false;
  }
  while (edge != nullptr) {
    // Marked before the step to the next node, so no segment is taken twice and the walk must end.
    // In a triangle it takes three segments, is back at the start and finds nothing left.
    edge->SetFlags(sfLineVisited);
    visit(edge);
    // Goes to the far end, whichever way round the segment was drawn.
    TNode* next = edge->Node2() != node ? edge->Node2() : edge->Node1();
    // Both ends hang on the same node, so the segment leads nowhere and closes the walk.
    if (next == node) {
      break;
    }
    node = next;
    edge = node->GetNextNotVisited();
  }
  return true;
}

int TNodeList::CreateMillingPath() {
  ClearGraphicsList();
  for (const auto& node : mList) {
    node->SetFlag(sfLineVisited, false);
  }
  // One contour at most per node and pass. A segment the pass left behind
  // at a node it had already passed is taken by a further pass, so every
  // segment ends up in a contour.
  for (bool left = true; left;) {
    left = false;
    // Where three segments a, b and c lead from node 0 to nodes 1, 2 and 3, the walk from node 0
    // takes a, and the one from node 2 takes b and then c. That makes two contours in one pass.
    for (const auto& node : mList) {
      auto contour = std::make_unique<TEdgeGeometry>();
      if (walk(node.get(), [&](TEdge* edge) { contour->push_back(edge); })) {
        mContourList.push_back(std::move(contour));
      }
    }
    for (const auto& node : mList) {
      // A node with a segment left starts a walk in the next pass, so each pass takes at least one
      // and the loop ends.
      left = left || node->GetNextNotVisited() != nullptr;
    }
  }
  return static_cast<int>(mContourList.size());
}

void TNodeList::DoOrientation() {
  for (const auto& contour : mContourList) {
    // The first segment is never turned and sets the direction. Each later one is compared with
    // the end of the one before, which has already been turned, so the order of the loop matters.
    for (size_t i = 1; i < contour->size(); ++i) {
      TEdge* previous = (*contour)[i - 1];
      TEdge* edge = (*contour)[i];
      if (!edge->P1().Eps(previous->P2(), mEpsilon)) {
        edge->Swap();
      }
    }
  }
}

void TNodeList::ClearList() {
  // The segments keep their old node pointers, which must not be followed until they are attached
  // again.
  mList.clear();
}

int TNodeList::ClearGraphicsList() {
  mContourList.clear();
  return 0;
}

void TNodeList::show(std::vector<std::string>& list) const {
  for (const auto& node : mList) {
    node->addInfo(list);
  }
}

// Makes one walk at most per node and leaves the flags set. After CreateMillingPath every segment
// it found is already taken, so the listing then holds only the blank line of each node.
void TNodeList::listWalks(std::vector<std::string>& list) {
  for (const auto& node : mList) {
    if (node->GetNextNotVisited() != nullptr) {
      list.push_back("Create new Object");
      walk(node.get(), [&](const TEdge* edge) { list.push_back(std::to_string(edge->Name())); });
    }
    list.emplace_back();
  }
}

void TNodeList::ShowAll(std::vector<std::string>& list) {
  listWalks(list);
}

void TNodeList::CreateGeometry(std::vector<std::string>& list) {
  listWalks(list);
}

}  // namespace nelvo::import
