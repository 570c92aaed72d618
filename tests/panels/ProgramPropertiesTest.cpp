/*
 * Tests the settings dialog's logic and the start of the simulator. Load copies the current
 * settings into a plain field record, a test edits that record, and Apply writes one page of it
 * back into the view, planner, driver or panel. Messages, error reports and change calls are
 * collected by the fixture, so the tests can check what was written before and after a bad field.
 * The simulator tests build small folder trees and pass in a function that records the start
 * instead of running a process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/AppDataDir.h"
#include "panels/MachineControlState.h"
#include "panels/PanelColorsOf.h"
#include "panels/SimulatorStart.h"
#include "tests/panels/PropertiesFixture.h"
#include "tests/support/PortHolderProcess.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

// Inheriting the fixture makes its objects direct members of each test, built anew every time, so
// edits to props or driver do not carry over.
class ProgramPropertiesTest : public testing::Test, public PropertiesFixture {};

TEST_F(ProgramPropertiesTest, MachineSpaceChecksEachAxisAndCarriesZIntoA) {
  TPropertyFields f = props.Load();
  EXPECT_EQ(f.ViewSpace[1], "250.0");
  f.ViewSpace[0] = "0";
  // Equal limits are refused as well as crossed ones. The view keeps its maximum of 250, yet one
  // change call is still made.
  f.ViewSpace[1] = "0";
  EXPECT_FALSE(props.Apply(ppMachineCoordinates, f).Completed);
  EXPECT_EQ(messages,
            std::vector<std::string>{"Minimum of MinX may not be larger or equal to MaxX"});
  EXPECT_EQ(changed, 1);
  EXPECT_DOUBLE_EQ(view.max.x(), 250);

  changed = 0;
  // The fields hold minimum and maximum in turn for X, Y and Z. A has no fields of its own and
  // takes the Z range, here -50 to 100.
  f.ViewSpace = {"-10", "200", "0", "300", "-50", "100"};
  EXPECT_TRUE(props.Apply(ppMachineCoordinates, f).Completed);
  EXPECT_EQ(changed, 2);
  EXPECT_DOUBLE_EQ(view.min.a(), -50);
  EXPECT_DOUBLE_EQ(view.max.a(), 100);
  EXPECT_DOUBLE_EQ(view.min.x(), -10);

  // Fields are written in order until one cannot be read. Index 3, the Y maximum, is empty, so X
  // already has its new minimum of 5, Y keeps 300 and Z keeps -50.
  f.ViewSpace = {"5", "210", "0", "", "-40", "90"};
  const auto r = props.Apply(ppMachineCoordinates, f);
  EXPECT_FALSE(r.Completed);
  EXPECT_EQ(r.BadField, 3);
  EXPECT_EQ(reports, std::vector<std::string>{"'' is not a valid floating point value"});
  EXPECT_DOUBLE_EQ(view.min.x(), 5);
  EXPECT_DOUBLE_EQ(view.max.y(), 300);
  EXPECT_DOUBLE_EQ(view.min.z(), -50);
}

TEST_F(ProgramPropertiesTest, PlannerJogAndCloseFlag) {
  params.SetCloseAfterCompilation(true);
  TPropertyFields f = props.Load();
  EXPECT_TRUE(f.CloseAfterProcessing);
  props.Apply(ppMenu, f);
  EXPECT_TRUE(params.CloseAfterCompilation());

  changed = 0;
  // The field is per minute and the planner works per second: 120 / 60 = 2.0.
  f.dvMaxPerMin[0] = 120;
  props.Apply(ppLookAhead, f);
  EXPECT_DOUBLE_EQ(lah.dvMax().x(), 2.0);
  EXPECT_EQ(changed, 2);

  // The three entries are the small, medium and large step of axis 0. 70000 does not fit in 16
  // bits, so it is reported and that step keeps its old value, but the page goes on and stores
  // 65535.
  f.JogSteps[0] = {1, 70000, 65535};
  const int32_t before = driver.ControllerInfo().JogInfo().StepValue(1, 0);
  props.Apply(ppJog, f);
  EXPECT_EQ(reports, std::vector<std::string>{"'70000' is not within 0..65535"});
  EXPECT_EQ(driver.ControllerInfo().JogInfo().StepValue(1, 0), before);
  EXPECT_EQ(driver.ControllerInfo().JogInfo().StepValue(2, 0), 65535);

  // Steps are counted in units of the axis resolution: 1, 10 and 100 times 0.005 mm give the three
  // lengths in the summary.
  driver.ControllerInfo().SetResolution(0, 0.005);
  f.JogSteps[0] = {1, 10, 100};
  EXPECT_EQ(props.JogSummary(f, 0), "minimum: 0.0050 mm medium: 0.0500 mm maximum: 0.5000 mm");
}

TEST_F(ProgramPropertiesTest, ReferenceProgramFileAndValues) {
  // Each test program run starts with an empty data folder and no default
  // beside the program, so the reference program is put there first.
  std::ofstream(props.R0FileName()) << "G00 Z40\n";
  TPropertyFields f = props.Load();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(f.R0Program.rfind("G00 Z40", 0), 0u);
  EXPECT_EQ(f.R0Program.rfind("unable to load R0.txt from director ", 0), std::string::npos);
  f.R0 = {"180", "330", "78", "0"};
  f.R0Program = "G00 Z50\nG00 X0 Y0";
  props.Apply(ppReferencing, f);
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().R0().y(), 330);
  std::ifstream in(props.R0FileName());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "G00 Z50");

  // The file name is appended directly to DataDir, so the folder must end with a slash.
  const std::string locked = props.DataDir + "locked/";
  std::filesystem::create_directory(locked);
  std::filesystem::create_directory(locked + "R0.txt");  // cannot be replaced
  props.DataDir = locked;
  f.R0 = {"1", "2", "3", "4"};
  props.Apply(ppReferencing, f);
  EXPECT_EQ(messages, std::vector<std::string>{"Unable to save R0.txt to directory " + locked});
  // A program file that cannot be saved does not hold back the reference coordinates; they still
  // reach the controller.
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().R0().a(), 4);

  // This folder is never created. Load raises nothing and puts the failure text into the program
  // field itself.
  props.DataDir = props.DataDir + "missing/";
  EXPECT_EQ(props.Load().R0Program, "unable to load R0.txt from director " + props.DataDir);
}

// An executable file at path (its folders made); its path.
std::string MakeProgram(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  // A newly written file has no execute permission, and the search for the simulator passes over
  // files that cannot run.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  // The normal form lets the path be compared as a string with the one the search returns.
  return path.lexically_normal().string();
}

TEST(RealKeyPressTest, SignsDigitsAndEscape) {
  // A sign goes to the front wherever the caret stands, and the caret moves along with its digit,
  // from 2 to 3. An opposite sign already there is replaced, so the length stays the same.
  EXPECT_EQ(RealKeyPress("12.5", 2, '-').Text, "-12.5");
  EXPECT_EQ(RealKeyPress("12.5", 2, '-').Caret, 3);
  EXPECT_EQ(RealKeyPress("-12.5", 0, '+').Text, "+12.5");
  // Consumed means the key is dealt with here and must not reach the edit field; digits and the
  // point are left for the field to insert. Key 27, Escape, empties the text.
  EXPECT_TRUE(RealKeyPress("12.5", 1, 'a').Consumed);
  EXPECT_TRUE(RealKeyPress("12.5", 1, U'\u00e9').Consumed);
  EXPECT_FALSE(RealKeyPress("12.5", 1, '7').Consumed);
  EXPECT_FALSE(RealKeyPress("12.5", 1, '.').Consumed);
  EXPECT_EQ(RealKeyPress("12.5", 1, 27).Text, "");
}

TEST(SimulatorStartTest, OnePortArgumentToTheSimulatorFound) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "main");
  const std::string sim = MakeProgram(dir / "simulator" / "NelvoSim");
  std::vector<platform::ProcessOptions> started;
  // Takes the place of the real process start. The default result counts as success, so
  // StartSimulator returns no error text.
  const auto record = [&](const platform::ProcessOptions& o) {
    started.push_back(o);
    return platform::ProcessResult{};
  };
  const std::string program = dir.str() + "main/";
  EXPECT_FALSE(StartSimulator(program, "COM3", record).has_value());
  // The program folder works without its trailing slash, and the Windows device prefix is stripped
  // from the port name.
  EXPECT_FALSE(StartSimulator(dir.str() + "main", "\\\\.\\COM12", record).has_value());
  EXPECT_FALSE(StartSimulator(program, "/dev/ttyUSB0", record).has_value());
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].Program, sim);
  EXPECT_EQ(started[1].Program, sim);
  EXPECT_EQ(started[0].Arguments, std::vector<std::string>{"-cCOM3"});
  EXPECT_EQ(started[1].Arguments, std::vector<std::string>{"-cCOM12"});
  EXPECT_EQ(started[2].Arguments, std::vector<std::string>{"-c/dev/ttyUSB0"});
  EXPECT_FALSE(started[0].Wait);

  // No start function is passed here, so the default one runs, and it fails because the folder
  // does not exist.
  const auto error = StartSimulator("/no/such/folder/", "COM3");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "Error on starting Nelvo simulator");
}

// A simulator already on the port (its lock held) is not joined by a
// second one; once it has gone the start goes ahead.
TEST(SimulatorStartTest, NoSecondSimulatorStartsOnAPortAnotherProgramHolds) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "main");
  MakeProgram(dir / "simulator" / "NelvoSim");
  const test::PseudoTerminal pty;
  const std::filesystem::path ports = std::filesystem::path(core::AppDataDir()) / "ports";
  std::filesystem::create_directories(ports);
  // create_symlink fails if the name exists, so a link left behind by an earlier run is removed
  // first. The port name COM9 is resolved through this link to the pseudo terminal.
  std::filesystem::remove(ports / "COM9");
  std::filesystem::create_symlink(pty.slavePath(), ports / "COM9");
  int starts = 0;
  const auto count = [&](const platform::ProcessOptions&) {
    ++starts;
    return platform::ProcessResult{};
  };
  const std::string program = dir.str() + "main/";
  {
    // The holder lives only inside this block; once it is destroyed the port is free and the next
    // start succeeds.
    const test::PortHolderProcess simulator(pty.slavePath(), pty.master(), {.Lock = true});
    EXPECT_EQ(StartSimulator(program, "\\\\.\\COM9", count),
              std::optional<std::string>("COM9 is in use by another program"));
    EXPECT_EQ(starts, 0);
  }
  EXPECT_EQ(StartSimulator(program, "COM9", count), std::nullopt);
  EXPECT_EQ(starts, 1);
  std::filesystem::remove(ports / "COM9");
}

// Installed side by side, the build tree's main/ beside simulator/, and
// the folder below the program; a file that cannot run is passed over.
TEST(SimulatorStartTest, TheSimulatorIsFoundInEveryLayout) {
  struct Layout {
    std::vector<std::string> files;  // executables below the root
    std::string program;             // NelvoDesk's folder below the root
    std::string found;               // what is started, below the root
  };
  // The fourth layout has two candidates, and the one beside the program wins. The fifth has none,
  // and the path beside the program is returned anyway, leaving the start to fail.
  const Layout layouts[] = {
      {{"bin/NelvoSim"}, "bin/", "bin/NelvoSim"},
      {{"main/NelvoDesk", "simulator/NelvoSim"}, "main/", "simulator/NelvoSim"},
      {{"Controller/Simulator/NelvoSim"}, "", "Controller/Simulator/NelvoSim"},
      {{"NelvoSim", "../simulator/NelvoSim"}, "", "NelvoSim"},
      {{}, "main/", "main/NelvoSim"},
  };
  for (const Layout& layout : layouts) {
    test::TempDir dir;
    // The root is one level below the temporary folder, so the ../simulator entry still lands
    // inside it and is cleaned up with it.
    const std::filesystem::path root = dir / "root";
    std::filesystem::create_directories(root / layout.program);
    for (const std::string& file : layout.files) {
      MakeProgram(root / file);
    }
    EXPECT_EQ(SimulatorProgram((root / layout.program).string()),
              (root / layout.found).lexically_normal().string())
        << layout.found;
  }
  test::TempDir dir;
  // This file is in the preferred place but has no execute permission, so the search moves on to
  // the folder below.
  std::ofstream(dir / "NelvoSim") << "not a program\n";
  MakeProgram(dir / "Controller" / "Simulator" / "NelvoSim");
  EXPECT_EQ(SimulatorProgram(dir.str()), (dir / "Controller" / "Simulator" / "NelvoSim").string());
}

}  // namespace
}  // namespace nelvo::panels

namespace nelvo::panels {
namespace {

TEST_F(ProgramPropertiesTest, ColoursPageWritesTheViewAndThePanelState) {
  TMachineControlState state;
  TPanelColorsOf<TMachineControlState> colours(state);
  // Replaces the fixture's recording panel with an adapter onto a real control state, so the page
  // is tested through to the colours the panel uses.
  props.Panel = &colours;
  TPropertyFields f = props.Load();
  EXPECT_EQ(f.Panel[0], state.XValueColor());
  f.Background = 0x112233;
  f.GridMajor = 0x0000FF;
  f.Panel[static_cast<size_t>(TPanelColor::FeedValue)] = 0x00FF00;
  f.Panel[static_cast<size_t>(TPanelColor::AValueBk)] = 0x123456;
  props.Apply(ppColors, f);
  EXPECT_EQ(view.background, 0x112233u);
  EXPECT_EQ(view.pens["GridXY"], 0x0000FFu);
  EXPECT_EQ(state.LblFeedColor(), 0x00FF00u);
  EXPECT_EQ(state.AValueBkColor(), 0x123456u);
  EXPECT_EQ(changed, 1);
  // Resetting the colours page is passed on to the view, which counts the request.
  props.SetDefaults(ppColors, f);
  EXPECT_EQ(view.defaultStyles, 1);
}

}  // namespace
}  // namespace nelvo::panels
