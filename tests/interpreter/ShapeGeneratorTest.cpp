/*
 * Runs the generators for rectangles, cutouts with slanted sides, round pockets and surface
 * facing, and compares their moves, feed words and log entries with fixed numbers. A test either
 * calls GenerateShape for the bare contour, or fills the generator's fields and hands it to
 * ShapeRun::Go, which runs Process and picks out the flat shape whose path is then indexed.
 * Generators keep their fields between runs, so a test can change one field and run again with a
 * fresh ShapeRun. Refused input shows as an empty path plus a log entry. The last test sweeps many
 * sizes and checks geometry instead of single moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"
#include "interpreter/RoundPocket.h"
#include "interpreter/ShapeGenerator.h"
#include "interpreter/SubDCutout.h"
#include "interpreter/SurfaceFacing.h"

namespace nelvo::interp {
namespace {

using core::TCncObjectList;
using core::TCVector;

// Holds what one run writes: the log, the created objects and the position c0. The node pointer is
// borrowed from root, so it is valid only while root keeps that object.
struct ShapeRun {
  core::TMessageLogger log;
  TCncObjectList root;
  TCVector c0;
  core::TCncFlatShape* node = nullptr;

  // Points the generator at this run's log before Process, so entries of an earlier run stay
  // apart. The search through root is needed because the shape is not always its first object:
  // with compensation active a G40 word stands before it.
  void Go(TMRectangle& g) {
    g.mLog = &log;
    g.Process(1, 2, c0, root);
    for (auto& el : root) {
      if (auto* n = core::ExactCast<core::TCncFlatShape>(el.get())) {
        node = n;
      }
    }
  }
  // Needs a preceding Go that found a shape; until then node is null.
  TCncObjectList& Path() { return node->mPathList; }
  bool Logged(const std::string& text) const {
    for (const auto& e : log.Entries()) {
      if (e.mMsg.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

// Sets the size, corner radius, depth, level step and tool diameter only. Feeds, allowance and
// overlap keep their values, so a test sets those separately before the run. A negative R asks for
// sharp corners.
void SetUpShape(TMRectangle& g, double L, double B, double R, double T, double dz, double d) {
  g.mL = L;
  g.mB = B;
  g.mR = R;
  g.mT = T;
  g.mdz = dz;
  g.md = d;
}

bool At(const TCVector& p, double x, double y) {
  return std::fabs(p.x() - x) < 1e-3 && std::fabs(p.y() - y) < 1e-3;
}

template <class T>
int CountOf(const TCncObjectList& list) {
  int n = 0;
  for (const auto& el : list) {
    n += core::IsExactly<T>(el.get()) ? 1 : 0;
  }
  return n;
}

TEST(ShapeContour, CasesOfTheRoundedRectangle) {
  TMRectangle g(nullptr);
  g.md = 6;
  {
    // With R equal to half of both sides no straight part is left, and the contour is a full
    // circle made of two half arcs.
    TCncObjectList c;
    g.GenerateShape(0, 0, 20, 20, 10, 0, &c);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(At(*c[0]->mP1, -10, 0));
    EXPECT_TRUE(At(*c[0]->mP2, 10, 0));
    EXPECT_TRUE(core::IsExactly<core::TCncExG03>(c[1].get()));
  }
  {
    TCncObjectList c;
    g.GenerateShape(0, 0, 40, 20, -1, 0, &c);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_TRUE(At(*c[0]->mP1, -20, 10));
    EXPECT_TRUE(At(*c[0]->mP2, 20, 10));  // clockwise: along the top first
    EXPECT_EQ(CountOf<core::TCncExG01>(c), 4);
  }
  {
    TCncObjectList c;
    g.GenerateShape(0, 0, 40, 20, 5, 0, &c);
    ASSERT_EQ(c.size(), 8u);
    EXPECT_TRUE(At(*c[0]->mP1, -15, 10));
    EXPECT_TRUE(At(*c[0]->mP2, -20, 5));  // counter-clockwise
    EXPECT_TRUE(core::IsExactly<core::TCncExG03>(c[0].get()));
  }
  {
    // The relief arc runs through the corner (-20, 10) with the tool radius 3. Its ends lie 3 *
    // sqrt(2) = 4.243 from the corner along each side, which gives y = 10 - 4.243 = 5.757 and x =
    // -20 + 4.243 = -15.757.
    TCncObjectList c;
    g.GenerateShape(0, 0, 40, 20, -1, 1, &c);
    ASSERT_EQ(c.size(), 8u);
    auto* arc = core::ExactCast<core::TCncExG02>(c[0].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(At(*arc->mP1, -20, 5.757));
    EXPECT_TRUE(At(*arc->mP2, -15.757, 10));
    EXPECT_NEAR(std::hypot(-20 - arc->mM->x(), 10 - arc->mM->y()), 3, 1e-9);
  }
  EXPECT_EQ(g.GenerateShape(0, 0, 40, 20, 5, 0, nullptr), -1);
}

TEST(ShapeContour, SwapPathRunsBackwardsWithArcsReversed) {
  TMRectangle g(nullptr);
  TCncObjectList c;
  g.GenerateShape(0, 0, 40, 20, 5, 0, &c);
  // The forward contour starts with the arc from (-15, 10) to (-20, 5) and ends with the top line
  // back to (-15, 10). Reversed, the top line comes first and the arc last, now clockwise.
  SwapPath(c);
  EXPECT_TRUE(core::IsExactly<core::TCncExG01>(c[0].get()));
  EXPECT_TRUE(At(*c[0]->mP1, -15, 10));
  EXPECT_TRUE(At(*c[0]->mP2, 15, 10));
  EXPECT_TRUE(core::IsExactly<core::TCncExG02>(c.back().get()));
  EXPECT_TRUE(At(*c.back()->mP2, -15, 10));
}

TEST(RectanglePocket, LevelsRestLevelAndOutline) {
  TMRectangle g(nullptr);
  // Depth 2.5 in steps of 1 gives levels at -1, -2 and a rest level at -2.5. The tool centre runs
  // 3 inside the outline, on 34 x 14 with corner radius 2, hence the start at (-15, 7).
  SetUpShape(g, 40, 20, 5, 2.5, 1, 6);
  g.mFeed = 300;
  g.mSetPlungFeed(100);
  ShapeRun r;
  r.Go(g);
  ASSERT_EQ(r.root.size(), 1u);
  auto& p = r.Path();
  // The count fits four entry moves and words, three levels of eight contour moves, three objects
  // ahead of each of the two later levels, and the final lift: 4 + 24 + 6 + 1.
  ASSERT_EQ(p.size(), 35u);
  EXPECT_EQ(r.node->mGeoList.size(), 24u);
  ASSERT_TRUE(core::IsExactly<core::TCncExG00>(p[0].get()));
  EXPECT_TRUE(At(*p[0]->mP2, -15, 7));
  EXPECT_DOUBLE_EQ(p[0]->mP2->z(), 0.5);
  EXPECT_EQ(p[1]->Hint(), "set feed to F100");
  EXPECT_DOUBLE_EQ(p[2]->mP2->z(), -1);
  EXPECT_EQ(p[3]->Hint(), "set feed to F300");
  EXPECT_EQ(p[23]->Hint(), "Plung feed");
  EXPECT_DOUBLE_EQ(p[24]->mP2->z(), -2.5);
  EXPECT_EQ(p[25]->Hint(), "100 % of feed");
  EXPECT_DOUBLE_EQ(p[34]->mP2->z(), 0.5);
  EXPECT_DOUBLE_EQ(r.c0.z(), 0.5);
  EXPECT_EQ(g.mk, cNotSet);
}

TEST(RectanglePocket, CompensationIsSwitchedOffAround) {
  TMRectangle g(nullptr);
  SetUpShape(g, 40, 20, 5, 2, 1, 6);
  // An active G41 must not shift a path that already allows for the tool radius, so the shape is
  // wrapped in G40 and the restored G41. The feeds stay unset here, which brings both feed
  // warnings.
  g.mG40Mode = 41;
  ShapeRun r;
  r.Go(g);
  ASSERT_EQ(r.root.size(), 3u);
  EXPECT_EQ(r.root[0]->Hint(), "Set G40 ");
  EXPECT_EQ(r.root[2]->Hint(), "Restore G41");
  EXPECT_EQ(static_cast<core::TCncG*>(r.root[2].get())->Value(), 41);
  EXPECT_TRUE(r.Logged("No feed value F set"));
  EXPECT_TRUE(r.Logged("No plunging feed value E set"));
}

TEST(RectanglePocket, RefusedShapesKeepOutlineAndPosition) {
  struct Case {
    double L, B, R, dz, W, d;
    int number;
    const char* text;
  };
  // The rows cover a zero level step, a negative allowance, a width of 5 below the tool diameter
  // 6, and a corner radius of 11 against a half width of 10. Only numbers from 500 up are expected
  // to count as errors, so the first row leaves the error count at zero.
  const Case cases[] = {
      {40, 20, 5, 0, 0, 6, 123, "Parameter dz has to be larger than 0"},
      {40, 20, 5, 1, -0.5, 6, 801, "Tool diameter plus allowance exceeds size of shape"},
      {40, 5, 1, 1, 0, 6, 801, "Tool diameter plus allowance exceeds size of shape"},
      {40, 20, 11, 1, 0, 6, 801, "Corner radius exceeds half the width of shape"},
  };
  for (const auto& c : cases) {
    TMRectangle g(nullptr);
    SetUpShape(g, c.L, c.B, c.R, 2, c.dz, 6);
    g.mds = c.W;
    ShapeRun r;
    r.c0 = TCVector(7, 8, 9);
    r.Go(g);
    EXPECT_TRUE(r.Path().empty()) << c.text;
    EXPECT_FALSE(r.node->mGeoList.empty());
    EXPECT_TRUE(r.Logged(c.text));
    EXPECT_EQ(r.log.ErrorCount(), c.number >= 500 ? 1 : 0);
    EXPECT_TRUE(At(r.c0, 7, 8));
  }
}

TEST(RectanglePocket, FinishingAllowanceAndEntryFeed) {
  TMRectangle g(nullptr);
  SetUpShape(g, 40, 20, 5, 1, 1, 6);
  // Roughing stays 3 + 0.2 = 3.2 away from the outline, so 40 x 20 R5 becomes 33.6 x 13.6 R1.8.
  // The finishing pass then uses the tool radius alone.
  g.mds = 0.2;
  g.mFeed = 333;
  g.mSetPlungFeed(50);
  ShapeRun r;
  r.Go(g);
  auto& p = r.Path();
  // Roughing 33.6 x 13.6 R1.8 starts at (-15, 6.8).
  EXPECT_TRUE(At(*p[0]->mP2, -15, 6.8));
  auto* corner = core::ExactCast<core::TCncExG03>(p[4].get());
  ASSERT_NE(corner, nullptr);
  EXPECT_NEAR(corner->mP2->x(), -16.8, 1e-9);
  size_t i = 0;
  while (i < p.size() && p[i]->Hint() != "20 % feed for finish") {
    ++i;
  }
  ASSERT_LT(i + 3, p.size());
  // 20 % of 333 is 66.6, which is rounded to 67.
  EXPECT_EQ(static_cast<core::TCncF*>(p[i].get())->F(), 67);
  EXPECT_TRUE(At(*p[i + 1]->mP2, -15, 7));  // finishing 34 x 14 R2
  EXPECT_DOUBLE_EQ(p[i + 1]->mP2->z(), -1);
  EXPECT_NEAR(p[i + 3]->mP2->x(), -17, 1e-9);
}

TEST(RectanglePocket, CornerReliefOnSharpCornersOnly) {
  TMRectangle g(nullptr);
  SetUpShape(g, 40, 20, -1, 1, 1, 6);
  g.mEdgeClean = 1;
  ShapeRun r;
  r.Go(g);
  auto& p = r.Path();
  int reliefs = 0;
  // At a corner the centre stands at (17, 7) and moves out diagonally until the tool touches the
  // corner: 20 - 3 / sqrt(2) = 17.8787 and 10 - 3 / sqrt(2) = 7.8787. Filtering on the end point
  // counts the way out but not the way back, so four corners give four hits.
  for (const auto& el : p) {
    if (core::IsExactly<core::TCncExG01>(el.get()) &&
        std::fabs(std::fabs(el->mP2->x()) - 17.8787) < 1e-3) {
      EXPECT_NEAR(std::fabs(el->mP1->x()), 17, 1e-9);
      EXPECT_NEAR(std::fabs(el->mP2->y()), 7.8787, 1e-3);
      ++reliefs;
    }
  }
  EXPECT_EQ(reliefs, 4);
  // A round pocket asks for the relief in vain.
  TMRectangle round(nullptr);
  SetUpShape(round, 20, 20, 10, 1, 1, 6);
  round.mEdgeClean = 1;
  ShapeRun rr;
  rr.Go(round);
  EXPECT_TRUE(rr.Logged("Radius of shape larger than tool radius"));
  EXPECT_EQ(rr.log.WarningCount(), 3);  // with the two feed warnings
  EXPECT_EQ(rr.Path().size(), 7u);      // no relief moves
}

TEST(SubDCutout, ContourAndRadiusCheck) {
  TMSubD g(nullptr);
  TCncObjectList c;
  g.GenerateShape(0, 0, 30, 8, 1, 0, &c);
  ASSERT_EQ(c.size(), 8u);
  EXPECT_TRUE(At(*c[0]->mP1, -14, 4));
  // The sides lean by 10 degrees. The corner arcs' centres are 6 apart in height, so the lower one
  // sits 6 * tan(10°) = 1.058 further in: -14 + 1.058 = -12.942.
  EXPECT_NEAR(c[3]->mP1->x(), -12.942, 1e-3);
  EXPECT_NEAR(c[3]->mP2->x(), 12.942, 1e-3);
  EXPECT_NEAR(c[3]->mP2->y(), -4, 1e-9);
  SetUpShape(g, 30, 8, 1, 1, 1, 2);
  ShapeRun r;
  r.Go(g);
  EXPECT_FALSE(r.Path().empty());
  // Tool radius 1.5 no longer fits the corner radius 1, while the diameter 2 used above just does.
  g.md = 3;
  ShapeRun refused;
  refused.Go(g);
  EXPECT_TRUE(refused.Path().empty());
  EXPECT_TRUE(refused.Logged("Check radius for pocket."));
  EXPECT_EQ(refused.log.ErrorCount(), 1);
}

TEST(RoundPocket, CircleLevelsWithRingsAndHelix) {
  TMRdPocket g(nullptr);
  SetUpShape(g, 20, 20, 10, 2, 1, 6);
  // The centre circle has radius 10 - 3 = 7 and cuts from 4 to 10. The ring of radius 2.5 clears
  // out to 5.5, so the two overlap and leave no uncut band.
  g.mOverlap = 1;
  g.mFeed = 100;
  g.mSetPlungFeed(50);
  ShapeRun r;
  r.Go(g);
  auto& p = r.Path();
  EXPECT_TRUE(At(*p[0]->mP2, -2.5, 0));
  EXPECT_DOUBLE_EQ(p[0]->mP2->z(), 0);
  EXPECT_EQ(p[1]->Hint(), "set feed050.000");
  EXPECT_DOUBLE_EQ(p[2]->mP2->z(), -1);
  EXPECT_EQ(p[3]->Hint(), "set feed100.000");
  // ring r 2.5, half-feed step to (-7, 0), circle r 7
  EXPECT_TRUE(At(*p[4]->mP2, 2.5, 0));
  EXPECT_EQ(static_cast<core::TCncF*>(p[6].get())->F(), 50);
  EXPECT_TRUE(At(*p[7]->mP2, -7, 0));
  EXPECT_TRUE(At(*p[9]->mP2, 7, 0));
  EXPECT_EQ(CountOf<core::TCncExG00>(p), 3);  // approach, one way back, retract
  EXPECT_TRUE(At(*p.back()->mP1, -7, 0));
  EXPECT_DOUBLE_EQ(p.back()->mP2->z(), 0);

  g.mPlungMode = 1;
  ShapeRun h;
  h.Go(g);
  auto& hp = h.Path();
  // The helix turns around the start point (-2.5, 0) with radius 2.7, so the angle below is
  // measured from there and not from the pocket's centre.
  EXPECT_NEAR(hp[2]->mP2->x(), -2.5 + 2.7, 1e-9);
  const double a1 = std::atan2(hp[3]->mP2->y(), hp[3]->mP2->x() + 2.5);
  EXPECT_NEAR(a1 * 180 / M_PI, 31.3, 0.05);

  // This pocket leaves a path radius of only 7 - 3 = 4, whereas a helix of 2.7 around x = -2.5
  // would reach -5.2; the tool goes straight down although mPlungMode asks for the helix.
  TMRdPocket small(nullptr);
  SetUpShape(small, 14, 14, 7, 1, 1, 6);
  small.mOverlap = 1;
  small.mPlungMode = 1;
  ShapeRun s;
  s.Go(small);
  EXPECT_DOUBLE_EQ(s.Path()[2]->mP1->z(), 0);
  EXPECT_TRUE(At(*s.Path()[2]->mP2, -2.5, 0));  // straight down
}

TEST(RoundPocket, SpiralWithoutStepFallsBackToRings) {
  TMRdPocket g(nullptr);
  SetUpShape(g, 20, 20, 10, 1, 1, 6);
  g.mOverlap = 0;
  g.mRoughMode = cROUGH_SPIRAL_STD;
  ShapeRun r;
  r.Go(g);
  EXPECT_TRUE(r.Logged("No spiral step O, pocket cleared with rings"));
  EXPECT_FALSE(r.Path().empty());
  g.mOverlap = 1;
  ShapeRun sp;
  sp.Go(g);
  // The spiral is made of many short straight moves, which tells it apart from rings built of
  // arcs.
  EXPECT_GT(CountOf<core::TCncExG01>(sp.Path()), 300);
}

TEST(RoundPocket, SlotAlongYIsBuiltAlongXAndTurned) {
  TMRdPocket g(nullptr);
  g.md = 6;
  g.mOverlap = 0;
  TCncObjectList c;
  TCVector end;
  g.GenerateShape(0, 0, 10, 40, 5, 0, &c, end);
  EXPECT_EQ(g.mDeltaq, -90);
  // The list still holds the slot as laid along x: the end centre is at -20 + 5 = -15 and the path
  // radius is 5 - 3 = 2. The turn is reported separately in mDeltaq.
  EXPECT_TRUE(At(*c[0]->mP1, -15, 2));
}

TEST(SurfaceFacing, MeanderPasses) {
  TMRectSurface g(nullptr);
  SetUpShape(g, 100, 20, 0, 1, 1, 6);
  // Passes start 3 inside the edge at y = -7 and step by 6 - 1 = 5 to -2 and 3. The next would be
  // 8, so it is held at 7, and the last link is a half turn only 4 across.
  g.mOverlap = 1;
  TCncObjectList c;
  TCVector end;
  g.GenerateShape(0, 0, 100, 20, 0, 1, &c, end);
  ASSERT_EQ(c.size(), 7u);
  EXPECT_NEAR(c[0]->mP1->y(), -7, 1e-9);
  EXPECT_NEAR(c[2]->mP1->y(), -2, 1e-9);
  EXPECT_NEAR(c[4]->mP1->y(), 3, 1e-9);
  auto* up = core::ExactCast<core::TCncExG03>(c[5].get());
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(At(*up->mP1, 50, 3));
  EXPECT_TRUE(At(*up->mP2, 50, 7));
  EXPECT_TRUE(At(*c[6]->mP2, -50, 7));

  TCncObjectList wide;
  g.GenerateShape(0, 0, 100, 21, 0, 1, &wide, end);
  ASSERT_EQ(wide.size(), 9u);
  EXPECT_NEAR(wide[6]->mP1->y(), 7.5, 1e-9);
  EXPECT_TRUE(core::IsExactly<core::TCncExG02>(wide[7].get()));
  EXPECT_TRUE(At(*wide[8]->mP2, 50, 7.5));

  g.mOverlap = 4;
  ShapeRun r;
  r.Go(g);
  EXPECT_TRUE(r.Path().empty());
  EXPECT_TRUE(r.Logged("size of overlap larger than tool radius "));
  g.mOverlap = 1;
  g.mB = 5;
  ShapeRun narrow;
  narrow.Go(g);
  EXPECT_TRUE(narrow.Path().empty());
  EXPECT_EQ(narrow.log.ErrorCount(), 1);
}

// The first case asks for 100000 / 0.00002 = 5e9 levels, more than a 32-bit integer holds; the
// second needs about 1e9 helix turns for a depth of 1. Both must be turned down before the moves
// are built.
TEST(ShapeGenerators, HugeCountsAreRefused) {
  TMRectangle g(nullptr);
  SetUpShape(g, 40, 20, 5, 100000, 0.00002, 6);
  ShapeRun r;
  r.Go(g);
  EXPECT_TRUE(r.Path().empty());
  EXPECT_TRUE(r.Logged("Too many moves for one command"));
  TMRdPocket h(nullptr);
  SetUpShape(h, 20, 20, 10, 1, 1, 6);
  h.mPlungMode = 1;
  h.mPitch = 1e-9;
  ShapeRun hr;
  hr.Go(h);
  EXPECT_TRUE(hr.Path().empty());
  EXPECT_TRUE(hr.Logged("Too many moves for one command"));
}

// Every tool-centre point below the surface must leave the tool inside the
// outline: arcs are sampled at one degree.
double WorstDistance(const TMRectangle& g, const TCncObjectList& path, bool yOnly) {
  // Stays at this value when no point is below the surface, so an empty path passes every upper
  // limit; the caller therefore counts the paths that hold moves.
  double worst = -1e300;
  auto check = [&](double x, double y, double z) {
    if (z >= g.mP.z() - 1e-9) {
      return;
    }
    // Turning back by mPhi around mP gives the point's y in the shape's own axes. Facing is
    // limited only across its width, since its passes run to the very ends in x and the tool
    // overhangs there.
    const double phi = -g.mPhi * M_PI / 180;
    const double ly = (x - g.mP.x()) * std::sin(phi) + (y - g.mP.y()) * std::cos(phi);
    const double dist = yOnly ? std::fabs(ly) - g.mB / 2 : g.OutlineDistance(x, y);
    // The distance is negative inside the outline, so adding the tool radius gives zero when the
    // tool just touches it and a positive value when it cuts beyond.
    worst = std::max(worst, dist + g.md / 2);
  };
  for (const auto& el : path) {
    if (!el->mP1 || !el->mP2) {
      continue;
    }
    check(el->mP2->x(), el->mP2->y(), el->mP2->z());
    if (const auto* arc = dynamic_cast<const core::TCncExG02*>(el.get())) {
      const double mx = arc->mM->x();
      const double my = arc->mM->y();
      const double r = std::hypot(el->mP1->x() - mx, el->mP1->y() - my);
      for (int k = 0; k < 360; ++k) {
        // Over-sampling the full circle is safe: every ring is convex.
        check(mx + r * std::cos(k * M_PI / 180), my + r * std::sin(k * M_PI / 180), el->mP2->z());
      }
    }
  }
  return worst;
}

TEST(ShapeGenerators, ToolStaysInsideTheOutline) {
  struct Size {
    double L, B, R;
  };
  // These include a circle, slots in both directions, sharp corners and sizes barely wider than
  // the 6 tool, such as 20 x 10.2 and 10.5 x 10.5. With the loops below, 13 sizes in 24 settings
  // and four generators make 1248 runs.
  const Size sizes[] = {{40, 20, 5},  {40, 20, -1}, {20, 20, 10},  {40, 10, 5}, {10, 40, 5},
                        {20, 40, 5},  {20, 12, 5},  {20, 10.2, 5}, {14, 14, 7}, {10.5, 10.5, 5},
                        {30, 8, 3.5}, {40, 12, 2},  {20, 40, 3}};
  int checked = 0;
  for (const auto& s : sizes) {
    for (double W : {0.0, 0.5}) {
      for (double d : {1.0, 6.0}) {
        for (double O : {0.0, 0.3 * d, d / 2}) {
          for (uint8_t M : {0, 1}) {
            const std::string label = std::to_string(s.L) + "x" + std::to_string(s.B) + " R" +
                                      std::to_string(s.R) + " W" + std::to_string(W) + " d" +
                                      std::to_string(d) + " O" + std::to_string(O) + " M" +
                                      std::to_string(M);
            // The order matters: index 3 must remain the facing generator, because the check below
            // switches to the y-only limit by that index.
            std::vector<std::unique_ptr<TMRectangle>> gens;
            gens.push_back(std::make_unique<TMRectangle>(nullptr));
            gens.push_back(std::make_unique<TMSubD>(nullptr));
            auto rd = std::make_unique<TMRdPocket>(nullptr);
            rd->mOverlap = O;
            rd->mPlungMode = M;
            gens.push_back(std::move(rd));
            auto sf = std::make_unique<TMRectSurface>(nullptr);
            sf->mOverlap = O;
            gens.push_back(std::move(sf));
            for (size_t k = 0; k < gens.size(); ++k) {
              auto& g = *gens[k];
              SetUpShape(g, s.L, s.B, s.R, 2.5, 1, d);
              g.mds = W;
              // An origin off zero, a surface at z = 1 and a turn of 30 degrees make a missed
              // shift or rotation show up as a point outside the outline.
              g.mP = TCVector(3, -4, 1, 0);
              g.mPhi = 30;
              ShapeRun r;
              r.Go(g);
              const double worst = WorstDistance(g, r.Path(), k == 3);
              EXPECT_LE(worst, 1e-3) << label << " generator " << k;
              checked += r.Path().empty() ? 0 : 1;
            }
          }
        }
      }
    }
  }
  // Refused combinations are allowed, but without this count the test would also pass if every
  // generator refused everything.
  EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace nelvo::interp
