/*
 * Checks pocket clearing at two levels: the flat ring-and-rectangle pattern of the path creator,
 * then the depth levels, feeds and retract that the pocket generator builds around such a pattern.
 * The creator tests compare end points and arc centres worked out by hand for small pockets. The
 * generator tests go through PocketRun, which supplies the log, the root list and the start
 * position and picks the shape node out of the result. SetUpPocket must fill the dimensions before
 * each run, and a run moves the start position on. The last test drops the fixed figures and
 * measures sampled tool positions against the pocket outline over many sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"
#include "interpreter/PocketBase.h"
#include "interpreter/PocketPathCreator.h"
#include "interpreter/ShapeGenerator.h"

namespace nelvo::interp {
namespace {

using core::TCncObjectList;
using core::TCVector;

// The creator's pattern is single precision.
constexpr double tol = 1e-4;

// Compares x and y and ignores z; checks that depend on the level need At3.
bool At(const TCVector& p, double x, double y) {
  return std::fabs(p.x() - x) < tol && std::fabs(p.y() - y) < tol;
}

struct Creator {
  TRoundedRectPocketPathCreator c;
  Creator(double A, double B, double R, double d, double u) : c(A, B, R, d, u, 0) {}
};

// The tool centre keeps d/2 = 3 from the outline, so the ring's arcs have radius 5 - 3 = 2 about
// corner centres at (±15, ±5). The top side therefore starts at (-15, 5 + 2) and the first arc
// ends at (15 + 2, 5). Of the 13 moves, 0 to 7 are the ring, 8 is the line in and 9 to 12 are the
// rectangle.
TEST(PocketPathCreator, RingThenInnerRectangle) {
  Creator k(40, 20, 5, 6, 1);
  ASSERT_EQ(k.c.CalcPocket(), 0);
  const auto& oi = k.c.PathListOutIn();
  const auto& io = k.c.PathListInOut();
  // One ring (t 2), the line in and the rectangle ±12.586 x ±2.586.
  ASSERT_EQ(oi.size(), 13u);
  ASSERT_EQ(io.size(), 13u);
  EXPECT_TRUE(At(*oi.front()->mP1, -15, 7));
  EXPECT_TRUE(At(*oi[1]->mP2, 17, 5));
  EXPECT_TRUE(core::IsExactly<core::TCncExG02>(oi[1].get()));
  // The rectangle's corner lies 1 + 1.4142 inside the corner centre on both axes: 15 - 2.4142 =
  // 12.5858 and 5 - 2.4142 = 2.5858.
  const double u = std::sin(M_PI / 4) * 2;
  EXPECT_TRUE(At(*oi[8]->mP2, -(15 - 1 - u), 5 - 1 - u));
  EXPECT_TRUE(At(*oi[10]->mP2, 15 - 1 - u, -(5 - 1 - u)));
  // In-out: the same moves backwards, clockwise arcs turned into
  // counter-clockwise ones with the same centre.
  EXPECT_TRUE(At(*io.front()->mP1, -12.5858, 2.5858));
  EXPECT_TRUE(At(*io.back()->mP2, -15, 7));
  // Move i outwards-in pairs with move 12 - i of the other list, and its end points are swapped.
  for (size_t i = 0; i < oi.size(); ++i) {
    const auto& fwd = *oi[i];
    const auto& back = *io[io.size() - 1 - i];
    EXPECT_TRUE(At(*back.mP1, fwd.mP2->x(), fwd.mP2->y())) << i;
    EXPECT_TRUE(At(*back.mP2, fwd.mP1->x(), fwd.mP1->y())) << i;
    if (const auto* cw = core::ExactCast<core::TCncExG02>(&fwd)) {
      const auto* ccw = core::ExactCast<core::TCncExG03>(&back);
      ASSERT_NE(ccw, nullptr) << i;
      EXPECT_TRUE(At(*ccw->mM, cw->mM->x(), cw->mM->y()));
    } else {
      EXPECT_TRUE(core::IsExactly<core::TCncExG01>(&back)) << i;
    }
    // Pattern moves carry no block number or program line, and they lie at z 0 until mSetZ places
    // them.
    EXPECT_EQ(back.mN, 0);
    EXPECT_EQ(back.mPL, 0);
    EXPECT_EQ(back.mP1->z(), 0);
  }
  // Outline (8) and the corner-centre rectangle (4) and the tool marks.
  EXPECT_GE(k.c.ContourList().size(), 12u);
  // oi and io are references to the creator's own lists, so they show the clearing without being
  // fetched again.
  k.c.Reset();
  EXPECT_TRUE(oi.empty() && io.empty() && k.c.ContourList().empty());
}

// A 20 x 40 pocket is computed as 40 x 20 and turned by 90 degrees, (x, y) becoming (-y, x). The
// angle set here is 0, so that turn comes from the creator itself. The offset is added last: (-15,
// 7) turns into (-7, -15) and ends at (93, 35).
TEST(PocketPathCreator, NarrowSideIsLaidAlongXAndTurnedBack) {
  Creator k(20, 40, 5, 6, 1);
  k.c.mOffsett.Assign(100, 50, 0);
  k.c.mSetPhi(0);
  ASSERT_EQ(k.c.CalcPocket(), 0);
  const auto& io = k.c.PathListInOut();
  ASSERT_EQ(io.size(), 13u);
  // (-15, 7) turned by 90 degrees and moved.
  EXPECT_TRUE(At(*io.back()->mP2, 100 - 7, 50 - 15));
  EXPECT_TRUE(At(*io.front()->mP1, 100 - 2.5858, 50 - 12.5858));
  // The ring's first arc about the corner centre (15, 5), turned.
  const auto* arc = core::ExactCast<core::TCncExG03>(io[io.size() - 2].get());
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(At(*arc->mM, 100 - 5, 50 + 15));
}

TEST(PocketPathCreator, RefusedPatternsBuildNothing) {
  struct Case {
    double A, B, R, d, u;
    int32_t result;
  };
  // The step between rings is d - u, so an overlap of 6 or 7 with a 6 mm tool leaves none or a
  // negative one. In the last case the step is 1e-7; crossing a radius of 500 that way would take
  // billions of rings, so the pattern is refused for its size.
  const Case cases[] = {
      {40, 20, 3, 6, 1, ERR_POCKET_RADIUS_ERROR},    // R = d/2
      {40, 20, 0, 6, 1, ERR_POCKET_RADIUS_ERROR},    // sharp corners
      {40, 20, 2.9, 6, 1, ERR_POCKET_RADIUS_ERROR},  // R < d/2
      {40, 20, 3.5, 6, 5, ERR_POCKET_RADIUS_ERROR},  // n = round(-2.5) = -2: empty
      {40, 20, 5, 6, 6, cPocketNoStep},
      {40, 20, 5, 6, 7, cPocketNoStep},
      {4000, 2000, 500, 6, 6 - 1e-7, cPocketTooLarge},
  };
  for (const auto& cs : cases) {
    Creator k(cs.A, cs.B, cs.R, cs.d, cs.u);
    EXPECT_EQ(k.c.CalcPocket(), cs.result) << cs.R << " " << cs.u;
    EXPECT_TRUE(k.c.PathListOutIn().empty());
    EXPECT_TRUE(k.c.PathListInOut().empty());
  }
}

TEST(PocketPathCreator, ManyRingsAndRectanglesStayConnected) {
  Creator k(60, 41, 15, 4, 1);
  ASSERT_EQ(k.c.CalcPocket(), 0);
  const auto& oi = k.c.PathListOutIn();
  ASSERT_GT(oi.size(), 40u);
  // A gap between rings would become a cut straight across the pocket, so each start is held
  // against the end before it.
  for (size_t i = 1; i < oi.size(); ++i) {
    EXPECT_TRUE(At(*oi[i]->mP1, oi[i - 1]->mP2->x(), oi[i - 1]->mP2->y())) << i;
  }
  // The height is set after the pattern was calculated and reaches both existing lists, without a
  // second CalcPocket.
  k.c.mSetZ(-3);
  EXPECT_EQ(k.c.PathListInOut().front()->mP1->z(), -3);
  EXPECT_EQ(oi.back()->mP2->z(), -3);
}

// The shape comes from the arguments of GenerateShape, which is why a creator built with zero
// dimensions will do. With side 10 and R 5 no straight part is left, and two half circles remain,
// from the top to the bottom and back. At 40 x 20 the four sides and four arcs give 8 moves.
TEST(PocketPathCreator, ContourCircleStartsOnTop) {
  TRoundedRectPocketPathCreator c(0, 0, 0, 0, 0, 0);
  TCncObjectList list;
  EXPECT_EQ(c.GenerateShape(1, 2, TCVector(), 10, 10, 5, nullptr), -1);
  c.GenerateShape(1, 2, TCVector(), 10, 10, 5, &list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(At(*list[0]->mP1, 0, 5));
  EXPECT_TRUE(At(*list[0]->mP2, 0, -5));
  EXPECT_TRUE(At(*list[1]->mP2, 0, 5));
  EXPECT_TRUE(core::IsExactly<core::TCncExG03>(list[1].get()));
  list.clear();
  c.GenerateShape(1, 2, TCVector(), 40, 20, 5, &list);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_TRUE(At(*list[0]->mP1, -15, 10));
}

// Surroundings of one generator run. The log and c0 carry over from one Go to the next, while root
// and node start afresh. Path() needs a node, so a run that may add none has to check node first.
struct PocketRun {
  core::TMessageLogger log;
  TCncObjectList root;
  TCVector c0{7, 8, 20, 0};
  core::TCncFlatShape* node = nullptr;

  void Go(TPocketBase& g) {
    g.mLog = &log;
    root.clear();
    node = nullptr;
    g.Process(1, 2, c0, root);
    for (auto& el : root) {
      // The node can stand between the words that switch compensation off and on again, so it is
      // found by its type and not by its position.
      if (auto* n = core::ExactCast<core::TCncFlatShape>(el.get())) {
        node = n;
      }
    }
  }
  TCncObjectList& Path() { return node->mPathList; }
  bool Logged(int32_t no, const std::string& text) const {
    for (const auto& e : log.Entries()) {
      if (e.mErrorNo == no && e.mMsg.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

// Feeds, allowance, position, angle and safety distance keep the generator's defaults unless the
// test sets them afterwards.
void SetUpPocket(TPocketBase& g, double L, double B, double R, double T, double dz, double d,
                 double O) {
  g.mL = L;
  g.mB = B;
  g.mR = R;
  g.mT = T;
  g.mdz = dz;
  g.md = d;
  g.mOverlap = O;
}

bool At3(const TCVector& p, double x, double y, double z) {
  return At(p, x, y) && std::fabs(p.z() - z) < tol;
}

TEST(RoundedRectPocket, LevelsPlungedAtTheCentreClearedOutwards) {
  TRoundedRectPocket g(nullptr);
  SetUpPocket(g, 40, 20, 5, 2, 1, 6, 1);
  PocketRun r;
  r.Go(g);
  ASSERT_NE(r.node, nullptr);
  const auto& p = r.Path();
  // Rapid, 2 x (feed, plunge, feed, 13 moves), the rapid back, the retract.
  ASSERT_EQ(p.size(), 35u);
  const double hx = -12.5858;
  const double hy = 2.5858;
  EXPECT_TRUE(core::IsExactly<core::TCncExG00>(p[0].get()));
  EXPECT_TRUE(At3(*p[0]->mP1, 7, 8, 20));
  EXPECT_TRUE(At3(*p[0]->mP2, hx, hy, 1));
  // A level takes 16 entries: feed, plunge, feed and 13 pattern moves. The first starts at 1,
  // after the approach, and the second at 18, because entry 17 is the rapid back to the centre.
  // The last pattern move is therefore at level + 15.
  for (size_t level : {1u, 18u}) {
    const double z = level == 1 ? -1 : -2;
    const auto* plungeFeed = core::ExactCast<core::TCncF>(p[level].get());
    ASSERT_NE(plungeFeed, nullptr);
    // No feeds were set, so 50 for plunging and 100 for clearing are the fallback values; messages
    // 124 and 125 report this without counting as errors.
    EXPECT_EQ(plungeFeed->F(), 50);
    EXPECT_EQ(plungeFeed->Hint(), "set feed to F50");
    EXPECT_TRUE(At3(*p[level + 1]->mP2, hx, hy, z));
    EXPECT_EQ(p[level + 1]->mN, 1);
    EXPECT_EQ(core::ExactCast<core::TCncF>(p[level + 2].get())->F(), 100);
    EXPECT_TRUE(At3(*p[level + 3]->mP1, hx, hy, z));
    EXPECT_EQ(p[level + 3]->mN, 0);
    EXPECT_EQ(p[level + 3]->mPL, 0);
    EXPECT_TRUE(At3(*p[level + 15]->mP2, -15, 7, z));
  }
  EXPECT_TRUE(core::IsExactly<core::TCncExG00>(p[17].get()));
  // The return to the centre stays at z -1, on the level just cleared, and the tool is not lifted
  // between levels.
  EXPECT_TRUE(At3(*p[17]->mP2, hx, hy, -1));
  EXPECT_TRUE(core::IsExactly<core::TCncExG00>(p[34].get()));
  EXPECT_TRUE(At3(*p[34]->mP2, -15, 7, 1));
  // Process writes the end of the retract back into c0, so whatever follows the pocket starts
  // there.
  EXPECT_TRUE(At3(r.c0, -15, 7, 1));
  EXPECT_TRUE(r.Logged(124, "No feed value F"));
  EXPECT_TRUE(r.Logged(125, "No plunging feed value E"));
  EXPECT_EQ(r.log.ErrorCount(), 0);
  // Outline: top and bottom (8 each) and the verticals.
  EXPECT_EQ(r.node->mGeoList.size(), 24u);
  EXPECT_TRUE(g.PocketPathCreator()->PathListInOut().empty());
}

// The surface is at z 2, so a safety distance of 5 puts approach and retract at 7. The second run
// of the same generator uses 2 + 1 = 3, since the distance set by the caller is used up by one
// pocket.
TEST(RoundedRectPocket, SafetyDistanceHoldsForOnePocket) {
  TRoundedRectPocket g(nullptr);
  SetUpPocket(g, 40, 20, 5, 1.5, 1, 6, 1);
  g.mFeed = 300;
  g.mPlungFeed = 80;
  g.mP = TCVector(10, 20, 2, 0);
  g.mdSafety = 5;
  PocketRun r;
  r.Go(g);
  ASSERT_FALSE(r.Path().empty());
  EXPECT_NEAR(r.Path().front()->mP2->z(), 7, tol);
  EXPECT_NEAR(r.Path().back()->mP2->z(), 7, tol);
  // The rest level after one full pass: back to the centre, then plunged.
  bool rest = false;
  for (const auto& el : r.Path()) {
    rest = rest || el->Hint() == "Plung feed";
  }
  EXPECT_TRUE(rest);
  // Depth 1.5 in steps of 1 gives levels at z 1 and 0.5. The entry before the retract is the last
  // cut and must lie on the rest level.
  EXPECT_NEAR(r.Path()[r.Path().size() - 2]->mP2->z(), 0.5, tol);
  r.Go(g);
  EXPECT_NEAR(r.Path().front()->mP2->z(), 3, tol);
  EXPECT_NEAR(r.Path().back()->mP2->z(), 3, tol);
}

TEST(RoundedRectPocket, RefusedPocketsKeepOutlineAndPosition) {
  struct Case {
    double L, B, R, W, dz, O;
    int32_t no;
    const char* text;
  };
  // The size cases rest on simple limits: a 6 mm tool does not fit a width of 5, and a radius of
  // 10.5 exceeds half of 20. A negative allowance is refused with the same message as a tool that
  // is too large.
  const Case cases[] = {
      {40, 20, 3, 0, 1, 1, 800, "Check radius for pocket."},
      {40, 20, 0, 0, 1, 1, 800, "Check radius for pocket."},
      {40, 20, 5, 2.5, 1, 1, 800, "Check radius for pocket."},  // R - W < d/2
      {40, 20, 3.5, 0, 1, 5, 800, "Check radius for pocket."},  // empty pattern
      {40, 20, 5, 0, 1, 6, 126, "Overlapping greater equal than tool diameter"},
      {40, 20, 5, 0, 0, 1, 123, "Parameter dz has to be larger than 0"},
      {40, 20, 5, -0.5, 1, 1, 801, "Tool diameter plus allowance exceeds size of shape"},
      {40, 5, 2.5, 0, 1, 1, 801, "Tool diameter plus allowance exceeds size of shape"},
      {40, 20, 10.5, 0, 1, 1, 801, "Corner radius exceeds half the width of shape"},
  };
  for (const auto& cs : cases) {
    TRoundedRectPocket g(nullptr);
    SetUpPocket(g, cs.L, cs.B, cs.R, 2, cs.dz, 6, cs.O);
    g.mds = cs.W;
    PocketRun r;
    r.Go(g);
    ASSERT_NE(r.node, nullptr);
    EXPECT_TRUE(r.Path().empty()) << cs.no << " R" << cs.R;
    EXPECT_FALSE(r.node->mGeoList.empty());
    EXPECT_TRUE(r.Logged(cs.no, cs.text)) << cs.no << " R" << cs.R;
    EXPECT_TRUE(At3(r.c0, 7, 8, 20));
    // Numbers from 500 up count as errors in this table; those in the 120s are logged but leave
    // the error count at 0.
    EXPECT_EQ(r.log.ErrorCount(), cs.no >= 500 ? 1 : 0) << cs.no;
    EXPECT_TRUE(g.PocketPathCreator()->PathListOutIn().empty());
  }
  TRoundedRectPocket g(nullptr);
  SetUpPocket(g, 40, 20, 3, 2, 1, 6, 1);
  PocketRun r;
  r.Go(g);
  EXPECT_EQ(r.log.Entries().back().FullText(),
            "Error 00800: Program line 00003: Check radius for pocket.");
}

// A depth of 1000 in steps of 0.00002 would need 50 million levels. The second pocket's overlap is
// just below the tool diameter, so it passes as a step but asks for far too many rings; unlike an
// overlap equal to the diameter, this counts as an error.
TEST(RoundedRectPocket, HugeLevelCountsAreRefused) {
  TRoundedRectPocket g(nullptr);
  SetUpPocket(g, 40, 20, 5, 1000, 0.00002, 6, 1);
  PocketRun r;
  r.Go(g);
  EXPECT_TRUE(r.Path().empty());
  EXPECT_EQ(r.log.ErrorCount(), 1);
  TRoundedRectPocket tiny(nullptr);
  SetUpPocket(tiny, 4000, 2000, 500, 1, 1, 6, 5.9999999);
  PocketRun t;
  t.Go(tiny);
  EXPECT_TRUE(t.Path().empty());
  EXPECT_TRUE(t.Logged(126, "Overlapping"));
  EXPECT_EQ(t.log.ErrorCount(), 1);
}

TEST(RoundedRectPocket, NarrowSideAlongXAndFinishingPass) {
  TRoundedRectPocket g(nullptr);
  SetUpPocket(g, 20, 40, 5, 1, 1, 6, 1);
  g.mFeed = 333;
  g.mPlungFeed = 50;
  g.mds = 0.5;
  g.mG40Mode = 41;
  PocketRun r;
  r.Go(g);
  ASSERT_EQ(r.root.size(), 3u);
  EXPECT_EQ(r.root[0]->Hint(), "Set G40 ");
  EXPECT_EQ(r.root[2]->Hint(), "Restore G41");
  const auto& p = r.Path();
  // Roughing 19 x 39 R4.5: the outer ring starts at (-15, 6.5) before the
  // further turn by 90 degrees.
  size_t finish = 0;
  // Entry 0 is the approach, so an index still at 0 after the search means that no finishing pass
  // was found.
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i]->Hint() == "20 % feed for finish") {
      finish = i;
    }
  }
  ASSERT_GT(finish, 0u);
  // 20 % of 333 is 66.6, rounded to 67. This slow feed applies to the step of 0.5 from the roughed
  // wall at -6.5 out to the final path at -7.
  EXPECT_EQ(core::ExactCast<core::TCncF>(p[finish].get())->F(), 67);
  EXPECT_TRUE(At3(*p[finish + 1]->mP1, -6.5, -15, -1));
  EXPECT_TRUE(At3(*p[finish + 1]->mP2, -7, -15, -1));
  EXPECT_EQ(p[finish + 2]->Hint(), "Set feed for finish");
  // 34 x 14 R2, counter-clockwise, closed, turned.
  ASSERT_EQ(p.size(), finish + 3 + 8 + 1);
  EXPECT_TRUE(core::IsExactly<core::TCncExG03>(p[finish + 3].get()));
  EXPECT_TRUE(At3(*p[finish + 10]->mP2, -7, -15, -1));
  EXPECT_EQ(p[finish + 3]->mN, 1);
  EXPECT_TRUE(At3(*p.back()->mP2, -7, -15, 1));
}

// Without a creator nothing is added to the root list, not even a node with the outline, so Path()
// must not be used here.
TEST(PocketBase, WithoutCreatorOnlyTheMessage) {
  TPocketBase g(nullptr);
  SetUpPocket(g, 40, 20, 5, 1, 1, 6, 1);
  PocketRun r;
  r.Go(g);
  EXPECT_TRUE(r.root.empty());
  EXPECT_TRUE(r.Logged(128, "Pocket path creator not assigend"));
}

// The tool must stay inside the pocket at every point below the surface:
// arcs sampled at one degree along their own sweep.
double WorstDistance(const TPocketBase& g, const TCncObjectList& path) {
  TMRectangle shape(nullptr);
  shape.mL = g.mL;
  shape.mB = g.mB;
  shape.mR = g.mR;
  shape.mP = g.mP;
  shape.mPhi = g.mPhi;
  // An empty path returns this start value and would pass any upper limit, so the caller has to
  // count the paths that really held moves.
  double worst = -1e300;
  auto check = [&](double x, double y, double z) {
    if (z < g.mP.z() - 1e-9) {
      worst = std::max(worst, shape.OutlineDistance(x, y) + g.md / 2);
    }
  };
  for (const auto& el : path) {
    if (!el->mP1 || !el->mP2) {
      continue;
    }
    // Both ends are tested at the height of the move's end. A plunge thus counts as being at depth
    // throughout, while moves ending on or above the surface are skipped.
    check(el->mP1->x(), el->mP1->y(), el->mP2->z());
    check(el->mP2->x(), el->mP2->y(), el->mP2->z());
    // The exact type, not this cast, decides the direction of the arc.
    if (const auto* arc = dynamic_cast<const core::TCncExG02*>(el.get())) {
      const double mx = arc->mM->x();
      const double my = arc->mM->y();
      const double r = std::hypot(el->mP1->x() - mx, el->mP1->y() - my);
      const double a1 = std::atan2(el->mP1->y() - my, el->mP1->x() - mx);
      double sweep = std::atan2(el->mP2->y() - my, el->mP2->x() - mx) - a1;
      const bool cw = core::IsExactly<core::TCncExG02>(el.get());
      // Brings the angle difference into the arc's direction: from 90 to 0 degrees is -90
      // clockwise but 270 counter-clockwise. Zero is shifted too, so an arc ending where it starts
      // is sampled as a full turn.
      while (cw ? sweep >= 0 : sweep <= 0) {
        sweep += cw ? -2 * M_PI : 2 * M_PI;
      }
      // The end points were checked above, so sampling leaves out 0 and 360. The step is a 360th
      // of the sweep, a quarter of a degree on a quarter circle.
      for (int k = 1; k < 360; ++k) {
        const double a = a1 + sweep * k / 360;
        check(mx + r * std::cos(a), my + r * std::sin(a), el->mP2->z());
      }
    }
  }
  return worst;
}

// The pocket is moved, turned by 30 degrees and given a rest level, so errors in placing the
// pattern show up as well as errors in the pattern.
TEST(RoundedRectPocket, ToolStaysInsideThePocket) {
  struct Size {
    double L, B, R;
  };
  const Size sizes[] = {{40, 20, 5}, {40, 20, 3.2}, {20, 20, 10}, {40, 10, 5},
                        {10, 40, 5}, {20, 40, 5},   {20, 12, 5},  {20, 10.2, 5},
                        {14, 14, 7}, {60, 41, 15},  {40, 12, 4},  {100, 80, 30}};
  int checked = 0;
  for (const auto& s : sizes) {
    for (double W : {0.0, 0.5}) {
      for (double d : {1.0, 6.0}) {
        for (double O : {0.0, 0.3 * d, d / 2}) {
          TRoundedRectPocket g(nullptr);
          SetUpPocket(g, s.L, s.B, s.R, 2.5, 1, d, O);
          g.mds = W;
          g.mP = TCVector(3, -4, 1, 0);
          g.mPhi = 30;
          PocketRun r;
          r.Go(g);
          EXPECT_LE(WorstDistance(g, r.Path()), 1e-3)
              << s.L << "x" << s.B << " R" << s.R << " W" << W << " d" << d << " O" << O;
          checked += r.Path().empty() ? 0 : 1;
        }
      }
    }
  }
  // 12 sizes, 2 allowances, 2 tools and 3 overlaps make 144 pockets. Some are rightly refused, but
  // more than 100 must have a path, or the distance check would prove little.
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace nelvo::interp
