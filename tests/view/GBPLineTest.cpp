/*
 * Builds polylines point by point and checks that the element and its segments stay in step.
 * PLineTo appends a segment from the current P2 to the new point, and the segment takes over
 * layer, layer index and state as they are at that moment. Later state changes, swaps, moves and
 * selection act on the whole chain, while the extent and hits are worked out from the segments. A
 * polyline without segments is legal: it can be copied, grown and stored, but draws nothing and
 * cannot be hit.
 */
#include "view/GBPLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/BinaryStream.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::RecordingCanvas;

// (0, 0) -> (10, 0) -> (10, 10) -> (0, 10)
TGBPLine MakeHook(const TProjection* projection, TLayer* layer) {
  // Both forms of PLineTo are used on purpose, so the tests built on this shape cover coordinates
  // and vectors alike.
  TGBPLine p(0, 0, 0, projection, layer);
  p.PLineTo(10, 0, 0);
  p.PLineTo(TVector(10, 10, 0));
  p.PLineTo(0, 10, 0);
  return p;
}

TEST(GBPLineTest, SegmentsChainFromP1AndTakeLayerIndexAndState) {
  TLayer layer;
  TGBPLine p(1, 2, 3, nullptr, &layer);
  EXPECT_EQ(p.ObjectID(), 4);
  ExpectAt(p.P2(), 1, 2, 3);
  // Index and state are set before the first PLineTo because a new segment takes its values from
  // the polyline when it is appended.
  p.SetLayerListIndexOf(4);
  p.SetState(sfArrow | sfSelected, true);
  p.PLineTo(5, 5, 5);
  p.PLineTo(6, 6, 6);
  ASSERT_EQ(p.LineList().size(), 2u);
  const TGBLine& second = *p.LineList()[1];
  ExpectAt(second.P1(), 5, 5, 5);
  ExpectAt(p.P2(), 6, 6, 6);
  EXPECT_EQ(second.Layer(), &layer);
  EXPECT_EQ(second.LayerListIndexOf(), 4);
  EXPECT_EQ(second.State(), sfVisible | sfArrow | sfSelected);

  // A point beyond the limits is refused and changes nothing.
  EXPECT_THROW(p.PLineTo(0, 2e10, 0), ECoordError);
  EXPECT_EQ(p.LineList().size(), 2u);
  ExpectAt(p.P2(), 6, 6, 6);
}

TEST(GBPLineTest, ArrowStateReachesEverySegmentAndStaysOnTheLast) {
  TGBPLine p = MakeHook(nullptr, nullptr);
  p.SetState(sfArrow, true);
  for (const auto& s : p.LineList())
    EXPECT_NE(s->State() & sfArrow, 0);
  p.SetState(sfArrow, false);
  for (const auto& s : p.LineList())
    EXPECT_EQ(s->State() & sfArrow, 0);
  p.SetState(sfArrow, true);
  // This changes the segment behind the back of the polyline, whose own state still has sfArrow.
  // The next SetState, even for an unrelated bit, passes the arrow on to the last segment again.
  p.LineList().back()->SetState(sfArrow, false);
  p.SetState(sfMarkedP1, true);  // any later change puts the last head back
  EXPECT_NE(p.LineList().back()->State() & sfArrow, 0);
}

TEST(GBPLineTest, SwapPolyReversesTheTravel) {
  TGBPLine p(0, 0, 0, nullptr, nullptr);
  p.PLineTo(1, 0, 0);
  p.PLineTo(1, 1, 0);
  // The path (0, 0), (1, 0), (1, 1) becomes (1, 1), (1, 0), (0, 0). Both the order of the segments
  // and the ends within each segment must turn round, or the chain would break at (1, 0).
  p.SwapPoly();
  ExpectAt(p.P1(), 1, 1);
  ExpectAt(p.P2(), 0, 0);
  ExpectAt(p.LineList()[0]->P1(), 1, 1);
  ExpectAt(p.LineList()[0]->P2(), 1, 0);
  ExpectAt(p.LineList()[1]->P2(), 0, 0);
  EXPECT_FALSE(p.GetClosed());
  p.PLineTo(1, 1, 0);
  EXPECT_TRUE(p.GetClosed());
  // Having no segments counts as open, so closing needs at least a travelled path and not just
  // matching ends.
  EXPECT_FALSE(TGBPLine(nullptr).GetClosed());
}

TEST(GBPLineTest, CopiesOwnTheirSegmentsAndCanGrow) {
  TGBPLine empty(2, 2, 2, nullptr, nullptr);
  // An empty polyline has no segment to take an end from, so the copy must carry P2 itself for
  // PLineTo to start at (2, 2, 2).
  const auto copy = empty.clone();
  auto& grown = dynamic_cast<TGBPLine&>(*copy);
  grown.PLineTo(3, 3, 3);
  EXPECT_EQ(grown.LineList().size(), 1u);

  TGBPLine hook = MakeHook(nullptr, nullptr);
  const auto twin = hook.clone();
  // Had the copy shared its segments, this change would show up in the twin as 99.
  hook.LineList()[0]->P2().SetX(99);
  ExpectAt(dynamic_cast<TGBPLine&>(*twin).LineList()[0]->P2(), 10, 0);
  EXPECT_EQ(TGBPolyLine(nullptr).clone()->ObjectID(), 7);
}

TEST(GBPLineTest, MovingBothEndsTranslatesTheWhole) {
  TGBPLine p = MakeHook(nullptr, nullptr);
  // Moving takes two calls in this order. ChangeP1 touches just the start of the first segment;
  // ChangeP2 then shifts the remaining points, here by (5, 5, 1), so (10, 0, 0) becomes (15, 5,
  // 1). Between the calls the shape is distorted.
  p.ChangeP1(TVector(5, 5, 1));
  ExpectAt(p.LineList()[0]->P1(), 5, 5, 1);
  ExpectAt(p.LineList()[0]->P2(), 10, 0);  // ends stay until ChangeP2
  p.ChangeP2(TVector(5, 15, 1));
  ExpectAt(p.LineList()[0]->P2(), 15, 5, 1);
  ExpectAt(p.LineList()[2]->P1(), 15, 15, 1);
  ExpectAt(p.P2(), 5, 15, 1);
}

TEST(GBPLineTest, SelectionAndExtentComeFromTheSegments) {
  const TProjection projection;
  TGBPLine p = MakeHook(&projection, nullptr);
  // At zoom 2 the corners are (0, 0), (20, 0), (20, 20) and (0, 20) on screen. Top is the larger y
  // and bottom the smaller one.
  Show(p, 2);
  EXPECT_EQ(p.GetLeft(), 0);
  EXPECT_EQ(p.GetRight(), 20);
  EXPECT_EQ(p.GetTop(), 20);
  EXPECT_EQ(p.GetBottom(), 0);
  EXPECT_EQ(p.GetPLeft().y, 20);  // ties go to the later segment
  EXPECT_EQ(p.GetPRight().y, 0);  // and to the earlier one
  // (10, 10) is exactly 10 pixels from all three segments, and that already counts as a miss.
  EXPECT_FALSE(p.SelectXY(10, 10));
  EXPECT_TRUE(p.SelectXY(20, 11));  // the second segment
  // One hit selects the whole chain, not just the segment under the point, and the second hit
  // below clears it everywhere.
  for (const auto& s : p.LineList())
    EXPECT_NE(s->State() & sfSelected, 0);
  EXPECT_TRUE(p.SelectXY(20, 11));
  EXPECT_EQ(p.State() & sfSelected, 0);
  for (const auto& s : p.LineList())
    EXPECT_EQ(s->State() & sfSelected, 0);
  EXPECT_TRUE(p.Include(15, 15, 25, 25));  // the third segment starts at (20, 20)
  // This window lies within the extent of the hook but holds none of its corners and crosses none
  // of its segments, so the extent alone is not enough.
  EXPECT_FALSE(p.Include(1, 1, 5, 5));
  EXPECT_FALSE(TGBPLine(nullptr).SelectXY(0, 0));
}

TEST(GBPLineTest, DrawingOnAHiddenLayerKeepsMarksAndLabels) {
  const TProjection projection;
  TLayer layer;
  TGBPLine p = MakeHook(&projection, &layer);
  p.SetState(sfMarkedP2, true);
  p.SetTextM("mid");
  Show(p);
  RecordingCanvas canvas;
  p.Draw(canvas);
  EXPECT_EQ(canvas.Lines().size(), 3u);
  // The segments took the label flag too and write their empty labels.
  const auto texts = canvas.Texts();
  // Three empty texts come from the segments and one from the polyline, which writes its own after
  // them, so "mid" is at index 3.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3].text, "mid");
  EXPECT_EQ(texts[3].points[0].x, 10);  // the middle of the second segment
  EXPECT_EQ(texts[3].points[0].y, 5);

  layer.SetVisible(false);
  // The canvas keeps adding to its list, so the calls of the first Draw have to go before the next
  // count.
  canvas.clear();
  p.Draw(canvas);
  EXPECT_TRUE(canvas.Lines().empty());
  // With the segments silent on the hidden layer, what remains is the mark and the label of the
  // polyline itself.
  EXPECT_EQ(canvas.Circles().size(), 1u);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0].text, "mid");

  TGBPLine none(0, 0, 0, &projection, &layer);
  none.SetState(sfMarkedP1, true);
  canvas.clear();
  none.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
}

TEST(GBPLineTest, TheRecordStoresEveryEndPoint) {
  TGBPLine hook(0, 0, 0, nullptr, nullptr);
  hook.PLineTo(10, 0, 0);
  hook.PLineTo(10, 10, 0);
  hook.PLineTo(0, 10, 0);
  const auto bytes = StoredBytes(hook);
  // The base record takes 34 bytes, the segment count 4, and each end point three floats: 34 + 4 +
  // 3 * 12 = 74. Without segments it stops after the count, at 38.
  EXPECT_EQ(bytes.size(), 74u);
  TGBPLine empty(1, 2, 3, nullptr, nullptr);
  const auto none = StoredBytes(empty);
  ASSERT_EQ(none.size(), 38u);
  EXPECT_EQ(std::vector<uint8_t>(none.end() - 4, none.end()), std::vector<uint8_t>(4, 0));

  platform::BinaryReader r(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
  const TGBPLine read(r);
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(read.LineList().size(), 3u);
  // Segment starts are not stored; reading takes each one from the end of the segment before it.
  ExpectAt(read.LineList()[1]->P1(), 10, 0);
  ExpectAt(read.P2(), 0, 10);

  platform::BinaryReader r0(std::vector<uint8_t>(none.begin() + 4, none.end()));
  const TGBPLine read0(r0);
  EXPECT_TRUE(read0.LineList().empty());
  // With no end points to read, P2 has to fall back on the stored base point and not on the
  // origin.
  ExpectAt(read0.P2(), 1, 2, 3);
}

}  // namespace
}  // namespace nelvo::view
