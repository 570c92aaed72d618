/*
 * Drives the pendant window and its about box as a user would, against the scripted pendant on the
 * other end of the pty. Each window owns a driver that shares the fixture's loop, clock and
 * settings folder, and so reaches the pendant through the linked "COM5"; the fixture's own driver
 * is not connected here. Tests connect first, clear the recorded requests and then check both what
 * the widgets show and which frames went out.
 */
#include "machine/pendant/ui/FrmHandwheel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "machine/controller/ui/HardwarePicture.h"
#include "machine/pendant/HandwheelSettings.h"
#include "machine/pendant/ui/HandwheelAbout.h"
#include "panels/ui/controls/MButton.h"
#include "tests/machine/controller/ui/UiApp.h"
#include "tests/machine/pendant/PendantFixture.h"

namespace nelvo::machine::test {
namespace {

class FrmHandwheelTest : public PendantTest {
protected:
  // Qt widgets need a running application object, so it is started before the first fixture of the
  // suite is built and stopped after the last.
  static void SetUpTestSuite() { nelvo::test::UiApp::Start(); }
  static void TearDownTestSuite() { nelvo::test::UiApp::Stop(); }

  // The caller holds the window in a local variable, so it is destroyed before the loop and clock
  // it was given.
  std::unique_ptr<TfrmHandwheel> Window() {
    return std::make_unique<TfrmHandwheel>(loop, clock, ShortTimeouts(), core::AppDataDir());
  }
  static std::vector<std::string> Lines(const QPlainTextEdit* memo) {
    return nelvo::test::MemoTextLines(*memo);
  }
  std::vector<Bytes> LedRequests() const {
    std::vector<Bytes> data;
    for (const Bytes& r : peer.Requests()) {
      if (r[3] == cmdSET_LED) {
        // Data starts at index 5, after start, service, length, command and count; the two bytes
        // taken are the LED number and its state.
        data.push_back(Bytes(r.begin() + 5, r.begin() + 7));
      }
    }
    return data;
  }
};

TEST_F(FrmHandwheelTest, LedButtonsSendTheirStates) {
  auto window = Window();
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
  window->ConnectClick();
  ASSERT_TRUE(window->HWD().Connected());
  EXPECT_EQ(window->lblHardwareVersion->text(), "1.2");
  // Drops the requests made while connecting, so those found below come from the clicks.
  peer.Clear();
  window->mLeds[4]->Core().Click();   // S16, now on
  window->mLeds[11]->Core().Click();  // S23, now on
  // The LED number sent is the button's index plus 2: 4 becomes 6 and 11 becomes 13. Both buttons
  // are switched on, yet the state byte is 0 for the first and 1 for the second.
  EXPECT_EQ(LedRequests(), (std::vector<Bytes>{{6, 0}, {13, 1}}));
}

TEST_F(FrmHandwheelTest, ServiceOperationsShowTheStateAndToggleTheLock) {
  auto window = Window();
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
  window->ConnectClick();
  ASSERT_TRUE(window->HWD().Connected());
  TNHWparams state;
  state.Feed = 1234;
  state.Speed = 56;
  state.State = pfAXIS_LOCKED;
  const auto packed = state.pack();
  // The standing reply must be in place before the driver asks; otherwise the pendant would answer
  // with zeros and neither values nor lock would show.
  peer.Answer(cmdSTATE, Bytes(packed.begin(), packed.end()));
  ASSERT_EQ(window->HWD().GetState(), 0);
  window->GetState();
  EXPECT_EQ(window->lblFeedValue->text(), "1234");
  // Values are padded to four digits, so 56 is shown as "0056".
  EXPECT_EQ(window->lblSpeedValue->text(), "0056");
  peer.Clear();
  window->ledWheelLockDblClick();  // locked: unlock
  window->ledWheelLockChange();
  std::vector<Bytes> sent;
  for (const Bytes& r : peer.Requests()) {
    // Cuts off the start, service and length bytes and the check byte, leaving command, count and
    // data to compare.
    sent.push_back(Bytes(r.begin() + 3, r.end() - 1));
  }
  // The two handlers together may send two requests and no more: first the wheel lock with 0 for
  // unlocked, then LED 2 with state 1.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][0], cmdSETWHEELLOCK);
  EXPECT_EQ(sent[0].back(), 0);
  EXPECT_EQ(LedRequests(), (std::vector<Bytes>{{2, 1}}));
  EXPECT_FALSE(window->HWD().Locked());
}

TEST_F(FrmHandwheelTest, CancelledPortPickerKeepsThePortAndReconnects) {
  auto window = Window();
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
  window->ConnectClick();
  ASSERT_TRUE(window->HWD().Connected());
  std::string offered;
  // The check inside the chooser proves that the port is already closed while the user picks.
  // Returning no value stands for a cancelled choice, after which the old port must be opened
  // again.
  window->SetPortChooser([&](const std::string& current) -> std::optional<std::string> {
    offered = current;
    EXPECT_FALSE(window->HWD().Connected());
    return std::nullopt;
  });
  window->RS232SettingsClick();
  EXPECT_EQ(offered, "COM5");
  EXPECT_EQ(window->HWD().ComPort(), "COM5");
  EXPECT_TRUE(window->HWD().Connected());
}

TEST_F(FrmHandwheelTest, AboutBoxAsksAConnectedPendantForItsFirmwareFirst) {
  auto window = Window();
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
  // Connecting through the driver rather than the window's button leaves the firmware version
  // empty, which is the state the about box has to fill in.
  ASSERT_EQ(window->HWD().Connect(), 0);
  ASSERT_TRUE(window->HWD().FirmwareVersion().empty());
  // After this, a firmware request in the log can only come from the refresh.
  peer.Clear();
  TfrmHandwheelAbout about;
  about.SetHWD(&window->HWD());
  about.Refresh();
  const auto requests = peer.Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const Bytes& r) { return r[3] == cmdGET_FIRMWARE_VER; }));
  EXPECT_EQ(about.lblHardware->text(), "Hardware version: 1.2");
}

TEST_F(FrmHandwheelTest, ParametrizationWithoutPendantOpensNothing) {
  // Silence makes the connection attempt run into the fixture's short time-outs, so the window
  // gets as far as trying and then reports failure.
  peer.AnswerOthers(nelvo::test::PendantPeer::Form::Silent);
  auto window = Window();
  int shown = 0;
  window->SetShowParams([&] { ++shown; });
  window->WheelParametrizationClick();
  EXPECT_EQ(Lines(window->meKeys),
            (std::vector<std::string>{"Establish connection to NELVO Handwheel",
                                      "No connection to Handwheel"}));
  EXPECT_EQ(shown, 0);
}

TEST_F(FrmHandwheelTest, AboutBoxWithoutDriverSaysUnknown) {
  TfrmHandwheelAbout about;
  about.Refresh();
  EXPECT_EQ(about.lblFirmware->text(), "Firmware version: unknown");
  EXPECT_EQ(about.lblHardware->text(), "Hardware version: unknown");
  EXPECT_EQ(about.lblDriver->text(), "Handwheel driver version: unknown");
  int opened = 0;
  about.SetOpenWebAddress([&] { ++opened; });
  // The double click is sent straight to the label, and sendEvent returns only after it is
  // handled, so the counter can be checked at once.
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(about.lblTitle, &click);
  EXPECT_EQ(opened, 1);
}

TEST_F(FrmHandwheelTest, ClosingKeepsWhatTheDriverWroteAndStoresThePort) {
  const std::string file = HandwheelIniFileName(core::AppDataDir());
  {
    auto window = Window();
    EXPECT_EQ(window->HWD().ComPort(), "COM5");
    platform::IniFile ini = OpenHandwheelIni(file);
    ini.WriteString("AxisDescriptor0", "vI", "1234");
    ini.UpdateFile();
    window->HWD().SetComPort("COM7");
  }
  const platform::IniFile ini = OpenHandwheelIni(file);
  EXPECT_EQ(ini.ReadString("AxisDescriptor0", "vI", ""), "1234");
  EXPECT_EQ(ini.ReadString("RS232", "Comport", ""), "COM7");
}

TEST_F(FrmHandwheelTest, Screenshot) {
  auto window = Window();
  // Calling the driver's event directly stands in for a turned feed knob, so no connection is
  // needed; 700 is shown as "0700".
  window->HWD().events().OnPot1Changed(window->HWD(), 700);
  window->mLeds[0]->SetState(true);
  const QImage shot = nelvo::test::SaveScreenshot(*window, "handwheel_test.png");
  EXPECT_EQ(window->lblFeedValue->text(), "0700");
  EXPECT_GT(shot.width(), 300);
  QStringList captions;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    captions << label->text();
  }
  EXPECT_TRUE(captions.contains("Key events:"));
}

TEST_F(FrmHandwheelTest, AboutBoxScreenshot) {
  TfrmHandwheelAbout about;
  const QImage shot = nelvo::test::SaveScreenshot(about, "handwheel_about.png");
  ASSERT_NE(about.Image1, nullptr);
  EXPECT_TRUE(about.Image1->isVisible());
  EXPECT_GT(shot.width(), about.Image1->width());
}

}  // namespace
}  // namespace nelvo::machine::test
