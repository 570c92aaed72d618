/*
 * Drives the setup buttons (work piece zero, tool change, reference run, chuck) through
 * SetupCommands and compares what reaches the controller, the dialogs and the program loader. The
 * dialogs answer from fields that a test fills in before the click, and the fakes append to logs,
 * so the order of calls is checked as well. Controller state is put in place through setMachine
 * and setOutputs, and the files the commands write go to a temporary folder.
 */
#include "main/SetupCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/TextFile.h"
#include "machine/settings/ControllerInfo.h"
#include "platform/ErrorReport.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

// Logs the commands as text, so that one comparison covers arguments and order. The using
// declaration for SetW0 keeps the base overloads visible, which the override below would otherwise
// hide.
class SetupFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  using FakeController::SetW0;

  int SetW0(int32_t workPiece, uint8_t axis, double value) override {
    char text[64];
    // + 0.0 shows a negated zero as 0.
    std::snprintf(text, sizeof text, "SetW0(%d,%d,%g)", workPiece, axis, value + 0.0);
    note(text);
    // Calls past FakeController, so that the new zero arrives in ControllerInfo, where a test
    // reads it back.
    return TNelvoController::SetW0(workPiece, axis, value);
  }
  int SetM0(double x, double y, double z, double a) override {
    char text[96];
    std::snprintf(text, sizeof text, "SetM0(%g,%g,%g,%g)", x, y, z, a);
    note(text);
    return 0;
  }
  int rM68() override {
    note("rM68");
    return 0;
  }
  int rM69() override {
    note("rM69");
    return 0;
  }
};

// Answers the dialogs as a test sets them and records what they showed.
class Dialogs : public SetupPort {
public:
  // workPiece and text come in as suggestions and go out as the answer, so they are recorded
  // before being overwritten. A null zeroText plays a cancelled dialog.
  bool AskWorkZero(const std::string& axis, int32_t& workPiece, std::string& text) override {
    asked.push_back("W0 " + axis + " " + std::to_string(workPiece) + " " + text);
    if (!zeroText) {
      return false;
    }
    workPiece = zeroWorkPiece;
    text = *zeroText;
    return true;
  }
  bool AskTool(const machine::TCncParams&, int32_t& chosen) override {
    asked.push_back("tool");
    // A negative tool plays a cancel; chosen is written even then, so the caller must go by the
    // return value.
    chosen = tool;
    return tool >= 0;
  }
  void ShowInformation(const std::string& text) override { shown.push_back(text); }
  bool AskNextCancel(const std::vector<std::string>& lines) override {
    // Records only the second line; at() throws if there are fewer than two.
    asked.push_back(lines.at(1));
    return next;
  }
  void CloseToolChange() override { asked.push_back("close"); }

  std::unique_ptr<std::string> zeroText;
  int32_t zeroWorkPiece = 0;
  int32_t tool = -1;
  bool next = false;
  std::vector<std::string> asked;
  std::vector<std::string> shown;
};

class Panel : public PanelPort {
public:
  void SetRestartEnabled(bool enabled) override { restart = enabled ? 1 : 0; }
  void SetAxis(int axis, const std::string& text) override { axes[axis] = text; }
  // -1 means SetRestartEnabled was never called, as distinct from 0 for disabled.
  int restart = -1;
  std::map<int, std::string> axes;
};

class Lamps : public ModesPort {
public:
  void SetLamp(const std::string& lamp, int state) override { lamps[lamp] = state; }
  std::map<std::string, int> lamps;
};

// A base rather than a member, because ModesRig takes screen in its constructor and members are
// built only after the bases.
struct Screens {
  Lamps screen;
};

class SetupCommandsTest : public testing::Test, protected Screens, protected fakes::ModesRig {
protected:
  SetupCommandsTest() : ModesRig(screen) {
    auto fake = std::make_unique<SetupFake>(loop);
    ac = fake.get();
    ac->log = &log;
    holder.Replace(std::move(fake));
    // This correction turns Z 2.5 into 12.5 and Z 0 into 10 in the expected commands.
    tools().Get(0)->SetKorrZ(10);
    for (int axis = 0; axis < 4; ++axis) {
      ac->ControllerInfo().SetResolution(axis, 0.001);
    }
  }

  core::TCToolList& tools() { return proc.ToolList(); }

  // Sets the position in both the controller status and params.C0(), so that the two agree. The
  // status is read, changed and written back whole, which keeps its other fields.
  void setMachine(core::TCVector m0) {
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.M0 = m0;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
    params.C0() = m0;
  }
  void setOutputs(uint32_t out) {
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.DigitalOut[0] = out;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
  }

  test::TempDir dir;
  SetupFake* ac = nullptr;
  Dialogs dialogs;
  Panel readouts;
  bool ready = true;
  int32_t loadResult = 0;
  std::vector<std::string> loads;
  StatusViewPort view;
  // Built last, since it refers to the members above and calls dir.str() at construction. The load
  // callback notes file@start and returns loadResult, where 0 stands for success.
  SetupCommands setup{{holder, params, context, readouts, screen, modes, actions, dialogs, view,
                       [this] { return ready; },
                       [this](const std::string& file, int32_t start) {
                         loads.push_back(file + "@" + std::to_string(start));
                         return loadResult;
                       },
                       dir.str()}};
};

TEST_F(SetupCommandsTest, AxisZeroCarriesTheToolCorrection) {
  int markerUpdates = 0;
  actions.UpdateWorkPieces = [&markerUpdates] { ++markerUpdates; };
  setMachine({0, 0, 20, 0});
  setup.SetWz(3, 2.5);
  setup.SetWx(3, 2.5);
  // Z goes out as value plus correction, 2.5 + 10 = 12.5; X goes out negated and without a
  // correction.
  EXPECT_EQ(log, (std::vector<std::string>{"SetW0(3,2,12.5)", "SetW0(3,0,-2.5)"}));
  EXPECT_EQ(markerUpdates, 2);
  EXPECT_EQ(ac->ControllerInfo().WPG().WPx(3).z(), 20 - 12.5);

  // The read-out is the active work piece's: machine - zero - correction.
  setup.SetWz(0, 2.5);
  // The zero lies at 20 - 12.5 = 7.5, so the read-out is 20 - 7.5 - 10 = 2.5.
  EXPECT_EQ(readouts.axes[2], "0002.5000");

  // Without a connection only x reaches the controller.
  ac->connected = false;
  log.clear();
  setup.SetWy(1, 1);
  setup.SetWa(1, 1);
  setup.SetWx(1, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"SetW0(1,0,-1)"}));
}

TEST_F(SetupCommandsTest, TheZeroDialogReadsPointOrCommaAndRefusesOtherText) {
  ac->ControllerInfo().WPG().mSetActiveWPNo(4);
  dialogs.zeroWorkPiece = 3;
  dialogs.zeroText = std::make_unique<std::string>("2,5");
  setup.BtnSetWzClick(false);
  dialogs.zeroText = std::make_unique<std::string>("2.5");
  setup.BtnSetWxClick(false);
  // The dialog is offered the active work piece 4, but its answer 3 decides which zero is set.
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"W0 Z 4 +00000", "W0 X 4 +00000"}));
  EXPECT_EQ(log, (std::vector<std::string>{"SetW0(3,2,12.5)", "SetW0(3,0,-2.5)"}));

  log.clear();
  dialogs.zeroText = std::make_unique<std::string>("abc");
  setup.BtnSetWyClick(false);
  // A cancel shows no message, so the single one expected below comes from "abc".
  dialogs.zeroText.reset();
  setup.BtnSetWaCllick(false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Not a number: abc"}));
}

TEST_F(SetupCommandsTest, SetZeroSetsWorkPieceZeroWithoutTheDialog) {
  setup.BtnSetWxClick(true);
  setup.BtnSetWzClick(true);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"SetW0(0,0,0)", "SetW0(0,2,10)"}));
}

TEST_F(SetupCommandsTest, AManualToolChangeLoadsTheToolChangeProgram) {
  setup.BtnToolPosClick();  // cancelled
  EXPECT_TRUE(loads.empty());

  dialogs.tool = 7;
  setup.BtnToolPosClick();
  const std::string file = dir.str() + "TcChange.txt";
  EXPECT_EQ(loads, std::vector<std::string>{file + "@0"});
  EXPECT_EQ(readouts.restart, 1);
  std::vector<std::string> lines;
  ASSERT_TRUE(core::LoadTextLines(file, lines));
  EXPECT_EQ(lines.at(1), "T7");
}

TEST_F(SetupCommandsTest, AnUnwritableToolChangeProgramIsNotLoaded) {
  std::filesystem::create_directory(dir / "TcChange.txt");  // a folder in its place
  // Keeps the expected write error quiet during the click.
  const auto previous = platform::SetErrorReportHandler([](const std::string&) {});
  dialogs.tool = 2;
  setup.BtnToolPosClick();
  platform::SetErrorReportHandler(previous);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Can not create file TcChange.txt"}));
}

TEST_F(SetupCommandsTest, TheReferenceRunZeroesTheMachineAndLoadsItsProgram) {
  params.C0().Assign(5, 5, 5, 5);
  const uint64_t before = clock.TickCount();
  setup.btnR0Click();
  EXPECT_EQ(log, (std::vector<std::string>{"SetM0(0,0,0,0)"}));
  EXPECT_EQ(params.C0().GetItem(0), 0.0);
  // The wait runs on the manual clock, so its length can be checked exactly.
  EXPECT_EQ(clock.TickCount() - before, 1000u);
  EXPECT_TRUE(modes.R0Mode);
  EXPECT_EQ(loads, std::vector<std::string>{dir.str() + "R0Move.txt@0"});
  EXPECT_EQ(readouts.restart, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "R0.txt"));

  // Not ready for a load: nothing at all.
  log.clear();
  ready = false;
  setup.btnR0Click();
  EXPECT_TRUE(log.empty());
}

TEST_F(SetupCommandsTest, AReferenceRunThatCannotLoadLeavesTheLimitStopOn) {
  loadResult = 1;
  setup.btnR0Click();
  EXPECT_FALSE(modes.R0Mode);
  EXPECT_EQ(screen.lamps["R0"], 1);

  // The reference files cannot be written: their folder is gone.
  loadResult = 0;
  std::filesystem::remove_all(dir.path());
  // Cleared so that the 1 expected below has to come from the second click.
  screen.lamps.clear();
  loads.clear();
  std::vector<std::string> boxes;
  const auto previous =
      platform::SetErrorReportHandler([&boxes](const std::string& text) { boxes.push_back(text); });
  setup.btnR0Click();
  // The handler holds a reference to the local boxes, so it must be gone before the test returns,
  // and a failing ASSERT returns early.
  platform::SetErrorReportHandler(previous);
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(modes.R0Mode);
  EXPECT_EQ(screen.lamps["R0"], 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Exception message = ", 0), 0u) << boxes[0];
}

TEST_F(SetupCommandsTest, TheChuckIsRefusedWhileTheSpindleTurnsEitherWay) {
  const std::string stop =
      "Please stop main spindle And \rand then process manual tool change ";
  // Either bit alone must block the change, and so must both together.
  for (uint32_t out : {0x100u, 0x200u, 0x300u}) {
    setOutputs(out);
    dialogs.shown.clear();
    setup.btnLockUnlockToolClick();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{stop}) << out;
  }
  EXPECT_TRUE(dialogs.asked.empty());

  setOutputs(0);
  ac->connected = false;
  dialogs.shown.clear();
  setup.btnLockUnlockToolClick();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{
                               "Please connect to NELVO CNC controller \rand then process manual "
                               "tool change "});

  ac->connected = true;
  ac->automatic = true;
  setup.btnLockUnlockToolClick();
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SetupCommandsTest, TheChuckClampsOrUnclampsAfterNext) {
  params.M68_TOOL_LOCKED = true;
  dialogs.next = true;
  setup.btnLockUnlockToolClick();
  // The fake only logs rM68 and rM69, so the test flips the flag itself.
  params.M68_TOOL_LOCKED = false;
  setup.btnLockUnlockToolClick();
  dialogs.next = false;
  setup.btnLockUnlockToolClick();
  EXPECT_EQ(log, (std::vector<std::string>{"rM69", "rM68"}));
  // The third round is cancelled: it still asks and closes, but adds no command to the log.
  EXPECT_EQ(dialogs.asked,
            (std::vector<std::string>{"Hold tool and press NEXT to unlock tool", "close",
                                      "Put tool to spindle and press NEXT to lock tool", "close",
                                      "Put tool to spindle and press NEXT to lock tool", "close"}));
}

}  // namespace
}  // namespace nelvo::main
