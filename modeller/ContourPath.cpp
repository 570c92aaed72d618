/*
 * Orders loose elements into a chain and works out its direction and shape. The ordering functions
 * swap list entries and reverse elements until each P2 meets the next P1, which the orientation
 * and type functions then take for granted. The templates serve both the owning list and a list of
 * plain pointers, so PathClosed can order a copy without moving the caller's entries.
 */
#include "modeller/ContourPath.h"

#include <cmath>
#include <numbers>

#include "view/GBArc.h"
#include "view/GBMoves.h"

namespace nelvo::modeller {

namespace {

// The two overloads let the templates below read an owning entry and a plain pointer in the same
// way.
view::TGraphBase* at(const std::unique_ptr<view::TGraphBase>& e) {
  return e.get();
}
view::TGraphBase* at(view::TGraphBase* e) {
  return e;
}

template <typename List>
bool ordChain(List& list, double eps) {
  if (list.empty())
    return false;
  const size_t n = list.size();
  // Entries up to i are settled, and the next one is searched among the rest. After (0,0)-(1,0),
  // an element (2,0)-(1,0) matches with its P2, is reversed to (1,0)-(2,0) and moves to i + 1.
  // When nothing matches, the swaps and reversals made so far stay in the list.
  for (size_t i = 0; i + 1 < n; ++i) {
    view::TGraphBase* c = at(list[i]);
    bool matched = false;
    for (size_t j = i + 1; j < n && !matched; ++j) {
      view::TGraphBase* k = at(list[j]);
      if (Touches(c->P2(), k->P1(), eps)) {
        std::swap(list[i + 1], list[j]);
        matched = true;
      }
      if (Touches(c->P2(), k->P2(), eps)) {
        k->ChangeP12();
        std::swap(list[i + 1], list[j]);
        matched = true;
      }
    }
    if (!matched)
      return false;
  }
  return true;
}

template <typename List>
view::TGraphBase* openElement(const List& list, double eps) {
  // The element's own other end is left out of the comparison, so only a neighbour can close an
  // end.
  auto freeEnd = [&](size_t i, const view::TVector& p) {
    for (size_t j = 0; j < list.size(); ++j)
      if (j != i && (Touches(p, at(list[j])->P1(), eps) || Touches(p, at(list[j])->P2(), eps)))
        return false;
    return true;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    view::TGraphBase* e = at(list[i]);
    if (freeEnd(i, e->P1()) || freeEnd(i, e->P2()))
      return e;
  }
  return nullptr;
}

template <typename List>
bool ordFirst(List& list, double eps) {
  if (list.empty())
    return false;
  if (view::TGraphBase* open = openElement(list, eps)) {
    for (size_t i = 0; i < list.size(); ++i)
      if (at(list[i]) == open) {
        std::swap(list[0], list[i]);
        break;
      }
  }
  if (ordChain(list, eps))
    return true;
  // The open element may have its free end at P2, where nothing can follow, so the first try
  // fails. Ordering never moves entry 0, so reversing it starts the second try from the other end
  // of the same element.
  at(list[0])->ChangeP12();
  return ordChain(list, eps);
}

// The sweep of a move element in its own direction, in (0, 2 pi]: equal
// ends are the full circle.
double sweep(const view::TGBArc& arc, bool ccw) {
  // For P1 at angle 0 and P2 at 90 degrees the sweep is pi/2 counter-clockwise, and clockwise
  // -pi/2 is raised by a full turn to 3 pi/2. The small tolerance turns a difference of about zero
  // into a full circle.
  const double a1 = std::atan2(double{arc.P1().y()} - arc.M().y(), double{arc.P1().x()} - arc.M().x());
  const double a2 = std::atan2(double{arc.P2().y()} - arc.M().y(), double{arc.P2().x()} - arc.M().x());
  double d = ccw ? a2 - a1 : a1 - a2;
  constexpr double kTwoPi = 2 * std::numbers::pi;
  while (d <= 1e-12)
    d += kTwoPi;
  while (d > kTwoPi + 1e-12)
    d -= kTwoPi;
  return d;
}

// Whether an arc element runs counter-clockwise from its P1 to its P2.
bool counterClockwise(const view::TGraphBase& e) {
  if (dynamic_cast<const view::TGBExG03*>(&e))
    return true;
  if (dynamic_cast<const view::TGBExG02*>(&e))
    return false;
  return !e.changedP1P2();
}

}  // namespace

bool Touches(const view::TVector& a, const view::TVector& b, double eps) {
  return a.Eps(b, eps);
}

bool PathOrd(TElementList& List, double eps) {
  return ordChain(List, eps);
}

view::TGraphBase* PathOpenElement(const TElementList& List, double eps) {
  return openElement(List, eps);
}

bool PathOrdFirst(TElementList& List, double eps) {
  return ordFirst(List, eps);
}

bool PathOrdLast(TElementList& List, double eps) {
  if (List.empty())
    return false;
  // Starting from the last element and then reversing both the order and every element gives a
  // chain that ends with it. Doing only one of the two would leave ends that no longer meet.
  std::swap(List.front(), List.back());
  const bool ok = PathOrdFirst(List, eps);
  if (ok) {
    PathSkip(List);
    for (auto& e : List)
      e->ChangeP12();
  }
  return ok;
}

void PathSkip(TElementList& List) {
  const size_t n = List.size();
  for (size_t i = 0; i < n / 2; ++i)
    std::swap(List[i], List[n - 1 - i]);
}

bool PathClosed(TElementList& List, double eps) {
  if (List.empty())
    return false;
  std::vector<view::TGraphBase*> copy;
  for (auto& e : List)
    copy.push_back(e.get());
  // The copy shares its elements with List, which is why reversals show through while the order
  // does not.
  ordFirst(copy, eps);
  return Touches(copy.front()->P1(), copy.back()->P2(), eps);
}

int PathGetOrientation(const TElementList& List) {
  if (List.empty())
    return 2;
  double twiceArea = 0;
  auto chord = [&](const view::TVector& a, const view::TVector& b) {
    twiceArea += double{a.x()} * b.y() - double{b.x()} * a.y();
  };
  for (const auto& e : List) {
    chord(e->P1(), e->P2());
    if (const auto* arc = dynamic_cast<const view::TGBArc*>(e.get())) {
      const bool ccw = counterClockwise(*arc);
      const double theta = sweep(*arc, ccw);
      // The chords give the polygon's doubled area, and this adds the doubled area between an arc
      // and its chord. A counter-clockwise half circle of radius 1 from (1,0) to (-1,0) has zero
      // chord terms and a segment of pi, so the result is 1.
      const double segment = arc->R() * arc->R() * (theta - std::sin(theta));
      twiceArea += ccw ? segment : -segment;
    }
  }
  chord(List.back()->P2(), List.front()->P1());
  return twiceArea >= 0 ? static_cast<int>(TContourOrientation::COanticlockwise)
                        : static_cast<int>(TContourOrientation::COcounterclockwise);
}

void PathSetOrientation(TElementList& List, TContourOrientation Orientation) {
  if (List.empty())
    return;
  if (PathGetOrientation(List) != static_cast<int>(Orientation)) {
    // Reversing the elements and then their order keeps the chain connected while its direction
    // flips.
    for (auto& e : List)
      e->ChangeP12();
    PathSkip(List);
  }
  for (auto& e : List) {
    const auto* arc = dynamic_cast<const view::TGBArc*>(e.get());
    if (!arc)
      continue;
    const view::TVector p1 = arc->P1(), p2 = arc->P2(), m = arc->M();
    const view::TProjection* projection = arc->P1().Projection();
    view::TLayer* layer = arc->Layer();
    if (arc->changedP1P2())
      e = std::make_unique<view::TGBExG02>(p1, p2, m, projection, layer);
    else
      e = std::make_unique<view::TGBExG03>(p1, p2, m, projection, layer);
  }
}

int PathGetType(const TElementList& List) {
  const size_t n = List.size();
  if (n <= 3)
    return 2;
  bool negative = false, positive = false;
  for (size_t i = 0; i < n; ++i) {
    const view::TVector& a = List[i]->P1();
    const view::TVector& b = List[(i + 1) % (n - 1)]->P1();
    const view::TVector& c = List[(i + 2) % (n - 1)]->P1();
    // The sign tells which way the path turns at b: (0,0), (1,0), (1,1) gives 1, a left turn.
    // Points in one line give 0 and count for neither side, and arcs enter only through their
    // start points.
    const double cross = (double{b.x()} - a.x()) * (double{c.y()} - b.y()) -
                         (double{b.y()} - a.y()) * (double{c.x()} - b.x());
    if (cross < 0)
      negative = true;
    if (cross > 0)
      positive = true;
    if (negative && positive)
      return static_cast<int>(TContourType::CTConcave);
  }
  return negative || positive ? static_cast<int>(TContourType::CTConvex) : 2;
}

}  // namespace nelvo::modeller
