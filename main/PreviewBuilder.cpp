/*
 * Walks the interpreter's start-up and root lists and turns their objects into display elements,
 * sorted into a path list and a contour list. ShowCncFile empties both lists and dispatches on
 * each node's kind; the helpers for geometry, tool changes and shapes walk the node's own sublists
 * and end in the Add methods. The order of insertion matters, because the animation recolours the
 * path list by index range. An object's link names the element made last for it, so where one
 * object yields several elements their order counts too.
 */
#include "main/PreviewBuilder.h"

#include <memory>
#include <utility>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"
#include "interpreter/CncProcessor.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBMoves.h"
#include "view/LayerList.h"
#include "view/Projection3D.h"
#include "view/View3DList.h"

namespace nelvo::main {

using core::TCncBase;
using core::TCncKind;
using core::TCVector;

namespace {

// The path is split more finely than the contour. Either value takes effect only for an arc whose
// chords are still to be calculated.
constexpr double kContourChordError = 0.5;  // mm
constexpr double kPathChordError = 0.2;     // mm
constexpr double kMarkerRadius = 1.0;       // mm

bool Is(const TCncBase& obj, TCncKind kind) {
  return obj.kind() == kind;
}
bool IsArc(const TCncBase& obj) {
  return Is(obj, TCncKind::ExG02) || Is(obj, TCncKind::ExG03);
}

// The points of a move; an absent one draws at the origin, as its record would.
TCVector P1(const TCncBase& obj) {
  return obj.mP1 ? *obj.mP1 : TCVector();
}
TCVector P2(const TCncBase& obj) {
  return obj.mP2 ? *obj.mP2 : TCVector();
}
TCVector Centre(const core::TCncExG02& arc) {
  return arc.mM ? *arc.mM : TCVector();
}

}  // namespace

TPreviewBuilder::TPreviewBuilder(const view::TProjection3D& projection,
                                 const view::TLayerList& layers, view::TView3DList& path,
                                 view::TView3DList& contour)
    : mProjection(projection), mLayers(layers), mPath(path), mContour(contour) {}

view::TLayer* TPreviewBuilder::layer(int index) const {
  return mLayers.Get(index);
}

// The viewlist takes ownership and aObj keeps a plain pointer, which holds only while the list
// keeps the element. The pointer must be read before the move, which leaves the local one null.
// With arrow true the state stays as the element's constructor set it.
void TPreviewBuilder::addElement(int32_t aN, TCncBase& aObj,
                                 std::unique_ptr<view::TGraphBase> element,
                                 view::TView3DList& viewlist, bool arrow) {
  if (!arrow) {
    element->SetState(view::sfArrow, false);
  }
  element->SetN(aN);
  aObj.mAnimationObj = element.get();
  viewlist.Add(std::move(element));
}

void TPreviewBuilder::AddG00(int32_t aN, TCncBase& aObj, const TCVector& aP1, const TCVector& ap2,
                             view::TView3DList& viewlist, int Layer) {
  addElement(aN, aObj,
             std::make_unique<view::TGBExG00>(aP1.x(), aP1.y(), aP1.z(), ap2.x(), ap2.y(), ap2.z(),
                                              &mProjection, layer(Layer)),
             viewlist, true);
}

void TPreviewBuilder::AddG01(int32_t aN, TCncBase& aObj, const TCVector& aP1, const TCVector& ap2,
                             view::TView3DList& viewlist, int Layer) {
  addElement(aN, aObj,
             std::make_unique<view::TGBExG01>(aP1.x(), aP1.y(), aP1.z(), ap2.x(), ap2.y(), ap2.z(),
                                              &mProjection, layer(Layer)),
             viewlist, false);
}

void TPreviewBuilder::AddG02(int32_t aN, TCncBase& aObj, const TCVector& aP1, const TCVector& ap2,
                             const TCVector& aM, view::TView3DList& viewlist, int Layer) {
  addElement(aN, aObj,
             std::make_unique<view::TGBExG02>(aP1.x(), aP1.y(), aP1.z(), ap2.x(), ap2.y(), ap2.z(),
                                              aM.x(), aM.y(), aM.z(), &mProjection, layer(Layer)),
             viewlist, false);
}

void TPreviewBuilder::AddG03(int32_t aN, TCncBase& aObj, const TCVector& aP1, const TCVector& ap2,
                             const TCVector& aM, view::TView3DList& viewlist, int Layer) {
  addElement(aN, aObj,
             std::make_unique<view::TGBExG03>(aP1.x(), aP1.y(), aP1.z(), ap2.x(), ap2.y(), ap2.z(),
                                              aM.x(), aM.y(), aM.z(), &mProjection, layer(Layer)),
             viewlist, false);
}

void TPreviewBuilder::AddCircle(int32_t aN, TCncBase& aObj, const TCVector& aM, double radius,
                                view::TView3DList& viewlist, int Layer) {
  addElement(
      aN, aObj,
      std::make_unique<view::TGBCircle>(aM.x(), aM.y(), aM.z(), radius, &mProjection, layer(Layer)),
      viewlist, false);
}

// Links and numbers the cylinder itself instead of going through addElement, so the arrow state is
// not touched.
void TPreviewBuilder::AddDrill(int32_t aN, TCncBase& aObj, const TCVector& aM, double aR, double aH,
                               view::TView3DList& viewlist, int Layer) {
  auto drill = std::make_unique<view::TGBExCylinder>(aM.x(), aM.y(), aM.z(), aR, aH, &mProjection,
                                                     layer(Layer));
  drill->SetN(aN);
  aObj.mAnimationObj = drill.get();
  viewlist.Add(std::move(drill));
}

// Other kinds return before the arrow step, since a link they may carry was not made by this call.
// Lines and arcs have already lost their arrow by then, so clearing it here matters for rapids
// alone.
void TPreviewBuilder::addMove(TCncBase& obj, view::TView3DList& viewlist, int Layer, bool arrow) {
  if (Is(obj, TCncKind::ExG01)) {
    AddG01(obj.mN, obj, P1(obj), P2(obj), viewlist, Layer);
  } else if (Is(obj, TCncKind::ExG00)) {
    AddG00(obj.mN, obj, P1(obj), P2(obj), viewlist, Layer);
  } else if (IsArc(obj)) {
    addArc(obj, viewlist, Layer);
  } else {
    return;
  }
  if (!arrow && obj.mAnimationObj != nullptr) {
    obj.mAnimationObj->SetState(view::sfArrow, false);
  }
}

// Whatever is not ExG02 is drawn as ExG03, and the cast needs an arc object, so callers test IsArc
// first.
void TPreviewBuilder::addArc(TCncBase& obj, view::TView3DList& viewlist, int Layer) {
  auto& arc = static_cast<core::TCncExG02&>(obj);
  if (Is(obj, TCncKind::ExG02)) {
    AddG02(arc.mN, arc, P1(arc), P2(arc), Centre(arc), viewlist, Layer);
  } else {
    AddG03(arc.mN, arc, P1(arc), P2(arc), Centre(arc), viewlist, Layer);
  }
}

// The members are drawn under the number and link of aObj, not their own. For an arc split into 8
// chords, aObj ends up linked to the eighth, so a recolouring that reaches the arc covers the
// chords before it as well.
void TPreviewBuilder::AddList(int32_t aN, TCncBase& aObj, const core::TCncObjectList* List,
                              view::TView3DList& viewlist, int Layer, int flag) {
  if (List == nullptr) {
    return;
  }
  for (const auto& member : *List) {
    TCncBase& m = *member;
    // Starts as null for each member, so a kind that draws nothing does not change the arrow of
    // the element before it.
    view::TGraphBase* made = nullptr;
    if (Is(m, TCncKind::ExG01)) {
      AddG01(aN, aObj, P1(m), P2(m), viewlist, Layer);
      made = aObj.mAnimationObj;
    } else if (Is(m, TCncKind::ExG00)) {
      AddG00(aN, aObj, P1(m), P2(m), viewlist, Layer);
      made = aObj.mAnimationObj;
    } else if (IsArc(m)) {
      const auto& arc = static_cast<const core::TCncExG02&>(m);
      if (Is(m, TCncKind::ExG02)) {
        AddG02(aN, aObj, P1(m), P2(m), Centre(arc), viewlist, Layer);
      } else {
        AddG03(aN, aObj, P1(m), P2(m), Centre(arc), viewlist, Layer);
      }
      made = aObj.mAnimationObj;
    }
    if (made != nullptr && flag == 0) {
      made->SetState(view::sfArrow, false);
    }
  }
}

void TPreviewBuilder::addChords(core::TCncExG02& arc, double radiusError,
                                view::TView3DList& viewlist, int Layer) {
  // The tolerance has to be in place before CalcPoly runs. An arc that already has chords is drawn
  // with those, whatever radiusError says.
  arc.mRadiusError = radiusError;
  if (arc.PolyList() == nullptr) {
    arc.CalcPoly();
  }
  AddList(arc.mN, arc, arc.PolyList(), viewlist, Layer, 0);
}

// Uses fixed layers, 1 for rapids and 0 for lines, without comparing block numbers to the start
// index. Lines go to the path here, whereas a line directly in the root list goes to the contour.
void TPreviewBuilder::addStartup(interp::TCncProcessor& proc) {
  for (const auto& member : proc.StartupList()) {
    if (Is(*member, TCncKind::ExG00)) {
      AddG00(member->mN, *member, P1(*member), P2(*member), mPath, 1);
    } else if (Is(*member, TCncKind::ExG01)) {
      AddG01(member->mN, *member, P1(*member), P2(*member), mPath, 0);
    }
  }
}

// Draws the geometry twice: the programmed shape from mGeoList into the contour, then the
// travelled moves from mPathList into the path. Rapids are drawn only from the second list.
void TPreviewBuilder::addGeometry(interp::TCncProcessor& proc, core::TGeometry& geo) {
  const int32_t start = proc.StartIndex();
  const bool approximate = proc.ArcApproximation();
  for (const auto& member : geo.mGeoList) {
    TCncBase& m = *member;
    if (Is(m, TCncKind::ExG01)) {
      // With a start index of 100, block 99 goes to layer 5 and block 100 to layer 2.
      AddG01(m.mN, m, P1(m), P2(m), mContour, GL(start, m.mN));
    } else if (IsArc(m)) {
      if (approximate) {
        addChords(static_cast<core::TCncExG02&>(m), kContourChordError, mContour, GL(start, m.mN));
      } else {
        addArc(m, mContour, GL(start, m.mN));
      }
    }
  }
  const bool tangential = proc.Generators.mTanModeCalc.Enabled();
  for (const auto& member : geo.mPathList) {
    TCncBase& m = *member;
    const bool ignored = (m.mFlags & core::sfIgnoreCAM) != 0;
    if (Is(m, TCncKind::ExG01)) {
      // The circle marks the start point of a line flagged maChanged while the tangential mode is
      // on. It must be added before the line: both set the link of m, and the line has to win so
      // that the animation finds it.
      if (static_cast<const core::TCncExG01&>(m).maChanged && tangential) {
        AddCircle(m.mN, m, P1(m), kMarkerRadius, mPath, 13);
      }
      AddG01(m.mN, m, P1(m), P2(m), mPath, ignored ? 7 : 0);
    } else if (Is(m, TCncKind::ExG00)) {
      // An ignored rapid is made as a line element, so it has no arrow, and the animation later
      // treats it as an ordinary move, not as a rapid.
      if (ignored) {
        AddG01(m.mN, m, P1(m), P2(m), mPath, 7);
      } else {
        AddG00(m.mN, m, P1(m), P2(m), mPath, 1);
      }
    } else if (IsArc(m)) {
      if (approximate) {
        addChords(static_cast<core::TCncExG02&>(m), kPathChordError, mPath, GP01(start, m.mN));
      } else {
        addArc(m, mPath, GP01(start, m.mN));
      }
    }
  }
}

// Serves tool change, tool measurement and R0 moves alike. Rapids and lines get layers of their
// own, 3 and 4; arcs in such a list are not drawn.
void TPreviewBuilder::addToolPath(core::TCncList& node) {
  for (const auto& member : node.mPathList) {
    if (Is(*member, TCncKind::ExG00)) {
      AddG00(member->mN, *member, P1(*member), P2(*member), mPath, 3);
    } else if (Is(*member, TCncKind::ExG01)) {
      AddG01(member->mN, *member, P1(*member), P2(*member), mPath, 4);
    }
  }
}

void TPreviewBuilder::addShape(interp::TCncProcessor& proc, core::TCncShape& shape,
                               bool drillFirst) {
  const int32_t start = proc.StartIndex();
  const auto& geo = shape.mGeoList;
  // The empty test must precede front(). When the first object is a cylinder, it alone stands for
  // the contour and the rest of mGeoList is not drawn; the path moves below are drawn either way.
  if (drillFirst && !geo.empty() && Is(*geo.front(), TCncKind::Zylinder)) {
    auto& hole = static_cast<core::TCncZylinder&>(*geo.front());
    const TCVector top = P1(hole);
    // The height is signed: a top at z 0 and an end point at z -5 give -5.
    AddDrill(hole.mN, hole, top, hole.mRadius, P2(hole).z() - top.z(), mContour,
             GL(start, hole.mN));
  } else {
    for (const auto& member : geo) {
      if (Is(*member, TCncKind::ExG01) || IsArc(*member)) {
        addMove(*member, mContour, GL(start, member->mN), false);
      }
    }
  }
  // With a start index of 50, a rapid of block 49 goes to layer 7 and one of block 50 to layer 1;
  // lines and arcs go to 7 and 0.
  for (const auto& member : shape.mPathList) {
    TCncBase& m = *member;
    if (Is(m, TCncKind::ExG00)) {
      AddG00(m.mN, m, P1(m), P2(m), mPath, GP00(start, m.mN));
    } else if (Is(m, TCncKind::ExG01) || IsArc(m)) {
      addMove(m, mPath, GP01(start, m.mN), false);
    }
  }
}

// The start-up moves go in first, so they hold the lowest path indices and come before the
// program's own moves when the animation recolours.
void TPreviewBuilder::ShowCncFile(interp::TCncProcessor& proc, bool showContour, bool showPath) {
  mPath.Clear();
  mContour.Clear();
  addStartup(proc);
  for (const auto& node : proc.PathList()) {
    TCncBase& n = *node;
    switch (n.kind()) {
      case TCncKind::ExG00:
        AddG00(n.mN, n, P1(n), P2(n), mPath, 1);
        break;
      case TCncKind::ExG01:
        AddG01(n.mN, n, P1(n), P2(n), mContour, GL(proc.StartIndex(), n.mN));
        break;
      case TCncKind::Geometry:
        addGeometry(proc, static_cast<core::TGeometry&>(n));
        break;
      case TCncKind::ToolChange:
      case TCncKind::AutoToolMeasurement:
      case TCncKind::R0Move:
        addToolPath(static_cast<core::TCncList&>(n));
        break;
      case TCncKind::Shape:
        addShape(proc, static_cast<core::TCncShape&>(n), true);
        break;
      case TCncKind::FlatShape:
        addShape(proc, static_cast<core::TCncShape&>(n), false);
        break;
      default:
        break;
    }
  }
  mPath.SetChanged(true);
  mContour.SetChanged(true);
  // Both lists are filled even when hidden; the flags only switch visibility and activity.
  mPath.SetVisible(showPath);
  mPath.SetActive(showPath);
  mContour.SetVisible(showContour);
  mContour.SetActive(showContour);
}

}  // namespace nelvo::main
