/*
 * Runs the open and closed contour processors over small sketches and checks the toolpath they
 * generate, mostly by element kind, end point and layer. Each run takes a sketch's element list,
 * sets parameters and, where the test needs them, layers and feeds, and then calls Process, which
 * fills the view list given to the constructor. Roughing goes down in passes at the tool radius
 * plus the allowance, and finishing follows at full depth at the radius alone. Text lines reach
 * the log when debugging is switched on. The last test covers CreateShape, which works without a
 * path or log and draws the wall into a list passed to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CamSketch.h"
#include "modeller/cam/ContourProcessing.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/GBProgramWords.h"
#include "view/Layer.h"
#include "view/View3DList.h"

namespace nelvo::modeller {
namespace {

using test::TSketch;
using view::TVector;

// The checks compare addresses of these members to tell whether an element was drawn as a rapid, a
// roughing cut or a finishing cut.
struct TLayers {
  view::TLayer g00, g01a, g01s;
};

// One element of an expected toolpath: kind, end point, and the feed of a
// feed item.
struct Move {
  // For a feed item x holds the feed value, while y and z are ignored; for a move, the three are
  // the end point.
  int32_t id;
  double x, y, z;
};

void ExpectPath(const view::TView3DList& path, const std::vector<Move>& expected) {
  // Stops here on a length mismatch, so the loop cannot index past the shorter side. ASSERT_EQ
  // returns from this helper alone, which is why the helper has to return void.
  ASSERT_EQ(path.GetCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "element " << i);
    const view::TGraphBase& e = *path.List()[i];
    EXPECT_EQ(e.ObjectID(), expected[i].id) << e.className();
    // A feed item has no end point worth comparing, so its value is checked exactly and the
    // coordinate checks are skipped.
    if (expected[i].id == view::ObjID_ExCncF) {
      EXPECT_EQ(dynamic_cast<const view::TGBExCncF&>(e).Value(), expected[i].x);
      continue;
    }
    EXPECT_NEAR(e.P2().x(), expected[i].x, 1e-4);
    EXPECT_NEAR(e.P2().y(), expected[i].y, 1e-4);
    EXPECT_NEAR(e.P2().z(), expected[i].z, 1e-4);
  }
}

constexpr int32_t G00 = view::ObjID_ExG00;
constexpr int32_t G01 = view::ObjID_ExG01;
constexpr int32_t F = view::ObjID_ExCncF;

TEST(ContourProcessingTest, RoughsForwardAndBackThenFinishesFromTheFarEnd) {
  TSketch s(0, 0);
  s.Line(10, 0).Line(10, 10);
  const TElementPointers list = s.List();
  view::TView3DList path;
  TLayers layers;
  TCamOpenContourProcessing p(&path, nullptr);
  // In order, the numbers act as the height of the rapids above z 0, the finishing allowance, the
  // tool radius, the side, the total depth and the depth of one pass. Here roughing runs 3 + 0.5 =
  // 3.5 from the contour and finishing runs 3, so the inner corner at x 10 moves to 6.5 and then
  // to 7.
  p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0.5, 3, view::TCorrection::correction_left, 5,
              2);
  p.SetLayer(&layers.g00, &layers.g01a, &layers.g01s);
  p.mzFeed = 100;
  p.mxyFeed = 300;
  p.Process();
  // Depth 5 in steps of 2 gives passes at -2, -4 and a shortened last one at -5. An open contour
  // is cut in alternating directions, so no rapid is needed between passes. The third pass ends at
  // the far end, (6.5, 10), and finishing therefore steps over to (7, 10) and runs back to the
  // start.
  ExpectPath(path,
             {
                 {G00, 0, 3.5, 1},    {F, 100, 0, 0},      {G01, 0, 3.5, -2},   {F, 300, 0, 0},
                 {G01, 6.5, 3.5, -2}, {G01, 6.5, 10, -2},  {F, 100, 0, 0},      {G01, 6.5, 10, -4},
                 {F, 300, 0, 0},      {G01, 6.5, 3.5, -4}, {G01, 0, 3.5, -4},   {F, 100, 0, 0},
                 {G01, 0, 3.5, -5},   {F, 300, 0, 0},      {G01, 6.5, 3.5, -5}, {G01, 6.5, 10, -5},
                 {G01, 7, 10, -5},    {G01, 7, 3, -5},     {G01, 0, 3, -5},     {G00, 0, 3, 1},
             });
  EXPECT_EQ(path.List()[4]->Layer(), &layers.g01s) << "roughing";
  // Element 16 is the sideways step from the roughing to the finishing path; 17 is the first cut
  // along the finished contour.
  EXPECT_EQ(path.List()[17]->Layer(), &layers.g01a) << "finishing";
  EXPECT_EQ(path.List()[0]->Layer(), &layers.g00);
  EXPECT_NEAR(path.List()[0]->P1().z(), 1, 1e-6) << "the first rapid has no length";
}

TEST(ContourProcessingTest, PassCountsAndEmptyPasses) {
  TSketch s(0, 0);
  s.Line(10, 0).Line(10, 10);
  const TElementPointers list = s.List();
  {
    SCOPED_TRACE("T 4, DeltaT 2: two passes, the last at -4, then up");
    view::TView3DList path;
    TCamOpenContourProcessing p(&path, nullptr);
    p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0, 3, view::TCorrection::correction_left, 4,
                2);
    p.Process();
    int plunges = 0;
    // The feeds were left unset, so both kinds of feed item carry 0 and are counted together. The
    // ObjectID test must come first, because the reference cast throws on any other element.
    for (const auto& e : path.List())
      plunges += e->ObjectID() == F && dynamic_cast<const view::TGBExCncF&>(*e).Value() == 0;
    EXPECT_EQ(plunges, 4) << "two z and two xy feed items";
    // With no allowance there is no finishing cut, so the element before the final retract belongs
    // to the last roughing pass.
    EXPECT_NEAR(path.List()[path.GetCount() - 2]->P2().z(), -4, 1e-6);
    EXPECT_EQ(path.List().back()->ObjectID(), G00);
    EXPECT_NEAR(path.List().back()->P2().z(), 1, 1e-6);
  }
  {
    SCOPED_TRACE("no passes: one rapid from PStart to PEnd");
    view::TView3DList path;
    const TVector start(-5, -5, 10), end(20, 20, 10);
    TCamOpenContourProcessing p(&path, nullptr);
    // A pass depth of 0 means no roughing, and with no allowance either nothing is cut. Only the
    // link between the two given points remains, at their own height of 10.
    p.SetParams(&list, nullptr, &start, &end, 1, 0, 3, view::TCorrection::correction_left, 4, 0);
    p.Process();
    ExpectPath(path, {{G00, 20, 20, 10}});
    EXPECT_NEAR(path.List()[0]->P1().x(), -5, 1e-6);
  }
  {
    SCOPED_TRACE("no passes, no start: nothing");
    view::TView3DList path;
    TCamOpenContourProcessing p(&path, nullptr);
    p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0, 3, view::TCorrection::correction_left, 4,
                0);
    p.Process();
    EXPECT_EQ(path.GetCount(), 0);
  }
  {
    SCOPED_TRACE("finishing only: down at the start, forward, up");
    view::TView3DList path;
    TCamOpenContourProcessing p(&path, nullptr);
    // The allowance of 0.5 alone brings on the finishing cut. With no roughing pass before it, it
    // starts at the near end and plunges to -4 in one move, and no feed items are written.
    p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0.5, 3, view::TCorrection::correction_left, 4,
                0);
    p.Process();
    ExpectPath(
        path,
        {{G00, 0, 3, 1}, {G01, 0, 3, -4}, {G01, 7, 3, -4}, {G01, 7, 10, -4}, {G00, 7, 10, 1}});
  }
}

TEST(ContourProcessingTest, ClosedContourSwapsLayersAndFinishesForward) {
  TSketch s(0, 0);
  s.Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  const TElementPointers list = s.List();
  view::TView3DList path;
  TLayers layers;
  TCamLog log;
  TCamClosedContourProcessing p(&path, &log);
  p.SetEnableDebug(true);
  // Radius 1 with allowance 0.5 and depth 3 in steps of 2: two roughing passes, at -2 and -3, then
  // a finishing round 1 inside the square.
  p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0.5, 1, view::TCorrection::correction_left, 3,
              2);
  p.SetLayer(&layers.g00, &layers.g01a, &layers.g01s);
  p.Process();
  // Rapid, two passes of feed, plunge, feed and four sides, then the
  // finishing entry, four sides and the retract.
  ASSERT_EQ(path.GetCount(), 1 + 2 * 7 + 1 + 4 + 1);
  // The layers are the other way round from the open contour: roughing is on g01a here and
  // finishing on g01s.
  EXPECT_EQ(path.List()[4]->Layer(), &layers.g01a) << "roughing";
  // Elements 0 to 14 are the rapid and two passes of seven, so 15 is the step to the finishing
  // start at (1, 1).
  const view::TGraphBase& entry = *path.List()[15];
  EXPECT_NEAR(entry.P2().x(), 1, 1e-4);
  EXPECT_NEAR(entry.P2().y(), 1, 1e-4);
  EXPECT_NEAR(entry.P2().z(), -3, 1e-4);
  EXPECT_EQ(path.List()[16]->Layer(), &layers.g01s) << "finishing";
  EXPECT_NEAR(path.List()[16]->P2().x(), 1 + 8, 1e-4) << "forward along the first side";
  EXPECT_EQ(log.back(), "---------------end contour processing--------------");
}

TEST(ContourProcessingTest, BackwardPassesTurnArcsRoundAndDebugLinesFollowThePasses) {
  TSketch s(0, 0);
  s.Line(10, 0).Ccw(10, 10, 10, 5);
  const TElementPointers list = s.List();
  view::TView3DList path;
  TCamLog log;
  TCamOpenContourProcessing p(&path, &log);
  p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0, 1, view::TCorrection::correction_right, 2, 1);
  p.Process();
  EXPECT_TRUE(log.empty()) << "debugging is off after creation";
  std::vector<int32_t> arcs;
  for (const auto& e : path.List()) {
    if (e->ObjectID() == view::ObjID_ExG02 || e->ObjectID() == view::ObjID_ExG03)
      arcs.push_back(e->ObjectID());
  }
  // The first pass runs the half circle forward as G03. The second, at -2, runs it from its end to
  // its start, which reverses the sense to G02.
  EXPECT_EQ(arcs, (std::vector<int32_t>{view::ObjID_ExG03, view::ObjID_ExG02}));
  // The last element is the retract, so the one before it ends the second pass, back at the start
  // and offset by the radius to y -1.
  const view::TGraphBase& back = *path.List()[path.GetCount() - 2];
  EXPECT_NEAR(back.P2().x(), 0, 1e-4) << "the second pass ends at the start";
  EXPECT_NEAR(back.P2().y(), -1, 1e-4);

  view::TView3DList again;
  // Shares the log with the silent run above, which must have left it empty for the comparison of
  // the whole list below to hold.
  TCamOpenContourProcessing talking(&again, &log);
  talking.SetEnableDebug(true);
  talking.SetParams(&list, nullptr, nullptr, nullptr, 1, 0, 1, view::TCorrection::correction_right,
                    2, 1);
  talking.Process();
  talking.CalcShortestPath(nullptr, nullptr, nullptr);
  // Text, order and number of the lines must match exactly. The element numbers in them are
  // ObjectID values, so 103 is the straight move and 105 the counter-clockwise arc.
  const std::vector<std::string> expected = {
      "Calc element ID103 and element ID105",
      "Set Pe and calc PeStrich and add element 105",
      "------------------- end calc open path -------------------------------",
      "G00 to P1SchruppStrich + DeltaZ  P1.x: 0 P1.y: -1",
      "G01 eintauchen auf -1",
      "Schruppen forward El: 103 Type 2  P1.x: 0 P1.y: -1  P2.x: 10 P2.y: -1",
      "Schruppen forward El: 105 Type 3  P1.x: 10 P1.y: -1  P2.x: 10 P2.y: 11",
      "G01 eintauchen auf -2",
      "Schruppen forward El: 103 Type 2  P1.x: 0 P1.y: -1  P2.x: 10 P2.y: -1",
      "---------------end contour processing--------------",
      "TODO: Calc shortest Path für all holes...",
  };
  EXPECT_EQ(log, expected);
}

TEST(ContourProcessingTest, CreateShapeDrawsTheWall) {
  view::TGBPolyLine poly(0, 0, 0, nullptr, nullptr);
  // The zigzag has 26 points and thus 25 segments, enough that CreateShape draws a wall at every
  // second segment instead of each one.
  for (int i = 1; i <= 25; ++i)
    poly.PLineTo(i, i % 2, 0);
  const TElementPointers geo{&poly};
  view::TView3DList shape;
  TCamOpenContourProcessing p(nullptr, nullptr);
  p.CreateShape(&geo, &shape, 3);
  // The lowered copy, walls at segments 0, 2, ..., 24, the closing line.
  ASSERT_EQ(shape.GetCount(), 1 + 13 + 1);
  EXPECT_NEAR(shape.List()[0]->P1().z(), -3, 1e-6);
  EXPECT_NEAR(shape.List()[2]->P1().x(), 2, 1e-6);
  EXPECT_NEAR(shape.List()[2]->P2().z(), -3, 1e-6);
  // Element 14 closes the wall at the last point, x 25, which no segment starts from.
  EXPECT_NEAR(shape.List()[14]->P1().x(), 25, 1e-6);

  // An element CreateShape cannot draw makes it throw with the class name appended directly to the
  // message, without a space.
  const view::TGBExG03 arc(1, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
  const TElementPointers withArc{&poly, &arc};
  try {
    p.CreateShape(&withArc, &shape, 3);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown class typeTGBExG03");
  }
  // A null geometry list must be accepted without an exception.
  p.CreateShape(nullptr, &shape, 3);
}

}  // namespace
}  // namespace nelvo::modeller
