/*
 * Draws position markers onto a RecordingCanvas and compares the recorded circles, pies, lines and
 * texts with exact pixel values. A marker is built from a projection and up to three layers, gets
 * its zoom and pan through Show, and then passes through Draw, whose calls the canvas keeps. Sizes
 * and the caption offset are fixed in pixels; only the centre follows the zoom. The last test
 * sends a marker through its stored record, which keeps neither the caption nor the separate text
 * and fill layers.
 */
#include "view/GBMarkers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/BinaryStream.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::CanvasCall;
using test::RecordingCanvas;

// The three layers differ in colour, so a recorded colour tells which layer it came from. The line
// layer is also dotted and 3 wide, which shows that markers take its colour but not its pen style
// or width.
struct MarkerFixture : ::testing::Test {
  TProjection projection;
  TLayer line{1, "line", clLime, TPenStyle::psDot, 3, true, false};
  TLayer text{2, "text", clAqua, TPenStyle::psSolid, 1, true, false};
  TLayer fill{3, "fill", clFuchsia, TPenStyle::psSolid, 1, true, false};
};

// A pie's rays relative to its centre.
std::vector<int32_t> Rays(const CanvasCall& pie, const TPoint& centre) {
  // Working relative to the centre keeps the expected rays the same under any pan: with the centre
  // at (100, 50), a ray end at (107, 50) becomes (7, 0).
  return {pie.points[2].x - centre.x, pie.points[2].y - centre.y, pie.points[3].x - centre.x,
          pie.points[3].y - centre.y};
}

TEST_F(MarkerFixture, TheCentreMarkerFillsTwoQuartersOfItsCircle) {
  TGBExCenter marker(10, 20, 0, &projection, &line, &text, &fill);
  EXPECT_EQ(marker.ObjectID(), 119);
  Show(marker);
  RecordingCanvas canvas;
  marker.Draw(canvas);
  const auto circles = canvas.Circles();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].radius, 10);
  EXPECT_EQ(circles[0].pen.Color, clLime);
  EXPECT_EQ(circles[0].pen.Width, 1);
  EXPECT_EQ(circles[0].brush.Style, TBrushStyle::bsClear);
  const auto pies = canvas.Pies();
  ASSERT_EQ(pies.size(), 2u);
  EXPECT_EQ(Rays(pies[0], {10, 20}), (std::vector<int32_t>{10, 0, 0, -10}));
  EXPECT_EQ(Rays(pies[1], {10, 20}), (std::vector<int32_t>{-10, 0, 0, 10}));
  EXPECT_EQ(pies[0].brush, (TBrush{clFuchsia, TBrushStyle::bsSolid}));
  // The solid brush is meant for the pies alone; Draw has to leave a clear brush behind, or a
  // shape drawn next would come out filled.
  EXPECT_EQ(canvas.brush().Style, TBrushStyle::bsClear);
}

TEST_F(MarkerFixture, EachKindFillsItsOwnQuarters) {
  struct Case {
    std::unique_ptr<TGBExCenter> marker;
    int32_t id;
    std::vector<std::vector<int32_t>> rays;
  };
  // Case holds a unique_ptr and cannot be copied, so the entries are moved in one by one; an
  // initializer list would need copies.
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TGBExMaschineZero>(0, 0, 0, &projection, &line, &text, &fill),
                   120,
                   {{0, 7, -7, 0}}});
  cases.push_back({std::make_unique<TGBExWorkPieceZero>(0, 0, 0, &projection, &line, &text, &fill),
                   121,
                   {{0, -7, 7, 0}}});
  cases.push_back({std::make_unique<TGBExReference>(0, 0, 0, &projection, &line, &text, &fill),
                   122,
                   {{0, 10, -10, 0}, {0, -10, 10, 0}}});
  cases.push_back(
      {std::make_unique<TGBExChangeToolPosition>(0, 0, 0, &projection, &line, &text, &fill),
       123,
       {{-7, 0, 0, -7}, {7, 0, 0, 7}}});
  cases.push_back(
      {std::make_unique<TGBExCurrentSpindlePosition>(0, 0, 0, &projection, &line, &text, &fill),
       124,
       {{-10, 0, 0, -10}, {10, 0, 0, 10}}});
  for (Case& c : cases) {
    EXPECT_EQ(c.marker->ObjectID(), c.id);
    c.marker->SetCaption("W3");
    c.marker->SetState(sfMarkedP1, true);  // the kinds draw no marks
    // Screen is world times zoom minus pan, so this pan puts the world origin at pixel (100, 50).
    Show(*c.marker, 1, -100, -50);
    RecordingCanvas canvas;
    c.marker->Draw(canvas);
    const auto pies = canvas.Pies();
    ASSERT_EQ(pies.size(), c.rays.size()) << c.id;
    for (size_t i = 0; i < pies.size(); ++i) {
      EXPECT_EQ(Rays(pies[i], {100, 50}), c.rays[i]) << c.id;
      EXPECT_EQ(pies[i].brush.Color, clFuchsia);
    }
    // The cross reaches 12 pixels from the centre: 50 - 12 = 38 and 50 + 12 = 62 vertically, 100 -
    // 12 = 88 at the left end.
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0].y, 38);
    EXPECT_EQ(lines[0].points[1].y, 62);
    EXPECT_EQ(lines[1].points[0].x, 88);
    EXPECT_EQ(lines[0].pen, (TPen{clLime, 1, TPenStyle::psSolid, TPenMode::pmCopy}));
    const auto circles = canvas.Circles();
    // The two rings are the whole count, so a mark circle from the flag set above would show up as
    // a third.
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].radius, 10);
    EXPECT_EQ(circles[1].radius, 7);
    EXPECT_EQ(circles[1].brush.Style, TBrushStyle::bsClear);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "W3");
    EXPECT_EQ(texts[0].font.Color, clAqua);
  }
}

TEST_F(MarkerFixture, TheCaptionKeepsItsPixelOffsetAtEveryZoom) {
  for (const float zoom : {0.1f, 1.0f, 7.0f}) {
    TGBExWorkPieceZero w(100, 40, 0, &projection, &line, &text, &fill);
    Show(w, zoom);
    RecordingCanvas canvas;
    w.Draw(canvas);
    // The centre does scale, to (700, 280) at zoom 7, while the caption offset of 15 and the
    // radius of 10 must not.
    const TPoint centre = w.P1().Id();
    // No caption was set here, yet one text call is expected: an empty caption is still written.
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].points[0].x, centre.x + 15);
    EXPECT_EQ(canvas.Texts()[0].points[0].y, centre.y + 15);
    EXPECT_EQ(canvas.Circles()[0].radius, 10);
  }
}

TEST_F(MarkerFixture, MarkersWithoutALayerOrHiddenDrawNothing) {
  TGBExReference bare(0, 0, 0, &projection);
  Show(bare);
  RecordingCanvas canvas;
  bare.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
  TGBExReference hidden(0, 0, 0, &projection, &line, &text, &fill);
  hidden.SetState(sfVisible, false);
  hidden.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
  const TGBExPStart start(&projection);
  EXPECT_EQ(start.ObjectID(), 125);
  EXPECT_EQ(TGBExPEnd(TVector(1, 2, 3), &projection).ObjectID(), 126);
}

TEST_F(MarkerFixture, AMarkerReadFromARecordUsesItsOwnLayerForFillAndCaption) {
  TGBExMaschineZero zero(1, 2, 3, &projection, &line, &text, &fill);
  zero.SetCaption("V0");
  const auto bytes = StoredBytes(zero);
  // The 34 bytes are 4 for the class id, 24 for two points of three floats, 2 for the state and 4
  // for the layer position, which leaves no room for a caption.
  EXPECT_EQ(bytes.size(), 34u);
  // The reading constructor starts behind the class id, so the first 4 bytes are dropped.
  platform::BinaryReader r(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
  TGBExMaschineZero read(r);
  EXPECT_EQ(read.Caption(), "");
  read.SetProjection(&projection);
  // With no text or fill layer restored, this one layer has to supply the colour of the pie and of
  // the caption as well.
  read.SetLayer(&line);
  Show(read);
  RecordingCanvas canvas;
  read.Draw(canvas);
  ASSERT_EQ(canvas.Pies().size(), 1u);
  EXPECT_EQ(canvas.Pies()[0].brush.Color, clLime);
  EXPECT_EQ(canvas.Texts()[0].font.Color, clLime);
}

}  // namespace
}  // namespace nelvo::view
