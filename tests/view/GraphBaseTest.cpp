/*
 * Pins down the behaviour shared by the drawing elements: coordinate limits, state bits, hit
 * tests, labels, marks, copies and the stored record. An element holds two points, a state word
 * and pointers to a projection and a layer; Show sets zoom and pan, after which hits, extents and
 * drawing work in screen pixels. Drawing needs both a layer and the visible flag. A record holds a
 * layer position in place of the layer itself, so an element that has been read stays without a
 * layer until SetLayer or SetLayerList gives it one.
 */
#include "view/GraphBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/Layer.h"
#include "view/LayerList.h"

namespace nelvo::view {
namespace {

using test::MessageOf;
using test::RecordingCanvas;

// Neither value is a usable coordinate. NaN also fails every ordered comparison, so a plain
// "greater than the limit" check would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GraphBaseTest, CoordinatesBeyondTheLimitsAreRefusedWithTheFirstBadValue) {
  const TProjection projection;
  struct Case {
    std::vector<double> six;
    std::string message;
  };
  // The coordinates are checked in the order x1, y1, z1, x2, y2, z2, and the first bad one is
  // named, as the last two rows show. NaN is reported as over the limit. The second blank after
  // "over" stands where the negative limit has its minus sign.
  const std::vector<Case> cases = {
      {{2e10, 0, 0, 0, 0, 0}, "x1=20000000000.00 over  10000000000.00"},
      {{0, 0, 0, 0, 0, -2e10}, "z2=-20000000000.00 under -10000000000.00"},
      {{kNaN, 0, 0, 0, 0, 0}, "x1=NAN over  10000000000.00"},
      {{0, 0, -kInf, 0, 0, 0}, "z1=-INF under -10000000000.00"},
      {{0, 3e10, 0, 0, -5e10, 0}, "y1=30000000000.00 over  10000000000.00"},
      {{0, 0, 0, 0, kNaN, 2e10}, "y2=NAN over  10000000000.00"},
  };
  for (const Case& c : cases) {
    const auto& v = c.six;
    EXPECT_EQ(
        MessageOf([&] { TGraphBase(v[0], v[1], v[2], v[3], v[4], v[5], &projection, nullptr); }),
        c.message);
  }
  // The check does not depend on a projection being given.
  EXPECT_THROW(TGraphBase(1e11, 0, 0, 0, 0, 0, nullptr, nullptr), ECoordError);
  // The vector constructor names the point and the axis, "P2.y", where the coordinate constructor
  // writes "y2".
  EXPECT_EQ(MessageOf([&] {
              TGraphBase(TVector(0, 0, 0), TVector(0, -1.5e10, 0), &projection, nullptr);
            }),
            "P2.y=-15000000000.00 under -10000000000.00");
  EXPECT_EQ(MessageOf([&] { TGraphBase(TVector(0, 0, 2e10), TVector(), &projection, nullptr); }),
            "P1.z=20000000000.00 over  10000000000.00");

  // The limits themselves are allowed.
  const TGraphBase edge(1e10, -1e10, 0, 0, 0, 1e10, &projection, nullptr);
  // 1e10 is 9765625 * 1024 and fits a float exactly, so the limit can be compared without a
  // tolerance.
  EXPECT_EQ(edge.P1().x(), 1e10f);
  EXPECT_EQ(edge.P1().y(), -1e10f);
}

TEST(GraphBaseTest, ANewElementIsVisibleOnlyAndCarriesItsClassId) {
  const TProjection projection;
  TLayer layer;
  const TGraphBase a(&projection);
  const TGraphBase b(1, 2, 3, 4, 5, 6, &projection, &layer);
  const TGraphBase c(TVector(1, 2, 3), TVector(4, 5, 6), &projection, &layer);
  // The three constructors have to agree, so a default added to one of them must be added to the
  // others.
  for (const TGraphBase* e : {&a, &b, &c}) {
    EXPECT_EQ(e->State(), sfVisible);
    EXPECT_EQ(e->ObjectID(), 1);
    EXPECT_EQ(e->className(), "TGraphBase");
    EXPECT_EQ(e->P1().Projection(), &projection);
  }
  EXPECT_EQ(a.Layer(), nullptr);
  EXPECT_EQ(c.Layer(), &layer);
  EXPECT_EQ(c.P2().z(), 6);
}

TEST(GraphBaseTest, SetStateSetsOrClearsExactlyTheGivenBits) {
  struct Case {
    uint16_t before, bits;
    bool enable;
    uint16_t after;
  };
  for (const Case& c : {Case{0x83, 0x80, false, 0x03}, Case{0x01, 0x0202, true, 0x0203},
                        Case{0x01, 0x8000, true, 0x8001}, Case{0xFFFF, 0x74, false, 0xFF8B}}) {
    TGraphBase e(nullptr);
    // A new element already has sfVisible, so the state is emptied first; otherwise a starting
    // value without bit 0 would not be set exactly.
    e.SetState(0xFFFF, false);
    e.SetState(c.before, true);
    e.SetState(c.bits, c.enable);
    EXPECT_EQ(e.State(), c.after);
  }
}

TEST(GraphBaseTest, PointHitsAreStrictlyWithinTheSnapAndToggle) {
  const TProjection projection;
  TGraphBase e(100, 100, 0, 200, 200, 0, &projection, nullptr);
  Show(e);
  // The snap is 10 pixels, and a distance of exactly 10 on one axis is a miss.
  EXPECT_FALSE(e.SelectXY(110, 100));
  EXPECT_FALSE(e.SelectXY(100, 90));
  EXPECT_EQ(e.State() & sfSelected, 0);
  // Each axis is compared by itself: 9 and 9 are both below 10 and give a hit, although the
  // straight distance is about 12.7.
  EXPECT_TRUE(e.SelectXY(109, 91));
  EXPECT_NE(e.State() & sfSelected, 0);
  EXPECT_TRUE(e.SelectXY(109, 91));
  EXPECT_EQ(e.State() & sfSelected, 0);
}

TEST(GraphBaseTest, MarkingPrefersP1AndNeverClears) {
  const TProjection projection;
  // P1 and P2 are just 3 pixels apart, so the click at (1, 0) is within the snap of both and shows
  // which one wins.
  TGraphBase e(0, 0, 0, 3, 0, 0, &projection, nullptr);
  Show(e);
  EXPECT_FALSE(e.MarkXY(1, 0));  // nothing enabled
  e.SetState(sfMarkedP1Enable | sfMarkedP2Enable, true);
  EXPECT_TRUE(e.MarkXY(1, 0));
  EXPECT_EQ(e.State() & (sfMarkedP1 | sfMarkedP2), sfMarkedP1);
  // Unlike SelectXY, a second hit is no toggle: it succeeds again and the mark stays.
  EXPECT_TRUE(e.MarkXY(1, 0));
  EXPECT_EQ(e.State() & sfMarkedP1, sfMarkedP1);
  EXPECT_FALSE(e.MarkXY(20, 0));
}

TEST(GraphBaseTest, WindowSelectionByDragDirection) {
  const TProjection projection;
  TGraphBase e(50, 50, 0, 150, 60, 0, &projection, nullptr);
  Show(e);
  EXPECT_FALSE(e.SelectWindow(10, 10, 100, 100));  // left to right: wholly inside
  EXPECT_EQ(e.State() & sfSelected, 0);
  // The first corner has the larger x, which is what tells this drag from the one above. P2 at
  // (150, 60) is still outside.
  EXPECT_TRUE(e.SelectWindow(100, 10, 10, 100));  // right to left: P1 inside is enough
  EXPECT_TRUE(e.SelectWindow(10, 10, 150, 60));   // edges belong to the window
  // The element was already selected by the call before, so a window adds to the selection and
  // does not toggle it.
  EXPECT_NE(e.State() & sfSelected, 0);
  // The corners may come in either order. Moving one edge from 50 to 51 below is enough to leave
  // P1 outside.
  EXPECT_TRUE(e.Inside(150, 60, 50, 50));
  EXPECT_FALSE(e.Inside(51, 50, 150, 60));
}

TEST(GraphBaseTest, ExchangingPointsAndMeasuringAlongTheElement) {
  const TProjection projection;
  TGraphBase e(0, 0, 0, 10, 0, 0, &projection, nullptr);
  const TCadVector* first = &e.P1();
  e.ChangeP12();
  EXPECT_EQ(e.P1().x(), 10);
  // ChangeP12 remembers that the points are exchanged, and a second call takes that back. SwapP1P2
  // below exchanges them without touching this flag.
  EXPECT_TRUE(e.changedP1P2());
  e.ChangeP12();
  EXPECT_EQ(e.P1().x(), 0);
  EXPECT_FALSE(e.changedP1P2());
  e.SwapP1P2();
  // The address stays while x changes from 0 to 10, so the swap exchanges the values inside the
  // two points, and a reference to P1 held elsewhere remains valid.
  EXPECT_EQ(&e.P1(), first);
  EXPECT_EQ(e.P1().x(), 10);
  EXPECT_FALSE(e.changedP1P2());
  // Puts P1 back at the origin, because the lambda values below are measured from P1 towards P2.
  e.SwapP1P2();

  EXPECT_DOUBLE_EQ(e.GetLambda(TVector(10, 0, 0)), 1);
  EXPECT_DOUBLE_EQ(e.GetLambda(TVector(0, 0, 0)), 0);
  EXPECT_DOUBLE_EQ(e.GetLambda(TVector(5, 0, 0)), 0.5);
  const TGraphBase dot(3, 3, 3, 3, 3, 3, &projection, nullptr);
  // An element of no length has no direction to measure along; the result is 0 instead of a
  // division by zero.
  EXPECT_EQ(dot.GetLambda(TVector(5, 0, 0)), 0);
}

TEST(GraphBaseTest, ScreenExtentAndWorldYRange) {
  const TProjection projection;
  TGraphBase e(30, 5, 0, 10, 40, 0, &projection, nullptr);
  // With zoom 2 and pan (5, 10), x = 30 becomes 30 * 2 - 5 = 55 and y = 40 becomes 40 * 2 - 10 =
  // 70. GetMinY and GetMaxY stay in world units.
  Show(e, 2, 5, 10);
  EXPECT_EQ(e.GetLeft(), 15);
  EXPECT_EQ(e.GetRight(), 55);
  EXPECT_EQ(e.GetBottom(), 0);
  EXPECT_EQ(e.GetTop(), 70);
  EXPECT_EQ(e.GetPLeft().x, 15);
  EXPECT_EQ(e.GetPRight().x, 55);
  EXPECT_EQ(e.GetMinY(), 5);
  EXPECT_EQ(e.GetMaxY(), 40);
  EXPECT_EQ(e.ZoomFactor(), 2);
  EXPECT_EQ(e.XPan(), 5);
  EXPECT_EQ(e.YPan(), 10);
}

TEST(GraphBaseTest, MarksAreRedCirclesOfRadiusFourAndEight) {
  const TProjection projection;
  TLayer layer(1, "L", clLime, TPenStyle::psDash, 3, true, false);
  TGraphBase e(10, 20, 0, 50, 60, 0, &projection, &layer);
  // P1 gets just the enable flag and P2 both flags, which separates the two sizes: enabling draws
  // the circle of radius 4, the mark itself the one of radius 8.
  e.SetState(sfMarkedP1Enable | sfMarkedP2 | sfMarkedP2Enable, true);
  Show(e);
  RecordingCanvas canvas;
  e.Draw(canvas);
  const auto circles = canvas.Circles();
  ASSERT_EQ(circles.size(), 3u);
  const std::vector<std::pair<TPoint, int32_t>> expected = {
      {{10, 20}, 4}, {{50, 60}, 4}, {{50, 60}, 8}};
  for (size_t i = 0; i < circles.size(); ++i) {
    EXPECT_EQ(circles[i].centre.x, expected[i].first.x);
    EXPECT_EQ(circles[i].centre.y, expected[i].first.y);
    EXPECT_EQ(circles[i].radius, expected[i].second);
    // Marks ignore the lime, dashed, 3 wide pen of the layer.
    EXPECT_EQ(circles[i].pen.Color, clRed);
    EXPECT_EQ(circles[i].pen.Width, 2);
  }
  const auto first = canvas.Of(test::CanvasOp::Ellipse).front().points;
  EXPECT_EQ(first[0].x, 14);  // (x + r, y + r) first
  EXPECT_EQ(first[1].y, 16);
}

TEST(GraphBaseTest, LabelsUseTheLabelSizeAndTheLayerColour) {
  const TProjection projection;
  TLayer layer(1, "L", clAqua, TPenStyle::psSolid, 1, true, false);
  TGraphBase e(11, 20, 0, 20, 31, 0, &projection, &layer);
  // Size and colour are chosen to differ from what is expected below, so only the font name may
  // come through.
  const TFont big{"Courier", 24, true, clRed};
  e.SetFont(&big);
  e.SetTextP1("a");
  e.SetTextP2("b");
  e.SetTextM("m");
  // Setting a text also switches on its flag; without the flag the label would not be drawn.
  EXPECT_EQ(e.State(), sfVisible | sfTextP1 | sfTextP2 | sfTextM);
  Show(e);
  RecordingCanvas canvas;
  e.Draw(canvas);
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  // P1's label starts on the point itself, while P2's is 10 pixels further along y: 31 + 10 = 41.
  const std::vector<std::pair<std::string, TPoint>> expected = {
      {"a", {11, 20}}, {"b", {20, 41}}, {"m", {16, 26}}};  // middle 15.5, 25.5 to even
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected[i].first);
    EXPECT_EQ(texts[i].points[0].x, expected[i].second.x);
    EXPECT_EQ(texts[i].points[0].y, expected[i].second.y);
    EXPECT_EQ(texts[i].font.Size, 10);
    EXPECT_EQ(texts[i].font.Name, "Courier");
    EXPECT_EQ(texts[i].font.Color, clAqua);
    EXPECT_EQ(texts[i].brush.Style, TBrushStyle::bsClear);
  }
}

TEST(GraphBaseTest, NoLayerOrNoVisibleFlagDrawsNothing) {
  const TProjection projection;
  TLayer layer;
  TGraphBase bare(0, 0, 0, 1, 1, 0, &projection, nullptr);
  TGraphBase hidden(0, 0, 0, 1, 1, 0, &projection, &layer);
  hidden.SetState(sfVisible, false);
  for (TGraphBase* e : {&bare, &hidden}) {
    // Marks and a label are switched on so that there is something to draw; an element with
    // nothing switched on would leave the canvas empty anyway.
    e->SetState(sfMarkedP1 | sfMarkedP2, true);
    e->SetTextM("x");
    Show(*e);
    RecordingCanvas canvas;
    e->Draw(canvas);
    EXPECT_TRUE(canvas.calls().empty());
  }
}

TEST(GraphBaseTest, TheDrawingTakesThePenModeOfTheLayer) {
  const TProjection projection;
  TLayer layer;
  layer.Pen().Mode = TPenMode::pmXor;
  TGraphBase e(0, 0, 0, 1, 1, 0, &projection, &layer);
  e.SetState(sfMarkedP1, true);
  Show(e);
  RecordingCanvas canvas;
  e.Draw(canvas);
  ASSERT_EQ(canvas.Circles().size(), 1u);
  // The pen of a mark is thus a mixture: fixed colour and width, but the mode of the layer.
  EXPECT_EQ(canvas.Circles()[0].pen.Mode, TPenMode::pmXor);
}

TEST(GraphBaseTest, ACopyIsIndependentAndAlwaysCarriesTheLabelFlags) {
  const TProjection projection;
  TLayer layer;
  int info = 0;
  TGraphBase e(1, 2, 3, 4, 5, 6, &projection, &layer);
  e.SetN(42);
  e.SetInfoPtr(&info);
  e.SetCAMState(cmScrub, true);
  e.SetState(sfArrow, true);
  e.SetLayerListIndexOf(7);
  const auto copy = e.clone();
  // The original has none of the three label flags, so they are added by the copying and not taken
  // over.
  EXPECT_EQ(copy->State(), sfVisible | sfArrow | sfTextP1 | sfTextP2 | sfTextM);
  EXPECT_EQ(copy->N(), 42);
  // Layer, projection and info pointer are shared with the original; the points are separate, as
  // the change to P1 below shows.
  EXPECT_EQ(copy->InfoPtr(), &info);
  EXPECT_EQ(copy->CAMState(), cmScrub);
  EXPECT_EQ(copy->Layer(), &layer);
  EXPECT_EQ(copy->LayerListIndexOf(), 7);
  EXPECT_EQ(copy->P2().Projection(), &projection);
  e.P1().SetX(99);
  EXPECT_EQ(copy->P1().x(), 1);
}

TEST(GraphBaseTest, TheLayerListGivesTheLayerAtTheStoredIndexOrItsDefault) {
  TLayerList list;
  list.Add(std::make_unique<TLayer>(1, "one", clRed, TPenStyle::psSolid, 1, true, false));
  TLayer own;
  TGraphBase e(nullptr);
  e.SetLayer(&own);
  // A null list leaves the present layer in place.
  e.SetLayerList(nullptr);
  EXPECT_EQ(e.Layer(), &own);
  e.SetLayerListIndexOf(1);
  // The lookup uses the index stored at the time of this call, so the index has to be set first.
  // The added layer is found at 1, not 0.
  e.SetLayerList(&list);
  EXPECT_EQ(e.Layer()->Name(), "one");
  e.SetLayerListIndexOf(5);
  e.SetLayerList(&list);
  // Index 5 is past the end of the list, and the default layer is used instead of failing.
  EXPECT_EQ(e.Layer(), list.DefaultLayer());
}

TEST(GraphBaseTest, TheBaseRecordHoldsPointsStateAndTheLayerPosition) {
  TLayerList list;
  list.Add(std::make_unique<TLayer>(1, "one", clRed, TPenStyle::psSolid, 1, true, false));
  // Add returns the position in the list, which is used straight away to get at the layer, since
  // its ownership has passed to the list.
  TLayer* const two = list.LayerList()[list.Add(std::make_unique<TLayer>(
                                           2, "two", clRed, TPenStyle::psSolid, 1, true, false))]
                          .get();
  TGraphBase e(1, 2, 3, 4, 5, 6, nullptr, two);
  e.SetState(sfArrow, true);
  const std::vector<uint8_t> bytes = StoredBytes(e);
  ASSERT_EQ(bytes.size(), 34u);
  EXPECT_EQ(bytes[0], 1);
  // The bytes from 28 on are the state as 16 bits and the layer position as 32 bits, low byte
  // first: 0x0081 and 2.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.end()),
            (std::vector<uint8_t>{0x81, 0, 2, 0, 0, 0}));
  // The index was not set by hand; storing works it out from the layer and leaves it in the
  // element.
  EXPECT_EQ(e.LayerListIndexOf(), 2);

  // Without a layer, or with one outside any list, the position is 0.
  TLayer loose;
  e.SetLayer(&loose);
  // Byte 30 is the low byte of the layer position, behind 4 bytes of id, 24 of points and 2 of
  // state.
  EXPECT_EQ(StoredBytes(e)[30], 0);
  EXPECT_EQ(e.LayerListIndexOf(), 0);

  platform::BinaryReader r(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
  const TGraphBase read(r);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(read.P1().y(), 2);
  EXPECT_EQ(read.P2().z(), 6);
  EXPECT_EQ(read.State(), 0x81);
  EXPECT_EQ(read.LayerListIndexOf(), 2);
  // Just the position comes back from the record. SetLayerList can turn it into a layer later, and
  // the projection has to be set separately.
  EXPECT_EQ(read.Layer(), nullptr);
  EXPECT_EQ(read.P1().Projection(), nullptr);
}

TEST(GraphBaseTest, ARecordWithANonFinitePointIsRefused) {
  for (const float bad :
       {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    // The record is written by hand, without the class id, because an element with such a point
    // could not be built in order to store it.
    platform::BinaryWriter w;
    for (const float v : {1.0f, 2.0f, 3.0f, 4.0f, bad, 6.0f})
      w.WriteSingle(v);
    w.WriteUInt16(1);
    w.WriteInt32(0);
    platform::BinaryReader r(w.Data());
    // Braces are needed here: with parentheses the statement would declare a variable named r
    // instead of reading from the stream. The error is one of the stream, not the ECoordError of
    // the other constructors.
    EXPECT_THROW(TGraphBase{r}, platform::EStreamError);
  }
}

}  // namespace
}  // namespace nelvo::view
