/*
 * Tests how the preview recolours the drawn path while a program runs. The fixture builds a small
 * program, turns it into a command list and draws it, and the tests then feed in command indexes
 * as the machine would report them. The animation keeps two positions, the last command seen and
 * the last path element reached, which part ways at commands that draw nothing. Layer names show
 * which elements were recoloured, and a counter shows the refreshes.
 */
#include "main/PreviewAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "machine/protocol/StateBits.h"
#include "tests/main/PreviewTestSupport.h"

namespace nelvo::main {
namespace {

using core::TCncExG00;
using core::TCncExG01;

// Path [G00, G01, G01, G00, G01] for command entries 0-4, M3 at 5, M30 at 6.
class PreviewAnimationTest : public testing::Test, public test::PreviewFixture {
protected:
  // The fixture base, the counter and the loading flag are built before the animation, which takes
  // the path and layers and gets callbacks using the other two.
  PreviewAnimationTest()
      : animation(
            path, layers, [this] { ++refreshes; }, [this] { return loading; }) {
    auto& geo = Add<core::TGeometry>(cnc.PathList(), 1, 0, 40, 1);
    Add<TCncExG00>(geo.mPathList, 1, 0, 0, 0, 5, 0, 0, 0);
    Add<TCncExG01>(geo.mPathList, 2, 1, 0, 0, 0, 1, 0, 0);
    Add<TCncExG01>(geo.mPathList, 3, 2, 1, 0, 0, 1, 1, 0);
    Add<TCncExG00>(geo.mPathList, 4, 3, 1, 1, 0, 0, 0, 5);
    Add<TCncExG01>(geo.mPathList, 5, 4, 0, 0, 5, 0, 0, 0);
    Add<core::TCncM>(cnc.PathList(), 6, 5, "M", 3);
    Add<core::TCncM>(cnc.PathList(), 7, 6, "M", 30);
    // Has to follow the last Add, so that the list drawn from holds the whole program.
    cnc.GenerateCommandList();
    builder.ShowCncFile(cnc, true, true);
  }

  std::vector<std::string> Layers() const {
    std::vector<std::string> names;
    for (int i = 0; i < path.GetCount(); ++i) {
      names.push_back(LayerOf(*path.Get(i)));
    }
    return names;
  }

  int refreshes = 0;
  bool loading = false;
  TPreviewAnimation animation;
};

TEST_F(PreviewAnimationTest, RecoloursIncrementallyUpToTheRunningLine) {
  ASSERT_EQ(cnc.CommandItemCount(), 7);
  ASSERT_EQ(path.GetCount(), 5);
  using V = std::vector<std::string>;
  EXPECT_EQ(Layers(), (V{"Layer1", "Layer0", "Layer0", "Layer1", "Layer0"}));

  animation.AnimateContour(&cnc, 2);
  // Elements 0 to 2 change: the G00 goes from Layer1 to Layer4 and the G01s from Layer0 to Layer7.
  // The rest keep their layers.
  EXPECT_EQ(Layers(), (V{"Layer4", "Layer7", "Layer7", "Layer1", "Layer0"}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(animation.LastAnimationIndex(), 2);

  animation.AnimateContour(&cnc, 2);
  EXPECT_EQ(refreshes, 1);

  // A spindle command has no element: nothing recoloured, the line kept.
  animation.AnimateContour(&cnc, 5);
  EXPECT_EQ(animation.LastAnimatedProcIndex(), 5);
  EXPECT_EQ(animation.LastAnimationIndex(), 2);
  EXPECT_EQ(Layers(), (V{"Layer4", "Layer7", "Layer7", "Layer1", "Layer0"}));

  // A restart moves the cursor back without recolouring ...
  path.Get(1)->SetLayer(layers.Get(0));
  animation.AnimateContour(&cnc, 1);
  EXPECT_EQ(animation.LastAnimationIndex(), 1);
  EXPECT_EQ(Layers(), (V{"Layer4", "Layer0", "Layer7", "Layer1", "Layer0"}));
  // ... and the next recolouring starts there.
  animation.AnimateContour(&cnc, 3);
  EXPECT_EQ(Layers(), (V{"Layer4", "Layer7", "Layer7", "Layer4", "Layer0"}));

  // M30 finishes the whole path.
  animation.AnimateContour(&cnc, 6);
  EXPECT_EQ(Layers(), (V{"Layer4", "Layer7", "Layer7", "Layer4", "Layer7"}));
  EXPECT_EQ(animation.LastAnimationIndex(), 4);

  const int before = refreshes;
  // The command list has entries 0 to 6, so 7 is the first index past the end. Neither value may
  // move the stored positions.
  for (int32_t bad : {-1, 7}) {
    animation.AnimateContour(&cnc, bad);
  }
  EXPECT_EQ(animation.LastAnimatedProcIndex(), 6);
  animation.AnimateContour(nullptr, 2);
  EXPECT_EQ(refreshes, before);
  EXPECT_EQ(animation.LastAnimatedProcIndex(), 6);

  animation.Reset();
  EXPECT_EQ(animation.LastAnimationIndex(), 0);
  // -1 means no command was seen yet, which differs from 0, a valid first command.
  EXPECT_EQ(animation.LastAnimatedProcIndex(), -1);
}

TEST_F(PreviewAnimationTest, NothingRunsDuringALoadOrWithoutTheRunBit) {
  loading = true;
  animation.AnimateContour(&cnc, 2);
  // A call during a load must not store the index either, or the same index would count as already
  // handled once the load is done.
  EXPECT_EQ(animation.LastAnimatedProcIndex(), -1);
  EXPECT_EQ(LayerOf(*path.Get(0)), "Layer1");
  loading = false;

  animation.TMRAnimationTimer(&cnc, std::nullopt, 2);
  // First no state at all, then one with every bit set but the run bit, so no other bit can start
  // the animation.
  animation.TMRAnimationTimer(&cnc, ~machine::protocol::mbCNC_RUN, 2);
  EXPECT_EQ(animation.LastAnimatedProcIndex(), -1);
  EXPECT_EQ(refreshes, 0);
  animation.TMRAnimationTimer(&cnc, machine::protocol::mbCNC_RUN, 2);
  EXPECT_EQ(animation.LastAnimatedProcIndex(), 2);
  EXPECT_EQ(LayerOf(*path.Get(2)), "Layer7");
}

}  // namespace
}  // namespace nelvo::main
