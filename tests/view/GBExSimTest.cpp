/*
 * The simulated machine model is a group of fixed lines, a spindle cylinder and a tool cylinder,
 * shown on screen by xor drawing. Moving it or changing the tool draws the old picture once more
 * to erase it and then puts the new one in place. The spindle state chooses among three layers for
 * the tool. A separate pointer to the tool must stay in step with the last member, and the tests
 * check this after construction, tool changes and cloning.
 */
#include "view/GBExSim.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::RecordingCanvas;

// Member order matters: the model is given the addresses of the projection and the layers, so
// these are declared before it and destroyed after it. The constructor body runs once the model is
// built, so the xor mode reaches it through the layer pointer.
struct SimFixture : ::testing::Test {
  SimFixture() { model.Pen().Mode = TPenMode::pmXor; }

  TProjection projection;
  TLayer model{1, "model", clWhite, TPenStyle::psSolid, 1, true, false};
  TLayer on{2, "on", clRed, TPenStyle::psSolid, 1, true, false};
  TLayer off{3, "off", clBlue, TPenStyle::psSolid, 1, true, false};
  TLayer cooled{4, "cooled", clAqua, TPenStyle::psSolid, 1, true, false};
  TGBExSim sim{TVector(0, 0, 0), 1.5, 20, &projection, &model, &on, &off, &cooled};
};

// Members 0 to 17 are lines, of which 6 to 11 are left out of the top view, 18 is the spindle and
// 19 the tool. The tool hangs below the model's position: a height of 20 puts its tip at z = -20,
// and a diameter of 1.5 gives a radius of 0.75.
TEST_F(SimFixture, TheModelIsHeadSpindleAndToolWithTheToolLast) {
  EXPECT_EQ(sim.ObjectID(), 118);
  ASSERT_EQ(sim.GroupList().size(), 20u);
  for (size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(sim.GroupList()[i]->ObjectID(), 3) << i;
    EXPECT_EQ((sim.GroupList()[i]->State() & sfOrthoXY) != 0, i >= 6 && i < 12) << i;
  }
  ExpectAt(sim.GroupList()[0]->P1(), -20, -15, 20);
  ExpectAt(sim.GroupList()[2]->P2(), 25, 15, 20);
  ExpectAt(sim.GroupList()[12]->P2(), -20, -15, 100);
  const auto& spindle = static_cast<const TGBExCylinder&>(*sim.GroupList()[18]);
  EXPECT_EQ(spindle.R(), 17.5);
  ExpectAt(spindle.P2(), 0, 0, 0);
  const TGBExCylinder* tool = sim.Tool();
  ASSERT_EQ(tool, sim.GroupList()[19].get());
  ExpectAt(tool->P1(), 0, 0, -20);
  ExpectAt(tool->P2(), 0, 0, 0);
  EXPECT_EQ(tool->R(), 0.75);
  EXPECT_EQ(sim.ToolLayer(), &off);
}

// The one-argument SetState takes the spindle state: 1 and 3 choose the running layer, 2 the
// cooled one and 0 the stopped one. The two-argument form is the flag setter inherited from the
// element, and it must not be hidden by the overload.
TEST_F(SimFixture, SpindleStatePicksTheToolLayer) {
  sim.SetState(3);
  EXPECT_EQ(sim.ToolLayer(), &on);
  sim.SetState(2);
  EXPECT_EQ(sim.ToolLayer(), &cooled);
  sim.SetState(0);
  EXPECT_EQ(sim.ToolLayer(), &off);
  sim.SetState(sfArrow, true);  // the element state word is still there
  EXPECT_NE(sim.State() & sfArrow, 0);
}

TEST_F(SimFixture, ToolChangesEraseTheToolAndTakeTheToolLayer) {
  Show(sim);
  sim.SetState(1);
  RecordingCanvas canvas;
  // The new tool takes the place of the old one as the last member and is put on the layer for the
  // current state, which was set to 1 above.
  sim.SetToolHeight(30, &canvas);
  EXPECT_GT(canvas.Lines().size(), 0u);  // the old tool drawn once more
  EXPECT_EQ(sim.GroupList().size(), 20u);
  ASSERT_EQ(sim.Tool(), sim.GroupList()[19].get());
  ExpectAt(sim.Tool()->P1(), 0, 0, -30);
  EXPECT_EQ(sim.Tool()->Layer(), &on);
  EXPECT_EQ(sim.ToolHeight(), 30);

  // Without a canvas nothing is erased, but the tool is still replaced. A diameter of 6 gives
  // circles of radius 3.
  sim.SetToolDiameter(6, nullptr);
  EXPECT_EQ(sim.ToolDiameter(), 6);
  const auto& tip = static_cast<const TGBCircle&>(*sim.Tool()->GroupList()[0]);
  EXPECT_EQ(tip.R(), 3);
  // A failed change must leave the model whole: twenty members and a pointer to the tool that is
  // still in the group. The new cylinder therefore has to be built before the old one is given up.
  EXPECT_THROW(sim.SetToolHeight(2e10, nullptr), ECoordError);
  EXPECT_EQ(sim.GroupList().size(), 20u);
  EXPECT_EQ(sim.Tool(), sim.GroupList()[19].get());
}

// Moves are to absolute positions. One of 0.05 draws nothing, while 0.2 draws the whole model
// twice; drawing the same pixels twice in xor mode restores the background.
TEST_F(SimFixture, MovingRedrawsTheModelInXorOnlyBeyondATenth) {
  Show(sim, 2, 10, 20);
  RecordingCanvas canvas;
  sim.MoveTo(TVector(0.05, 0, 0), canvas);
  EXPECT_TRUE(canvas.calls().empty());

  sim.MoveTo(0.2, 0, 0, canvas);
  const auto lines = canvas.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.size() % 2, 0u);
  // Both drawings have the same number of lines, so the second one starts at half the list.
  const size_t once = lines.size() / 2;
  for (const auto& line : lines)
    EXPECT_EQ(line.pen.Mode, TPenMode::pmXor);
  // The first drawing erases at the old place, the second shows the new.
  EXPECT_EQ(lines[0].points[0].x, -40 - 10);
  EXPECT_EQ(lines[once].points[0].x, -40 - 10);  // 0.2 * 2 rounds to 0
  ExpectAt(sim.P1(), 0.2f, 0);
  ExpectAt(sim.Tool()->P1(), 0.2f, 0, -20);

  canvas.clear();
  sim.MoveTo(TVector(10, 0, 0), canvas);
  const auto moved = canvas.Lines();
  // The first corner goes from -40, rounded from (-20 + 0.2) * 2 = -39.6, to (-20 + 10) * 2 = -20
  // pixels. The pan is the same for both and cancels out.
  EXPECT_EQ(moved[moved.size() / 2].points[0].x, moved[0].points[0].x + 20 - 0);
}

TEST_F(SimFixture, UpdatePosFollowsTheProjection) {
  Show(sim);
  RecordingCanvas canvas;
  sim.UpdatePos(canvas);
  EXPECT_EQ(canvas.Lines().size() % 2, 0u);
  EXPECT_FALSE(canvas.Lines().empty());
}

// Copying the tool pointer as it stands would leave the copy pointing at the original's cylinder,
// which dangles once the original is gone. The clone has to point at its own last member.
TEST_F(SimFixture, ACopyHasItsOwnTool) {
  const auto copy = sim.clone();
  const auto& twin = static_cast<const TGBExSim&>(*copy);
  ASSERT_NE(twin.Tool(), nullptr);
  EXPECT_NE(twin.Tool(), sim.Tool());
  EXPECT_EQ(twin.Tool(), twin.GroupList()[19].get());
}

}  // namespace
}  // namespace nelvo::view
