/*
 * Checks the standing parts of the preview: the layer table, whose entries are found by index, and
 * the markers for tools, work pieces, R0 and V0. Tool markers take their place from the command
 * sequences stored with each tool, the others from a group, a vector or the tool measurement. The
 * tests change that source, call the matching Place or Update method, and read the marker's first
 * point and caption.
 */
#include "main/PreviewScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"
#include "view/Projection3D.h"

namespace nelvo::main {
namespace {

class PreviewSceneTest : public testing::Test {
protected:
  // Slot 0 holds the home sequence and slot 1 the store sequence. The vectors are taken by value,
  // so the setter gets the address of a list that belongs to this call alone.
  void sequences(int tool, std::vector<std::string> home, std::vector<std::string> store) {
    auto t = processor.ToolList().Get(tool);
    t->SetSequenceCommands(0, &home);
    t->SetSequenceCommands(1, &store);
  }

  view::TProjection3D projection;
  // Members are built in the order of their declaration, so projection must stay above scene,
  // which is constructed from it.
  PreviewScene scene{projection};
  interp::TCncProcessor processor{"", 60};
};

TEST_F(PreviewSceneTest, TheLayerTableKeepsItsPositions) {
  view::TLayerList& layers = scene.Layers();
  ASSERT_EQ(layers.Count(), 27);
  EXPECT_EQ(layers.Get(0)->Name(), "Layer0");
  EXPECT_EQ(layers.Get(18)->Name(), "TxLineLayer");
  EXPECT_EQ(layers.Get(19)->Name(), "TxFillLayer");
  EXPECT_EQ(layers.Get(20)->Name(), "TxTextCLayer");
  EXPECT_EQ(layers.Get(26)->Name(), "R0FillLayer");
}

TEST_F(PreviewSceneTest, ToolMarkersStandAtTheStoreOrHomePosition) {
  // Emptying the sequences of all sixty tools first leaves only the tools set up below with a
  // position, which the total at the end depends on.
  for (int i = 0; i < 60; ++i) {
    sequences(i, {}, {});
  }
  sequences(0, {"G00 X1 Y1 Z1"}, {"G00 X10 Y20 Z30", "M69"});
  // With X-999999 the store gives no place in the plane, so X and Y both come from the home
  // position, even though the store names Y0. Z still comes from the store: the marker stands at
  // (5, 6, 40).
  sequences(1, {"G00 X5 Y6 Z7"}, {"G00 X-999999 Y0 Z40", "M69"});
  sequences(3, {"G00 X5 Y6 Z7"}, {});
  sequences(55, {"G00 X5 Y6 Z7"}, {});
  scene.PlaceToolMarkers(processor.ToolList());

  auto at = [](const view::TGraphBase* m) {
    return std::vector<float>{m->P1().x(), m->P1().y(), m->P1().z()};
  };
  ASSERT_NE(scene.ToolMarker(0), nullptr);
  EXPECT_EQ(at(scene.ToolMarker(0)), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(scene.ToolMarker(0)->Caption(), "T0");
  EXPECT_EQ(scene.ToolMarker(0)->TextP1(), "T0");
  EXPECT_TRUE(scene.ToolMarker(0)->State() & PreviewScene::kLabelAtP1);
  ASSERT_NE(scene.ToolMarker(1), nullptr);
  EXPECT_EQ(at(scene.ToolMarker(1)), (std::vector<float>{5, 6, 40}));
  // Tool 2 has neither sequence and therefore gets no marker.
  EXPECT_EQ(scene.ToolMarker(2), nullptr);
  ASSERT_NE(scene.ToolMarker(3), nullptr);
  EXPECT_EQ(at(scene.ToolMarker(3)), (std::vector<float>{5, 6, 7}));
  EXPECT_EQ(scene.ToolMarker(0)->TextLayer()->Name(), "TxTextCLayer");
  // Tool 55 has a home but lies beyond T50; 15 W markers, R0, T0, T1 and T3.
  EXPECT_EQ(scene.CenterList().GetCount(), 15 + 1 + 3);
}

TEST_F(PreviewSceneTest, WorkPieceMarkersFollowTheGroupAndR0TheController) {
  for (int i = 0; i < PreviewScene::kWorkPieces; ++i) {
    const auto& w = scene.WorkPieceMarker(i);
    EXPECT_EQ(w.Caption(), "W" + std::to_string(i));
    EXPECT_TRUE(w.State() & view::sfVisible);
    EXPECT_EQ(w.P1().x(), 0);
  }
  core::TWorkPieceGroup group;
  group.WPx(3) = core::TCVector(5, 6, 7);
  scene.UpdateWorkPieces(group);
  EXPECT_EQ(scene.WorkPieceMarker(3).P1().x(), 5);
  EXPECT_EQ(scene.WorkPieceMarker(3).P1().y(), 6);
  EXPECT_EQ(scene.WorkPieceMarker(3).P1().z(), 7);

  scene.PlaceR0(core::TCVector(1, 2, 3));
  EXPECT_EQ(scene.R0().P1().z(), 3);
  EXPECT_EQ(scene.R0().Caption(), "R0");

  // V0 is placed first; SetV0z then moves only its height.
  scene.PlaceV0(processor.AutoToolMeasureProc());
  scene.SetV0z(12.5);
  ASSERT_NE(scene.V0(), nullptr);
  EXPECT_EQ(scene.V0()->P1().z(), 12.5f);
  EXPECT_EQ(scene.V0()->Caption(), "V0");
}

}  // namespace
}  // namespace nelvo::main
