/*
 * Exercises TViewCommands on a real view core drawn to a recording canvas. Menu clicks go in
 * through the command methods; results are read back from the view, from the command list's flags,
 * or from members that the hooks fill in place of real windows and message boxes. The tests cover
 * breakpoints, the toggles and modes of the view, and the check on the board type that guards the
 * monitor.
 */
#include "main/ViewCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/CncProcessor.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "panels/ProgramText.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "tests/support/RecordingCanvas.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"
#include "view/ViewSystemLists.h"

namespace nelvo::main {
namespace {

class Host : public view::TView3DHost {
public:
  view::TCanvas& canvas() override { return Canvas; }
  void requestRepaint() override { ++Repaints; }
  void setScreenCursor(int) override {}
  void setControlCursor(int) override {}
  nelvo::test::RecordingCanvas Canvas;
  int Repaints = 0;
};

class ViewCommandsTest : public testing::Test {
protected:
  // Hooks() runs while debug, boxes, lpcShown and tips are not yet constructed. That works because
  // the lambdas just capture this and touch those members when they are called later.
  ViewCommandsTest() : view(host, 400, 300), commands(view, Hooks()) {}

  TViewCommands::Hooks Hooks() {
    TViewCommands::Hooks h;
    h.debugText = [this](const std::string& s) { debug.push_back(s); };
    h.messageBox = [this](const std::string& c, const std::string& t) {
      boxes.push_back(c + "|" + t);
    };
    h.showLpcMonitor = [this](machine::TLPCController& c) { lpcShown = &c; };
    h.showTipOfTheDay = [this] { ++tips; };
    return h;
  }

  Host host;
  view::TView3DCore view;
  TViewCommands commands;
  std::vector<std::string> debug;
  std::vector<std::string> boxes;
  machine::TLPCController* lpcShown = nullptr;
  int tips = 0;
};

TEST_F(ViewCommandsTest, BreakpointFlagsTheLinesFirstCommand) {
  interp::TCncProcessor cnc("", 20);
  auto& root = cnc.PathList();
  root.push_back(std::make_unique<core::TCncExG01>(1, 11, 0, 0, 0, 1, 0, 0));
  root.push_back(std::make_unique<core::TCncExG01>(2, 12, 1, 0, 0, 2, 0, 0));
  root.push_back(std::make_unique<core::TCncExG01>(3, 12, 2, 0, 0, 3, 0, 0));
  cnc.GenerateCommandList();
  panels::TProgramLineInfo info;

  // Without line info there is no state to apply, so the call must leave no debug text.
  commands.CncProgramList1BreakpointEvent(&cnc, 12, nullptr);
  EXPECT_TRUE(debug.empty());

  info.mBreakPoint = true;
  commands.CncProgramList1BreakpointEvent(&cnc, 12, &info);
  EXPECT_EQ(root[1]->mFlags & core::sfBreakpoint, core::sfBreakpoint);
  EXPECT_EQ(root[2]->mFlags & core::sfBreakpoint, 0);
  EXPECT_EQ(root[0]->mFlags & core::sfBreakpoint, 0);

  info.mBreakPoint = false;
  commands.CncProgramList1BreakpointEvent(&cnc, 12, &info);
  EXPECT_EQ(root[1]->mFlags & core::sfBreakpoint, 0);
  EXPECT_EQ(debug,
            (std::vector<std::string>{"Set break poinet at 12", "Delete break point at 12"}));
}

TEST_F(ViewCommandsTest, GridCyclesAndTogglesFollowTheView) {
  view.SetGridPlane(view::TGridPlain::GridPlainXY);
  // Five clicks lead back to XY, so this count is tied to the length of the grid cycle and changes
  // if a plane is added.
  for (int i = 0; i < 5; ++i) {
    commands.mnuViewGridClick();
  }
  EXPECT_EQ(view.GridPlain(), view::TGridPlain::GridPlainXY);

  const bool axis = view.Axis();
  EXPECT_EQ(commands.mnuViewAxisClick(), !axis);
  EXPECT_EQ(commands.mnuViewAxisClick(), axis);
  const bool ruler = view.Ruler();
  EXPECT_EQ(commands.mnuViewRulerClick(), !ruler);

  // A second click keeps the mode on.
  commands.mnuZoomPanClick();
  commands.mnuZoomPanClick();
  EXPECT_TRUE(view.GetPan());
  commands.mnuZoomRotateClick();
  EXPECT_TRUE(view.GetRotate());
  EXPECT_FALSE(view.GetPan());

  view::TView3DList list;
  // The second argument is the state before the click and the result is the new one: true turns
  // the list off, false turns it on. Visible and Active move together, and the list is marked as
  // changed.
  EXPECT_FALSE(commands.ToggleList(list, true));
  EXPECT_FALSE(list.Visible() || list.Active());
  EXPECT_TRUE(list.Changed());
  EXPECT_TRUE(commands.ToggleList(list, false));
  EXPECT_TRUE(list.Visible() && list.Active());

  commands.FormShow(false);
  EXPECT_EQ(tips, 0);
  commands.FormShow(true);
  EXPECT_EQ(tips, 1);
}

// Adds no behaviour; just its dynamic type differs. A dynamic_cast would accept it as a
// TLPCController, so it shows that the monitor compares the exact type.
struct DerivedLpc : machine::TLPCController {
  using machine::TLPCController::TLPCController;
};

TEST_F(ViewCommandsTest, MonitorOnlyForTheExactBoard) {
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;

  commands.mnuMonitorClick(nullptr);
  {
    DerivedLpc derived(loop, keys, clock, false);
    commands.mnuMonitorClick(&derived);
  }
  EXPECT_EQ(lpcShown, nullptr);
  // One box for the null controller and one for the derived board. The count is still 2 at the
  // end, so the accepted board raised none.
  EXPECT_EQ(boxes, (std::vector<std::string>(2, "Error|Monitor not available for this device")));

  machine::TLPCController lpc(loop, keys, clock, false);
  commands.mnuMonitorClick(&lpc);
  EXPECT_EQ(lpcShown, &lpc);
  EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace nelvo::main
