#include "machine/firmware/ui/LpcProg.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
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
  script.close();
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

class LpcProgTest : public testing::Test {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  LpcProgTest() {
    settings.WriteString(machine::kFirmwareSection, machine::kProgrammerKey, programmer.string());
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
  std::vector<std::string> Lines() const { return MemoTextLines(*window.Memo1); }
  bool Has(const std::string& line) const { return MemoHasLine(*window.Memo1, line); }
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
  WriteStandIn(programmer, "head -c 5000 /dev/zero | tr '\\0' x", 0);
  window.btnLpcProg->click();
  EXPECT_FALSE(window.btnDetect->isEnabled());
  RunToEnd();
  const std::string image =
      (folder.path() / "Controller" / "LPCUSB" / "NELVO_V2_1_3_7Ur.hex").string();
  const std::string device = std::filesystem::canonical(pty.slaveName()).string();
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
  EXPECT_EQ(pieces, (std::vector<size_t>{2400, 2400, 200}));
  EXPECT_TRUE(
      Has("Firmware update finished, please set firmware update buttosn and then reset "
          "controller"));
}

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
  EXPECT_EQ(Argv().at(1), "-detectonly");
  EXPECT_TRUE(Has("Controller hardware detection finished.."));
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
  window.SetComPortName("COM6 -wipe");
  window.btnLpcProg->click();
  EXPECT_TRUE(Has("Port not available: COM6 -wipe"));
  EXPECT_TRUE(window.btnLpcProg->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(programmer.string() + ".argv"));
}

TEST_F(LpcProgTest, LinesWithoutAnOpenPortAndThePortPicker) {
  window.chkDTR->click();
  EXPECT_TRUE(Has("Com port not connected"));
  window.mnuCommunication->trigger();  // no picker given: nothing happens
  window.SetPortChooser([](const std::string& current) -> std::optional<std::string> {
    EXPECT_EQ(current, "COM6");
    return "COM7";
  });
  window.mnuCommunication->trigger();
  EXPECT_EQ(window.ComPortName(), "COM7");
}

TEST_F(LpcProgTest, Screenshot) {
  WriteStandIn(programmer, "echo 'Synchronizing (ESC to abort). OK'", 0);
  window.btnDetect->click();
  RunToEnd();
  const QImage shot = SaveScreenshot(window, "lpc_prog.png");
  EXPECT_GT(shot.width(), 400);
  EXPECT_EQ(window.pnlTop->findChildren<machine::ui::THardwarePicture*>().size(), 4);
  EXPECT_EQ(window.btnDetect->parentWidget(), window.pnlButtons);
}

TEST(LpcProgCommandsTest, CompilationReplyOfTheSimulator) {
  const std::string text = "Oct 22 2023, 11:05:42, Nelvo simulator";
  std::vector<uint8_t> compilation{199, static_cast<uint8_t>(text.size())};
  compilation.insert(compilation.end(), text.begin(), text.end());
  compilation.resize(50, 0);
  std::vector<uint8_t> version{227, 9, 'N', 'E', 'L', 'V', 'O', ' ', 'C', 'N', 'C', 0};
  const machine::TFirmwareIdentity id = machine::ParseFirmwareReplies(version, compilation);
  EXPECT_EQ(id.date, "Oct 22 2023");
  EXPECT_EQ(id.time, " 11:05:42");
  EXPECT_EQ(id.type, " Nelvo simulator");
  EXPECT_EQ(id.name, "NELVO CNC");
  const machine::TFirmwareIdentity none = machine::ParseFirmwareReplies({}, {});
  EXPECT_EQ(none.date, "no information available");
  EXPECT_EQ(none.type, "unknown");
}

}  // namespace
}  // namespace nelvo::test
