#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"
#include "interpreter/PocketPathCreator.h"
#include "interpreter/ShapeGenerator.h"

namespace nelvo::interp {
namespace {

using core::TCncObjectList;
using core::TCVector;

// The creator's pattern is single precision.
constexpr double tol = 1e-4;

bool At(const TCVector& p, double x, double y) {
  return std::fabs(p.x() - x) < tol && std::fabs(p.y() - y) < tol;
}

struct Creator {
  TRoundedRectPocketPathCreator c;
  Creator(double A, double B, double R, double d, double u) : c(A, B, R, d, u, 0) {}
};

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
  const double u = std::sin(M_PI / 4) * 2;
  EXPECT_TRUE(At(*oi[8]->mP2, -(15 - 1 - u), 5 - 1 - u));
  EXPECT_TRUE(At(*oi[10]->mP2, 15 - 1 - u, -(5 - 1 - u)));
  // In-out: the same moves backwards, clockwise arcs turned into
  // counter-clockwise ones with the same centre.
  EXPECT_TRUE(At(*io.front()->mP1, -12.5858, 2.5858));
  EXPECT_TRUE(At(*io.back()->mP2, -15, 7));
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
    EXPECT_EQ(back.mN, 0);
    EXPECT_EQ(back.mPL, 0);
    EXPECT_EQ(back.mP1->z(), 0);
  }
  // Outline (8) and the corner-centre rectangle (4) and the tool marks.
  EXPECT_GE(k.c.ContourList().size(), 12u);
  k.c.Reset();
  EXPECT_TRUE(oi.empty() && io.empty() && k.c.ContourList().empty());
}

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
  for (size_t i = 1; i < oi.size(); ++i) {
    EXPECT_TRUE(At(*oi[i]->mP1, oi[i - 1]->mP2->x(), oi[i - 1]->mP2->y())) << i;
  }
  k.c.mSetZ(-3);
  EXPECT_EQ(k.c.PathListInOut().front()->mP1->z(), -3);
  EXPECT_EQ(oi.back()->mP2->z(), -3);
}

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

}  // namespace
}  // namespace nelvo::interp
