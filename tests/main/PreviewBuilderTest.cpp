/*
 * Runs ShowCncFile on hand-built command trees, and on one real program, and checks the elements
 * that arrive in two lists, path and contour. The tests fill the processor's PathList, whose
 * geometries, shapes and tool changes carry lists of their own, and set the start index, arc
 * approximation or tangential mode before they call the builder. They compare order, type, layer
 * and arrow flag of the elements, and check through mAnimationObj that a command stays linked to
 * the element drawn for it.
 */
#include "main/PreviewBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/LAHBuffer.h"
#include "tests/main/HeadlessStart.h"
#include "tests/main/PreviewTestSupport.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBMoves.h"

namespace nelvo::main {
namespace {

using core::TCncExG00;
using core::TCncExG01;
using core::TCncExG02;
using core::TCVector;

class PreviewBuilderTest : public testing::Test, public test::PreviewFixture {};

TEST_F(PreviewBuilderTest, LayersAndElementsFollowTheStartLine) {
  // The first constructor argument of a move is the block number held against this index. In the
  // geometry the contour line numbered 10 lies before 15 and lands on Layer5, the arc numbered 20
  // on Layer2. Of the path moves, 5 and 12 go to Layer7 and 20 goes to Layer0.
  cnc.mSetStartIndex(15);
  cnc.SetArcApproximation(false);
  auto& root = cnc.PathList();
  Add<core::TCncW0>(root, 1, 0, "W0", TCVector(0.0), 0);
  Add<core::TCncM>(root, 2, 1, "M", 3);
  // This move stands directly in the program, outside a geometry, and keeps Layer1 and its arrow
  // although its number 3 is below the start index.
  auto& rapid = Add<TCncExG00>(root, 3, 2, 0, 0, 5, 1, 1, 5);
  auto& geo = Add<core::TGeometry>(root, 10, 3, 41, 1);
  auto& cLine = Add<TCncExG01>(geo.mGeoList, 10, 3, 0, 0, 0, 10, 0, 0);
  auto& cArc = Add<TCncExG02>(geo.mGeoList, 20, 4, 10, 0, 0, 0, -10, 0, 0, 0);
  auto& pRapid = Add<TCncExG00>(geo.mPathList, 5, 3, 0, 0, 5, 10, 0, 5);
  pRapid.mFlags |= core::sfIgnoreCAM;
  auto& pLine = Add<TCncExG01>(geo.mPathList, 20, 4, 10, 0, 0, 10, 0, -1);
  // Clockwise from (10, 0) to (0, -10) around the origin is the quarter with x >= 0 and y <= 0.
  // The loop over LineList below relies on this: an arc drawn the wrong way round would pass
  // through the other three quadrants.
  auto& pArc = Add<TCncExG02>(geo.mPathList, 12, 4, 10, 0, 0, 0, -10, 0, 0, 0);

  // The second argument shows or hides the contour, the third the path. A hidden path is still
  // filled and marked as changed.
  builder.ShowCncFile(cnc, true, false);

  ASSERT_EQ(contour.GetCount(), 2);
  EXPECT_EQ(LayerOf(*contour.Get(0)), "Layer5");
  EXPECT_EQ(LayerOf(*contour.Get(1)), "Layer2");
  EXPECT_EQ(contour.Get(1)->ObjectID(), view::ObjID_ExG02);
  EXPECT_EQ(cLine.mAnimationObj, contour.Get(0));
  EXPECT_EQ(cArc.mAnimationObj, contour.Get(1));
  EXPECT_EQ(contour.Get(1)->N(), 20);

  // Four elements for the four moves: the W0 and M commands of the root draw nothing.
  ASSERT_EQ(path.GetCount(), 4);
  const view::TGraphBase& r = *path.Get(0);
  EXPECT_EQ(r.ObjectID(), view::ObjID_ExG00);
  EXPECT_EQ(LayerOf(r), "Layer1");
  EXPECT_TRUE(Arrow(r));
  EXPECT_EQ(rapid.mAnimationObj, &r);

  const view::TGraphBase& ignored = *path.Get(1);
  EXPECT_EQ(ignored.ObjectID(), view::ObjID_ExG01);
  EXPECT_EQ(LayerOf(ignored), "Layer7");
  EXPECT_FALSE(Arrow(ignored));
  EXPECT_EQ(ignored.N(), 5);
  EXPECT_EQ(pRapid.mAnimationObj, &ignored);

  EXPECT_EQ(LayerOf(*path.Get(2)), "Layer0");
  EXPECT_FALSE(Arrow(*path.Get(2)));
  EXPECT_EQ(pLine.mAnimationObj, path.Get(2));

  const auto* arc = dynamic_cast<const view::TGBExG02*>(path.Get(3));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(LayerOf(*arc), "Layer7");
  EXPECT_FALSE(Arrow(*arc));
  EXPECT_EQ(pArc.mAnimationObj, arc);
  ASSERT_FALSE(arc->LineList().empty());
  for (const auto& seg : arc->LineList()) {
    for (const auto* p : {&seg->P1(), &seg->P2()}) {
      EXPECT_GE(p->x(), -1e-4);
      EXPECT_LE(p->y(), 1e-4);
    }
  }
  EXPECT_NEAR(arc->LineList().front()->P1().x(), 10, 1e-4);
  EXPECT_NEAR(arc->LineList().back()->P2().y(), -10, 1e-4);

  EXPECT_TRUE(contour.Visible() && contour.Active() && contour.Changed());
  EXPECT_FALSE(path.Visible() || path.Active());
  EXPECT_TRUE(path.Changed());
}

TEST_F(PreviewBuilderTest, TangentialMarkersDrillsAndToolChanges) {
  auto& root = cnc.PathList();
  auto& geo = Add<core::TGeometry>(root, 1, 0, 40, 1);
  auto& turned = Add<TCncExG01>(geo.mPathList, 1, 0, 3, 4, 0, 5, 4, 0);
  // This flag leads to the marker circle, but only while the tangential mode is enabled: the two
  // builder runs below give four elements without it and five with it.
  turned.maChanged = true;
  auto& shape = Add<core::TCncShape>(root, 2, 1, 40, 1);
  Add<core::TCncZylinder>(shape.mGeoList, 2, 1, TCVector(7, 8, 0), 1.5, 5.0);
  Add<TCncExG01>(shape.mGeoList, 2, 1, 0, 0, 0, 1, 1, 0);
  Add<TCncExG00>(shape.mPathList, 2, 1, 7, 8, 2, 7, 8, 0);
  auto& change = Add<core::TToolChange>(root, 3, 2, 2);
  // Moves inside a tool change get layers of their own, 3 for the rapid and 4 for the line, where
  // the shape's rapid and the geometry's line get 1 and 0. The M command adds no element.
  Add<TCncExG00>(change.mPathList, 3, 2, 0, 0, 50, 100, 0, 50);
  Add<TCncExG01>(change.mPathList, 3, 2, 100, 0, 50, 100, 0, 40);
  Add<core::TCncM>(change.mPathList, 3, 2, "M", 6);

  cnc.Generators.mTanModeCalc.mSetEnable(false);
  builder.ShowCncFile(cnc, true, true);
  EXPECT_EQ(path.GetCount(), 4);  // no marker without the tangential axis

  cnc.Generators.mTanModeCalc.mSetEnable(true);
  // A second run replaces the elements of the first, so the count is 5 and not 4 + 5.
  builder.ShowCncFile(cnc, true, true);
  ASSERT_EQ(path.GetCount(), 5);
  const auto* marker = dynamic_cast<const view::TGBCircle*>(path.Get(0));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(LayerOf(*marker), "Layer13");
  EXPECT_EQ(LayerOf(*path.Get(1)), "Layer0");
  EXPECT_EQ(turned.mAnimationObj, path.Get(1));  // the line stays linked, not the marker
  EXPECT_EQ(LayerOf(*path.Get(2)), "Layer1");    // the shape's rapid move
  EXPECT_EQ(LayerOf(*path.Get(3)), "Layer3");
  EXPECT_EQ(path.Get(3)->ObjectID(), view::ObjID_ExG00);
  EXPECT_EQ(LayerOf(*path.Get(4)), "Layer4");
  EXPECT_EQ(path.Get(4)->ObjectID(), view::ObjID_ExG01);

  // A shape led by a hole shows only the hole as its outline.
  ASSERT_EQ(contour.GetCount(), 1);
  const auto* drill = dynamic_cast<const view::TGBExCylinder*>(contour.Get(0));
  ASSERT_NE(drill, nullptr);
  EXPECT_DOUBLE_EQ(drill->H(), -5.0);
  EXPECT_DOUBLE_EQ(drill->R(), 1.5);
  EXPECT_EQ(LayerOf(*drill), "Layer2");
}

TEST_F(PreviewBuilderTest, EmptyProgramFollowsTheMenuChecks) {
  // An element left over from before shows that an empty program also clears the list.
  path.Add(std::make_unique<view::TGBExG01>(0, 0, 0, 1, 1, 1, &projection, layers.Get(0)));
  builder.ShowCncFile(cnc, false, true);
  EXPECT_EQ(path.GetCount(), 0);
  EXPECT_EQ(contour.GetCount(), 0);
  EXPECT_TRUE(path.Visible() && path.Active());
  EXPECT_FALSE(contour.Visible() || contour.Active());
}

// The contour's chords against a fresh chording of a copy: the preview must
// make them at 0.5 mm and never re-chord an arc that has chords.
TEST_F(PreviewBuilderTest, ArcsAreChordedOnceAtTheirError) {
  cnc.SetArcApproximation(true);
  auto& geo = Add<core::TGeometry>(cnc.PathList(), 1, 0, 40, 1);
  auto& cArc = Add<TCncExG02>(geo.mGeoList, 1, 0, 10, 0, 0, 0, -10, 0, 0, 0);
  auto& pArc = Add<core::TCncExG03>(geo.mPathList, 1, 0, 0, -10, 0, 10, 0, 0, 0, 0);

  builder.ShowCncFile(cnc, true, true);
  TCncExG02 copy(&cArc);
  copy.mRadiusError = 0.5;
  copy.CalcPoly();
  ASSERT_NE(cArc.PolyList(), nullptr);
  ASSERT_EQ(contour.GetCount(), static_cast<int>(copy.PolyList()->size()));
  for (int i = 0; i < contour.GetCount(); ++i) {
    const auto& chord = *(*copy.PolyList())[static_cast<size_t>(i)];
    EXPECT_EQ(contour.Get(i)->ObjectID(), view::ObjID_ExG01);
    EXPECT_FALSE(Arrow(*contour.Get(i)));
    EXPECT_NEAR(contour.Get(i)->P1().x(), chord.mP1->x(), 1e-4);
    EXPECT_NEAR(contour.Get(i)->P2().y(), chord.mP2->y(), 1e-4);
  }
  // An arc drawn as chords is linked to the last of them.
  EXPECT_EQ(cArc.mAnimationObj, contour.Get(contour.GetCount() - 1));
  // The path arc has its own, finer error of 0.2, while the contour arc is chorded at 0.5.
  EXPECT_DOUBLE_EQ(pArc.mRadiusError, 0.2);
  // The address of the first chord stands for the whole list: chording the arc again would put new
  // objects in its place.
  const core::TCncBase* firstChord = pArc.PolyList()->front().get();
  const int pathCount = path.GetCount();

  builder.ShowCncFile(cnc, true, true);
  EXPECT_EQ(pArc.PolyList()->front().get(), firstChord);
  EXPECT_EQ(path.GetCount(), pathCount);
}

// A real load: the command list refers to the path arc's chords, which a
// second preview must leave alive.
TEST_F(PreviewBuilderTest, SecondPreviewKeepsTheLoadsChords) {
  interp::TLAHBuffer planner(50);
  test::HeadlessStart start;
  test::HeadlessStart::SetUpPlanner(planner);
  start.Apply(cnc);
  cnc.SetArcApproximation(true);
  ASSERT_EQ(cnc.LoadFile(NELVO_VERIFICATION_DIR "Contour.cnc"), 0);
  planner.SetCmdList(&cnc.CommandList());
  planner.ResetBuffer();
  {
    // The thread object lives only in this block, so the worker has finished before the previews
    // read the command tree.
    interp::TCamProcessingThread thread(&cnc, &planner);
    while (!thread.WaitFor(std::chrono::milliseconds(10))) {
    }
  }

  builder.ShowCncFile(cnc, true, true);
  builder.ShowCncFile(cnc, true, true);

  // The addresses are gathered after the second preview. Had it made new chords, the command list
  // would still hold the old addresses, and the search below would find none of them in this set.
  std::set<const core::TCncBase*> chords;
  for (const auto& node : cnc.PathList()) {
    if (node->kind() != core::TCncKind::Geometry) {
      continue;
    }
    for (const auto& m : static_cast<const core::TGeometry&>(*node).mPathList) {
      if (m->kind() == core::TCncKind::ExG02 || m->kind() == core::TCncKind::ExG03) {
        const auto* list = static_cast<const TCncExG02&>(*m).PolyList();
        ASSERT_NE(list, nullptr);
        for (const auto& c : *list) {
          chords.insert(c.get());
        }
      }
    }
  }
  ASSERT_FALSE(chords.empty());
  // The contour's arc is chorded at 0.5 mm, as a fresh copy would be.
  int contourArcs = 0;
  for (const auto& node : cnc.PathList()) {
    if (node->kind() != core::TCncKind::Geometry) {
      continue;
    }
    for (const auto& m : static_cast<const core::TGeometry&>(*node).mGeoList) {
      if (m->kind() != core::TCncKind::ExG02) {
        continue;
      }
      ++contourArcs;
      const auto& arc = static_cast<const TCncExG02&>(*m);
      TCncExG02 copy(&arc);
      copy.mRadiusError = 0.5;
      copy.CalcPoly();
      ASSERT_NE(arc.PolyList(), nullptr);
      ASSERT_EQ(arc.PolyList()->size(), copy.PolyList()->size());
      for (size_t i = 0; i < copy.PolyList()->size(); ++i) {
        const auto& a = *(*arc.PolyList())[i];
        const auto& b = *(*copy.PolyList())[i];
        EXPECT_NEAR(a.mP2->x(), b.mP2->x(), 1e-9);
        EXPECT_NEAR(a.mP2->y(), b.mP2->y(), 1e-9);
      }
      // The arc is linked to its last chord, and that chord is the last element but one, so
      // exactly one contour element follows the arc.
      EXPECT_EQ(contour.SearchObj(arc.mAnimationObj), contour.GetCount() - 2);
    }
  }
  EXPECT_EQ(contourArcs, 1);
  int found = 0;
  for (const core::TCncBase* entry : cnc.CommandList()) {
    if (chords.count(entry) != 0) {
      ++found;
      EXPECT_EQ(entry->kind(), core::TCncKind::ExG01);
    }
  }
  EXPECT_GT(found, 0);
  // Every path arc drew as arrow-less lines on Layer0.
  int lines = 0;
  for (int i = 0; i < path.GetCount(); ++i) {
    const view::TGraphBase& e = *path.Get(i);
    if (e.ObjectID() == view::ObjID_ExG01 && LayerOf(e) == "Layer0") {
      EXPECT_FALSE(Arrow(e));
      ++lines;
    }
  }
  // At least as many, because other path lines may lie on Layer0 too.
  EXPECT_GE(lines, static_cast<int>(chords.size()));
}

}  // namespace
}  // namespace nelvo::main
