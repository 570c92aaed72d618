/*
 * Drives the firmware window against a running NelvoSim by clicking its buttons and reading the
 * lines it writes to its memo. The order matters: the port is opened before the version query and
 * closed before the last click, which checks the reply without a connection.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "machine/firmware/ui/LpcProg.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/IniFile.h"
#include "tests/e2e/SimProcess.h"
#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::test {
namespace {

class LpcProgSimTest : public testing::Test {
protected:
  // The fixture holds a widget as a member, so the Qt application must exist before a test object
  // is constructed.
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  std::vector<std::string> Lines() const { return MemoTextLines(*window.Memo1); }
  bool Has(const std::string& line) const { return MemoHasLine(*window.Memo1, line); }

  TSimBench bench;
  platform::MonotonicClock clock;
  platform::EventLoop loop{clock};
  platform::IniFile settings;
  // Declared last, so it is built after the loop and settings it receives and destroyed before
  // them.
  machine::TfrmLpcProg window{loop, settings, "/nonexistent", {"NelvoDesk", "2.1.3.7", "", ""}};
};

// The firmware window on the desktop's end of the cable asks NelvoSim, as it
// would a board on the serial link, for its version and build stamp.
TEST_F(LpcProgSimTest, DetectFirmwareNamesTheSimulator) {
  ASSERT_TRUE(SimulatorAnswersOn("COM5"));
  window.SetComPortName("COM5");
  window.btnOpenCom->click();
  ASSERT_TRUE(Has("Com port COM5 opened"));
  window.chkDTR->click();
  EXPECT_TRUE(Has("Set DTR to true"));
  window.Button1->click();
  EXPECT_TRUE(Has("Controller:  Nelvo simulator detected"));
  EXPECT_TRUE(Has("Firmware name :NELVO CNC V2.1, simulated ARM7 board"));
  // One copy is kept because Lines() returns a new vector per call, and both iterators must come
  // from the same one.
  const auto lines = Lines();
  const auto stamp = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Compilation date and time: ", 0) == 0;
  });
  // Ends the test before the end iterator could be dereferenced below.
  ASSERT_NE(stamp, lines.end());
  EXPECT_NE(*stamp, "Compilation date and time: no information available");
  EXPECT_GT(SaveScreenshot(window, "lpc_prog_simulator.png").width(), 400);
  window.btnCloseCom->click();
  EXPECT_TRUE(Has("Com port COM5 closed"));
  window.chkRTS->click();
  EXPECT_EQ(Lines().back(), "Com port not connected");
  EXPECT_TRUE(bench.sim.Running());
}

}  // namespace
}  // namespace nelvo::test
