#include "interpreter/ContourElement.h"
#include "interpreter/ContourSearch.h"

#include <gtest/gtest.h>

#include "ContourProbe.h"
#include "core/CncMoves.h"

namespace nelvo::interp {
namespace {

using probe::TContourSketch;

TEST(ContourSearchTest, WhatMovesInXY) {
  // 0 feed word, 1 plunge, 2 line, 3 full circle, 4 circle too small to be
  // one, 5 lift, 6 arc.
  const TContourSketch sketch = TContourSketch(5, 0, 1)
                                    .Feed(100)
                                    .LineZ(0)
                                    .Line(10, 0)
                                    .Ccw(10, 0, 0, 0)
                                    .Cw(10, 0, 10, 0.0005)
                                    .LineZ(1)
                                    .Cw(10.0004, 0, 10.0002, 0);
  const bool moves[] = {false, false, true, true, false, false, true};
  for (size_t i = 0; i < sketch.List().size(); ++i) {
    EXPECT_EQ(MovesInXY(*sketch.List()[i]), moves[i]) << i;
  }
  // The auxiliary axes keep x and y where they are, whatever their points.
  const core::TCncExG01Aux aux(1, 1, TCVector(0, 0, 0), TCVector(5, 5, 0));
  EXPECT_FALSE(MovesInXY(aux));
  EXPECT_TRUE(IsFullCircle(*sketch.List()[3]));
  EXPECT_FALSE(xyHasChanged(*sketch.List()[3]));
  // Ends 0.0004 apart: a half circle of radius 0.0002, not a full one.
  EXPECT_FALSE(IsFullCircle(*sketch.List()[6]));
}

TEST(ContourSearchTest, Searches) {
  // 0 word, 1 line, 2 lift, 3 line, 4 word
  const TContourSketch sketch =
      TContourSketch(0, 0).Feed(1).Line(10, 0).LineZ(5).Line(20, 0).Feed(2);
  const TCncObjectList& L = sketch.List();
  struct Case {
    int start, next, fullNext;
  };
  const Case cases[] = {{0, 1, 1}, {2, 3, 3}, {4, -1, 1}, {5, -1, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SearchNextIndex(L, c.start), c.next) << c.start;
    EXPECT_EQ(SearchFullNextIndex(L, c.start), c.fullNext) << c.start;
  }
  EXPECT_EQ(SearchPreviousIndex(L, 0), 3);

  const TCncObjectList empty;
  EXPECT_EQ(SearchNextIndex(empty, 0), -2);
  EXPECT_EQ(SearchFullNextIndex(empty, 0), -2);
  const TContourSketch one = TContourSketch(0, 0).Line(1, 0);
  EXPECT_EQ(SearchNextIndex(one.List(), 0), 0);
  EXPECT_EQ(SearchFullNextIndex(one.List(), 0), -2);
  EXPECT_EQ(SearchPreviousIndex(one.List(), 0), -2);
  const TContourSketch still = TContourSketch(0, 0).LineZ(1).Feed(3);
  EXPECT_EQ(SearchNextIndex(still.List(), 0), -1);
  EXPECT_EQ(SearchFullNextIndex(still.List(), 1), -1);
  EXPECT_EQ(SearchPreviousIndex(still.List(), 0), -1);
}

}  // namespace
}  // namespace nelvo::interp
