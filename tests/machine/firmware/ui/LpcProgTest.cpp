/*
 * Tests the programmer window against a shell script that takes the place of the external
 * programmer, and a pseudo terminal that takes the place of the serial port. A click starts the
 * script; the window then follows it from a timer on a manual clock, so limits of many seconds
 * pass in a short real time. Tests read the result from the memo, the buttons, the arguments the
 * script logged and the process table. The button btnLpcProg being enabled again is the sign that
 * a run, write or detection, is over.
 */
#include "machine/firmware/ui/LpcProg.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/AppDataDir.h"
#include "machine/controller/ui/HardwarePicture.h"
#include "machine/firmware/LpcProgCommands.h"
#include "platform/EventLoop.h"
#include "platform/IniFile.h"
#include "tests/machine/controller/ui/UiApp.h"
#include "tests/machine/support/PtyPair.h"
#include "tests/support/TempDir.h"

namespace nelvo::test {
namespace {

using machine::TfrmLpcProg;

// A stand-in for the ISP programmer: logs its arguments one a line, prints
// what it is told and exits with the code it is told.
void WriteStandIn(const std::filesystem::path& path, const std::string& output, int code) {
  std::ofstream script(path);
  script << "#!/bin/sh\n"
         << "printf '%s\\n' \"$@\" > \"" << path.string() << ".argv\"\n"
         << output << "\n"
         << "exit " << code << "\n";
  // Closed before it can be run: the text must be on disk, and a file still open for writing can't
  // be executed on Linux.
  script.close();
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A stand-in that never ends by itself (it waits for a file that never
// comes unless the test makes it) and leaves its process id beside it.
std::string EndlessOutput(const std::filesystem::path& path, bool ignoresTerminate) {
  return "echo $$ > \"" + path.string() + ".pid\"\n" +
         (ignoresTerminate ? "trap '' TERM\n" : "") + "echo 'Synchronizing'\n" +
         "while [ ! -e \"" + path.string() + ".go\" ]; do sleep 0.02; done";
}

// Whether any process of the group is still alive (zombies do not count).
bool GroupAlive(pid_t group) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    // Entries that aren't processes have no such file, and a process may vanish during the walk;
    // both are passed over.
    if (!std::getline(stat, text)) {
      continue;
    }
    // The name in brackets may itself hold spaces and brackets, so the fields are counted from the
    // last closing one. From "41 (a) b) S 1 41" this leaves " S 1 41": state, parent, group.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    std::istringstream fields(text.substr(close + 1));
    char state = 0;
    long parent = 0;
    long processGroup = 0;
    fields >> state >> parent >> processGroup;
    if (processGroup == group && state != 'Z') {
      return true;
    }
  }
  return false;
}

// The members are built in the order they are declared and destroyed in reverse, so the window
// goes before the settings, loop and clock it was given, and the folder with the script goes last.
class LpcProgTest : public testing::Test {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  // The window already exists when this body runs. The path of the script therefore reaches it
  // only because the setting is looked up later than construction.
  LpcProgTest() {
    settings.WriteString(machine::kFirmwareSection, machine::kProgrammerKey, programmer.string());
    // Makes COM6 a name for the pseudo terminal, so the window finds a device behind the port name
    // without any hardware.
    pty.LinkAs(core::AppDataDir(), "COM6");
    window.SetComPortName("COM6");
    window.mSetProgUsbVersion(true);
  }
  // Lets the poll timer run until the programmer's run has ended.
  void RunToEnd() {
    for (int i = 0; i < 3000 && !window.btnLpcProg->isEnabled(); ++i) {
      clock.Advance(100);
      loop.ProcessDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(window.btnLpcProg->isEnabled());
  }
  // Lets ms of the window's time pass in poll steps, with a little real
  // time for the programmer to act.
  void Pass(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 100) {
      clock.Advance(100);
      loop.ProcessDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Polls in short steps of the window's time until the run has ended.
  void WaitForEnd(uint32_t stepMs) {
    for (int i = 0; i < 2000 && !window.btnLpcProg->isEnabled(); ++i) {
      clock.Advance(stepMs);
      loop.ProcessDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Waits in real time only and leaves the clock alone, so none of the detection limit is used up
  // before a test starts to measure it. Gives 0 if the script never wrote its id, which callers
  // must rule out first.
  pid_t StandInId() const {
    const std::filesystem::path file = programmer.string() + ".pid";
    auto written = [&file] {
      std::error_code missing;
      const auto size = std::filesystem::file_size(file, missing);
      // The shell creates the file before it writes the number, so a file that exists may still be
      // empty.
      return !missing && size > 0;
    };
    for (int i = 0; i < 2000 && !written(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_t id = 0;
    std::ifstream(file) >> id;
    return id;
  }
  std::vector<std::string> Lines() const { return MemoTextLines(*window.Memo1); }
  bool Has(const std::string& line) const { return MemoHasLine(*window.Memo1, line); }
  // Empty if the script never ran. A new run overwrites the log, so this shows the latest start
  // only.
  std::vector<std::string> Argv() const {
    std::ifstream in(programmer.string() + ".argv");
    std::vector<std::string> argv;
    for (std::string line; std::getline(in, line);) {
      argv.push_back(line);
    }
    return argv;
  }

  TempDir folder;
  std::filesystem::path programmer = folder / "programmer";
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  platform::IniFile settings;
  PtyPair pty;
  TfrmLpcProg window{loop, settings, folder.path().string(), {"NelvoDesk", "2.1.3.7", "(c)", "-"}};
};

TEST_F(LpcProgTest, ProgramsTheImageOnThePortsDeviceAndReportsSuccessOnlyOnExitZero) {
  // Prints 5000 characters without a line break, to see how the memo takes output that never
  // completes a line.
  WriteStandIn(programmer, "head -c 5000 /dev/zero | tr '\\0' x", 0);
  window.btnLpcProg->click();
  // Both buttons are locked during a run, whichever of them started it, so two programmers can't
  // share the port.
  EXPECT_FALSE(window.btnDetect->isEnabled());
  RunToEnd();
  const std::string image =
      (folder.path() / "Controller" / "LPCUSB" / "NELVO_V2_1_3_7Ur.hex").string();
  // The argument may be the link or the device behind it, so both sides are resolved before they
  // are compared.
  const std::string device = std::filesystem::canonical(pty.slaveName()).string();
  // Stops the test here if the count is wrong, as the lines below index the list directly.
  ASSERT_EQ(Argv().size(), 5u);
  EXPECT_EQ(Argv()[0], "-control");
  EXPECT_EQ(Argv()[1], image);
  EXPECT_EQ(std::filesystem::canonical(Argv()[2]).string(), device);
  EXPECT_EQ(Argv()[3], "38400");
  EXPECT_EQ(Argv()[4], "12000");
  std::vector<size_t> pieces;
  for (const std::string& line : Lines()) {
    if (!line.empty() && line.find_first_not_of('x') == std::string::npos) {
      pieces.push_back(line.size());
    }
  }
  // Text without a line break is cut after 2400 characters: 5000 gives 2400, 2400 and a rest of
  // 200.
  EXPECT_EQ(pieces, (std::vector<size_t>{2400, 2400, 200}));
  EXPECT_TRUE(
      Has("Firmware update finished, please set firmware update buttosn and then reset "
          "controller"));
}

// The exit code alone decides about success. The programmer's output is shown either way, but any
// code other than zero must keep the closing message away.
TEST_F(LpcProgTest, AFailingProgrammerIsNoSuccess) {
  WriteStandIn(programmer, "echo refused", 3);
  window.btnLpcProg->click();
  RunToEnd();
  EXPECT_TRUE(Has("refused\n") || Has("refused"));
  EXPECT_TRUE(Has("Programmer failed, exit code 3"));
  EXPECT_FALSE(
      Has("Firmware update finished, please set firmware update buttosn and then reset "
          "controller"));
}

TEST_F(LpcProgTest, DetectionArgumentsAndAMissingProgrammer) {
  WriteStandIn(programmer, "", 0);
  window.btnDetect->click();
  RunToEnd();
  // Stands where a write has the path of the image, so a detection hands over no file to program.
  EXPECT_EQ(Argv().at(1), "-detectonly");
  EXPECT_TRUE(Has("Controller hardware detection finished.."));
  // With the script gone the start itself fails. The message is there and the buttons are free
  // right after the click, without any polling.
  std::filesystem::remove(programmer);
  window.btnLpcProg->click();
  EXPECT_TRUE(Has("Program could not be started: " + programmer.string()));
  EXPECT_TRUE(window.btnLpcProg->isEnabled());
  EXPECT_FALSE(
      Has("Firmware update finished, please set firmware update buttosn and then reset "
          "controller"));
}

TEST_F(LpcProgTest, APortNameThatIsNoDeviceStartsNothing) {
  WriteStandIn(programmer, "", 0);
  // The whole text is looked up as one port name. Were it pasted into a command line, the part
  // after the space would reach the programmer as an option.
  window.SetComPortName("COM6 -wipe");
  window.btnLpcProg->click();
  EXPECT_TRUE(Has("Port not available: COM6 -wipe"));
  EXPECT_TRUE(window.btnLpcProg->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(programmer.string() + ".argv"));
}

TEST_F(LpcProgTest, ADetectionThatNeverEndsIsEndedAfterItsLimit) {
  WriteStandIn(programmer, EndlessOutput(programmer, false), 0);
  window.btnDetect->click();
  const pid_t id = StandInId();
  ASSERT_GT(id, 0);
  // Stops one poll step short of the limit, where the detection must still be running; the next
  // 100 ms reach it.
  Pass(TfrmLpcProg::kDetectLimitMs - 100);
  EXPECT_TRUE(GroupAlive(id));
  EXPECT_FALSE(window.btnDetect->isEnabled());
  EXPECT_TRUE(Has("Synchronizing"));
  Pass(100);
  // Steps of 10 ms give the terminated script real time to go before the window's time runs on
  // towards a forced kill.
  WaitForEnd(10);
  EXPECT_FALSE(GroupAlive(id));
  EXPECT_TRUE(window.btnDetect->isEnabled());
  EXPECT_TRUE(window.btnLpcProg->isEnabled());
  EXPECT_TRUE(Has("Programmer did not answer within 30 s"));
  // A run ended by the limit has no exit code of its own, so the operator sees the time limit as
  // the reason and not a made-up number.
  EXPECT_FALSE(Has("Programmer failed, exit code -1"));
  EXPECT_TRUE(Has("Controller hardware detection finished.."));
}

// Closing the window asks a detection to terminate and kills it only after a grace time. Both
// kinds of script go through the same window, which also shows that it can be used again after
// such an end.
TEST_F(LpcProgTest, ExitEndsADetectionAtOnceAndKillsOneThatIgnoresIt) {
  for (const bool ignoresTerminate : {false, true}) {
    SCOPED_TRACE(ignoresTerminate ? "ignores terminate" : "terminates");
    // The first round's id file would otherwise be read at once in the second round and name a
    // process that is long gone.
    std::filesystem::remove(programmer.string() + ".pid");
    WriteStandIn(programmer, EndlessOutput(programmer, ignoresTerminate), 0);
    window.btnDetect->click();
    const pid_t id = StandInId();
    ASSERT_GT(id, 0);
    Pass(1000);
    window.mnuClose->trigger();
    // Short of the grace time only a programmer that ignores terminate runs.
    for (int i = 0; i < 19; ++i) {
      Pass(100);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(GroupAlive(id), ignoresTerminate);
    EXPECT_EQ(window.btnDetect->isEnabled(), !ignoresTerminate);
    // Carries the clock past the grace time, so the script that ignores the signal has to be
    // killed here. For the other one the loop ends at once.
    WaitForEnd(100);
    EXPECT_FALSE(GroupAlive(id));
    EXPECT_TRUE(window.btnDetect->isEnabled());
    EXPECT_TRUE(window.btnLpcProg->isEnabled());
  }
}

// Stopping a write halfway would leave the controller with part of an image, so neither closing
// the window nor the time limit of a detection may end it.
TEST_F(LpcProgTest, AWriteRunsOnAfterExitAndItsButtonsComeBackWhenItEnds) {
  WriteStandIn(programmer, EndlessOutput(programmer, false), 0);
  window.btnLpcProg->click();
  const pid_t id = StandInId();
  ASSERT_GT(id, 0);
  window.mnuClose->trigger();
  // Long enough for both the detection limit and the grace time to have run out, had either been
  // applied to a write.
  Pass(TfrmLpcProg::kDetectLimitMs + machine::TConsoleRun::kKillGraceMs);
  EXPECT_TRUE(GroupAlive(id));
  EXPECT_FALSE(window.btnLpcProg->isEnabled());
  // Creates the empty file the script waits for, so it leaves its loop and ends by itself with
  // code 0.
  std::ofstream(programmer.string() + ".go").close();
  RunToEnd();
  EXPECT_FALSE(GroupAlive(id));
  EXPECT_TRUE(window.btnDetect->isEnabled());
}

TEST_F(LpcProgTest, LinesWithoutAnOpenPortAndThePortPicker) {
  window.chkDTR->click();
  EXPECT_TRUE(Has("Com port not connected"));
  window.mnuCommunication->trigger();  // no picker given: nothing happens
  // The picker gets the current name and returns the new one. COM7 is accepted though no device of
  // that name was set up, so a port is looked for only when it is needed.
  window.SetPortChooser([](const std::string& current) -> std::optional<std::string> {
    EXPECT_EQ(current, "COM6");
    return "COM7";
  });
  window.mnuCommunication->trigger();
  EXPECT_EQ(window.ComPortName(), "COM7");
}

TEST_F(LpcProgTest, Screenshot) {
  // A finished run puts text into the memo before the window is grabbed.
  WriteStandIn(programmer, "echo 'Synchronizing (ESC to abort). OK'", 0);
  window.btnDetect->click();
  RunToEnd();
  const QImage shot = SaveScreenshot(window, "lpc_prog.png");
  EXPECT_GT(shot.width(), 400);
  // findChildren searches at every depth, so the pictures count even if they sit in panels inside
  // pnlTop.
  EXPECT_EQ(window.pnlTop->findChildren<machine::ui::THardwarePicture*>().size(), 4);
  EXPECT_EQ(window.btnDetect->parentWidget(), window.pnlButtons);
}

// A reply holds one leading byte, the length of its text and the text itself. Only that length
// decides where the text ends, not the size of the reply.
TEST(LpcProgCommandsTest, CompilationReplyOfTheSimulator) {
  const std::string text = "Oct 22 2023, 11:05:42, Nelvo simulator";
  std::vector<uint8_t> compilation{199, static_cast<uint8_t>(text.size())};
  compilation.insert(compilation.end(), text.begin(), text.end());
  // The text has 38 characters, so the reply is 40 bytes long before zeros fill it up to 50. None
  // of them may show up in the parsed type.
  compilation.resize(50, 0);
  std::vector<uint8_t> version{227, 9, 'N', 'E', 'L', 'V', 'O', ' ', 'C', 'N', 'C', 0};
  const machine::TFirmwareIdentity id = machine::ParseFirmwareReplies(version, compilation);
  EXPECT_EQ(id.date, "Oct 22 2023");
  // The text is split at the commas alone, so the time and type keep the space that follows each
  // comma.
  EXPECT_EQ(id.time, " 11:05:42");
  EXPECT_EQ(id.type, " Nelvo simulator");
  EXPECT_EQ(id.name, "NELVO CNC");
  // Empty replies are allowed and give fixed texts, so a caller can show the result without
  // checking whether the controller answered.
  const machine::TFirmwareIdentity none = machine::ParseFirmwareReplies({}, {});
  EXPECT_EQ(none.date, "no information available");
  EXPECT_EQ(none.type, "unknown");
}

}  // namespace
}  // namespace nelvo::test
