/*
 * Checks how circles become pecked drilling paths, from one pass over a hole up to a group of
 * drills. TDrillGroup takes Cad.SelectList in its constructor, sorts the circles by radius into
 * TDrill items and passes its depth and peck step on to them. A path appears when Process runs, so
 * each test selects, builds, sets values and processes before it reads moves. The records hold
 * references into Cad, so a loaded group must be given the same CAD model.
 */
#include "modeller/Drill.h"

#include <gtest/gtest.h>

#include "modeller/DrillGroup.h"
#include "modeller/cam/DrillProcessing.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/CamFixture.h"
#include "view/GBMoves.h"

namespace nelvo::modeller::test {
namespace {

using DrillTest = CamFixture;

// The z of every feed move of a path.
std::vector<double> PeckDepths(const view::TView3DList& path) {
  std::vector<double> z;
  // The cast leaves out rapids and other elements. One feed move is one peck, so the size of the
  // result is the peck count.
  for (const auto& e : path.List())
    if (dynamic_cast<const view::TGBExG01*>(e.get()))
      z.push_back(e->P2().z());
  return z;
}

TEST_F(DrillTest, PecksReachTheDepth) {
  struct Case {
    double depth, peck;
    std::vector<double> z;
  };
  // Full pecks come first and the last one is cut to the depth: 1.2 with a step of 0.5 gives -0.5,
  // -1.0, then the remaining 0.2 to -1.2. A depth of 0.3 is less than one step and gives a single
  // peck.
  const Case cases[] = {{1.0, 0.5, {-0.5, -1.0}},
                        {1.2, 0.5, {-0.5, -1.0, -1.2}},
                        {1.25, 0.5, {-0.5, -1.0, -1.25}},
                        {0.3, 0.5, {-0.3}}};
  for (const Case& c : cases) {
    view::TView3DList path;
    TDrillProcessing p(&path, nullptr);
    TElementPointers holes = {Circle(5, 5, 1)};
    std::optional<view::TVector> current;
    const view::TVector zero;
    p.ProcessDrill(&holes, current, &zero, &zero, c.depth, c.peck, 0.1, 0.1);
    const std::vector<double> z = PeckDepths(path);
    // Must stop the test on a mismatch, because the loop below indexes c.z by the size of z.
    ASSERT_EQ(z.size(), c.z.size()) << c.depth;
    for (size_t i = 0; i < z.size(); ++i)
      EXPECT_NEAR(z[i], c.z[i], 1e-6) << c.depth;
  }
  // 1e12 / 1e-3 would be 1e15 pecks, more than a 32-bit count holds, so it has to raise before a
  // path is built.
  EXPECT_THROW(PeckCount(1e12, 1e-3), platform::ERangeError);
}

TEST_F(DrillTest, OneHoleGivesEightMovesFromAndToTheOrigin) {
  Select({Circle(5, 5, 1, 2)});
  TDrill drill(View.get(), &Cad, &Tools);
  drill.SetGeometry(&Cad.SelectList, 0.001);
  drill.Process();
  const auto& path = drill.PathList()->List();
  ASSERT_EQ(path.size(), 8u);
  EXPECT_NE(dynamic_cast<view::TGBExG00*>(path[1].get()), nullptr);
  // The heights are 0.2 and 0.1 above the 2 given to Circle.
  EXPECT_NEAR(path[1]->P2().z(), 2.2, 1e-6);
  EXPECT_NEAR(path[3]->P2().z(), 2.1, 1e-6);
  EXPECT_TRUE(path.back()->P2().Eps(view::TVector(0, 0, 0), 1e-9));
  EXPECT_TRUE(drill.PStart()->Eps(view::TVector(0, 0, 0), 1e-9));
  EXPECT_GT(drill.ShapeList()->GetCount(), 1);
}

TEST_F(DrillTest, RadiiWithinEpsShareADrill) {
  // The radii differ by 0.0005 here and share a drill; the 0.002 further down is enough to split
  // them.
  Select({Circle(0, 0, 2.0), Circle(10, 0, 2.0005)});
  TDrillGroup same(View.get(), &Cad, &Tools);
  EXPECT_EQ(same.ItemList().size(), 1u);
  EXPECT_EQ(same.Drill(0)->GeometryList().size(), 2u);
  Select({Circle(0, 0, 2.0), Circle(10, 0, 2.002)});
  TDrillGroup two(View.get(), &Cad, &Tools);
  ASSERT_EQ(two.ItemList().size(), 2u);
  EXPECT_EQ(two.Drill(0)->Name(), "Drill001");
  EXPECT_EQ(two.Drill(1)->Name(), "Drill002");
  EXPECT_EQ(two.Drill(1)->Parent(), &two);
}

TEST_F(DrillTest, EverySelectedCircleEndsInADrill) {
  // Radius 1 occurs twice with another radius between, so four holes give three drills whatever
  // the order of selection.
  Select({Circle(0, 0, 1), Circle(10, 0, 2), Circle(20, 0, 1), Circle(30, 0, 3)});
  TDrillGroup group(View.get(), &Cad, &Tools);
  EXPECT_TRUE(Cad.SelectList.empty());
  size_t holes = 0;
  for (const auto& d : group.ItemList())
    holes += d->GeometryList().size();
  EXPECT_EQ(holes, 4u);
  EXPECT_EQ(group.ItemList().size(), 3u);
}

TEST_F(DrillTest, GroupRecordsAndValues) {
  Select({});
  TDrillGroup empty(View.get(), &Cad, &Tools);
  platform::BinaryWriter w;
  empty.Store(w);
  EXPECT_EQ(w.Size(), 95u);

  Select({Circle(0, 0, 1, 0), Circle(10, 0, 2, 0)});
  TDrillGroup group(View.get(), &Cad, &Tools);
  // A new group's values are 0: no path until they are set.
  group.Process();
  EXPECT_EQ(group.First(), nullptr);
  // Depth 2 in steps of 1 makes two pecks. The values are set on the group, yet show up in the
  // path of its second drill.
  group.SetDepth(2);
  group.SetDeltaT(1);
  group.Process();
  ASSERT_NE(group.First(), nullptr);
  EXPECT_EQ(PeckDepths(*group.Drill(1)->PathList()).size(), 2u);

  platform::BinaryWriter g;
  group.Store(g);
  platform::BinaryReader r(g.Data());
  // The type id is read here because Load expects the reader to stand behind it.
  EXPECT_EQ(r.ReadInt32(), kObjDrillGroup);
  std::unique_ptr<TDrillGroup> back = TDrillGroup::Load(r, View.get(), &Cad, &Tools);
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(back->ItemList().size(), 2u);
  EXPECT_EQ(back->Drill(1)->Parent(), back.get());
  EXPECT_DOUBLE_EQ(back->DeltaT(), 1);
  // Compares element pointers: the stored references resolve to the very same circles of Cad.
  EXPECT_EQ(back->Drill(1)->GeometryList(), group.Drill(1)->GeometryList());

  std::unique_ptr<TDrillGroup> copy = TDrillGroup::Copy(group);
  EXPECT_EQ(copy->Drill(0)->Name(), "Copy of Drill001");
  EXPECT_EQ(copy->Drill(0)->Parent(), copy.get());
}

TEST_F(DrillTest, DrillOutsideAGroupUsesItsOwnValues) {
  TProcessingBase program(View.get(), &Cad, &Tools);
  auto* drill = static_cast<TDrill*>(
      program.Append(std::make_unique<TDrill>(View.get(), &Cad, &Tools)));
  // The parent is a plain TProcessingBase and not a group, so the depth of 1.5 comes from the
  // drill itself. Three pecks mean its untouched step is at least 0.5 and below 0.75.
  drill->SetParent(&program);
  Select({Circle(0, 0, 1)});
  drill->SetGeometry(&Cad.SelectList, 0.001);
  drill->SetDepth(1.5);
  drill->Process();
  EXPECT_EQ(PeckDepths(*drill->PathList()).size(), 3u);
}

}  // namespace
}  // namespace nelvo::modeller::test
