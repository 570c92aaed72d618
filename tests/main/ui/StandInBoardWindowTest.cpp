#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppDataDir.h"
#include "machine/arm7/LPCController.h"
#include "machine/protocol/SerialFrame.h"
#include "machine/protocol/StateBits.h"
#include "main/ControllerChoice.h"
#include "main/PreviewScene.h"
#include "main/ui/AuxiliaryWiring.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ManualWiring.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/dlgToolChange.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/PanelPictures.h"
#include "panels/ui/dlgRS232Settings.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/machine/arm7/FakeTransport.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

namespace wire = machine::protocol;

// A board behind a line that is noisy from the board to the desk: while the
// noise lasts every reply arrives with one bit flipped, and the frame check
// refuses it as the serial transport does, leaving the port open. What the
// desk sends still reaches the board.
class NoisyLineBoard : public test::FakeTransport {
public:
  std::atomic<bool> noisy{false};

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay) override {
    const auto expected = static_cast<size_t>(ReceiveLength);
    const int result =
        FakeTransport::Exchange(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay);
    if (result != 1 || !noisy) {
      return result;
    }
    std::vector<uint8_t> frame =
        wire::buildFrame(ReceiveData.first(static_cast<size_t>(ReceiveLength)));
    ++flips_;
    frame[3 + flips_ % (frame.size() - 4)] ^= static_cast<uint8_t>(1u << (flips_ % 8));
    return wire::parseReplyFrame(frame, expected) ? 1 : 0;
  }

private:
  size_t flips_ = 0;
};

// The real main window on a stand-in transport for the board.
class StandInBoardWindowTest : public test::QtAppTest {
protected:
  StandInBoardWindowTest() {
    std::filesystem::remove_all(settings);
    std::ofstream(settings) << "";
    window = std::make_unique<TTfrmCnc>(loop, context);
    window->resize(1280, 800);
    window->show();
    lpc = dynamic_cast<machine::TLPCController*>(window->Core().mAC.Get());
    auto made = std::make_unique<NoisyLineBoard>();
    board = made.get();
    if (lpc != nullptr) {
      lpc->SetIODriver(std::move(made));
      window->Core().choice->BindTransport(*lpc);
    }
  }
  ~StandInBoardWindowTest() override {
    if (lpc != nullptr && lpc->Connected()) {
      lpc->Disconnect();
    }
    window.reset();
    std::filesystem::remove_all(settings);
  }

  // Connected, a program loaded, in automatic mode with the board running
  // and the job's stopwatch counting.
  void StartJob() {
    Connect();
    const std::string program = core::AppDataDir() + "LinkLoss.txt";
    std::ofstream(program) << "N10 G01 X10 F600\nN20 M30\n";
    ASSERT_EQ(window->OpenFile(program), 0);
    wire::TControllerDataRec running = board->status;
    running.ProcessingState = wire::mbCNC_AUTOMATIC | wire::mbCNC_RUN;
    board->SetStatus(running);
    // The feeding timer stops itself at once without a program: the panel
    // tells the automatic mode.
    ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "auto"; })) << PanelMode();
    window->Core().feeder->BtnProgramStartClick();
    const QString started = StatusPanel(5);
    ASSERT_TRUE(Pump(2000, [&] { return StatusPanel(5) != started; })) << "the stopwatch counts";
  }

  // Lets the window run for at most ms until done holds.
  template <typename Done>
  static bool Pump(int ms, Done done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
      if (elapsed.elapsed() > ms) {
        return false;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  QString StatusPanel(int i) { return window->StatusPanel(i).text(); }
  panels::TMachineControlDisplay& Panel() {
    return *window->findChild<panels::TMachineControlDisplay*>();
  }
  QToolButton& PanelButton(panels::TMcdControl button) { return *Panel().Button(button); }
  std::string PanelMode() {
    return Panel().Label(panels::TMcdControl::lblMode)->text().toStdString();
  }
  void Connect() {
    ASSERT_NE(lpc, nullptr);
    Invoke(window->Core().actions.btnConnectClick);
    ASSERT_TRUE(lpc->Connected());
    ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; }));
  }
  int MemoCount(const QString& line) { return window->Memo().Lines().count(line); }
  std::string MessageLine() const {
    for (const auto* line : window->findChildren<panels::TdlgMessageLine*>()) {
      if (line->isVisible()) {
        return line->MessageLine->text().toStdString();
      }
    }
    return {};
  }

  // The visible message line showing text, or none.
  panels::TdlgMessageLine* VisibleMessageLine(const std::string& text) const {
    for (auto* line : window->findChildren<panels::TdlgMessageLine*>()) {
      if (line->isVisible() && line->MessageLine->text().toStdString() == text) {
        return line;
      }
    }
    return nullptr;
  }

  // The message line with text comes up, and its button closes it.
  void ExpectWorkingMessageLine(const std::string& text) {
    panels::TdlgMessageLine* line = nullptr;
    ASSERT_TRUE(Pump(2000, [&] { return (line = VisibleMessageLine(text)) != nullptr; }));
    QTest::mouseClick(line->btnProceed, Qt::LeftButton);
    EXPECT_FALSE(line->isVisible());
  }

  // The link is lost: the connection text, the stopwatch, the message line.
  void ExpectLostAndStill(const std::string& why) {
    EXPECT_FALSE(lpc->Connected());
    EXPECT_EQ(StatusPanel(8).toStdString(), " disconnected from NELVO CNC controller");
    EXPECT_EQ(MessageLine(), why);
    EXPECT_EQ(MemoCount(QString::fromStdString(why)), 1)
        << window->Memo().Lines().join("\n").toStdString();
    // Reconnected in manual mode, the stopwatch of the lost job stands.
    board->ClearAlways();
    board->noisy = false;
    board->SetStatus(wire::TControllerDataRec{});
    Invoke(window->Core().actions.btnConnectClick);
    ASSERT_TRUE(lpc->Connected());
    const std::string stopped = StatusPanel(5).toStdString();
    Pump(1200, [] { return false; });
    EXPECT_EQ(StatusPanel(5).toStdString(), stopped);
  }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(),
                      [](uint32_t ms) { Pump(static_cast<int>(ms), [] { return false; }); },
                      [] { QApplication::processEvents(); },
                      {}};
  std::unique_ptr<TTfrmCnc> window;
  machine::TLPCController* lpc = nullptr;
  NoisyLineBoard* board = nullptr;
};

// Replies that all fail their frame check count as a lost link once no
// usable status has come for as long as a mute link is given; the board,
// which still hears the desk, is paused.
TEST_F(StandInBoardWindowTest, ALineWhoseRepliesAreAllUnusableIsALostLink) {
  StartJob();
  board->ClearPayloads();
  board->noisy = true;
  const std::string why = "No usable reply from the controller";
  ASSERT_TRUE(Pump(3000, [&] { return !lpc->Connected(); })) << "the noise never ended the link";
  EXPECT_FALSE(board->PayloadsOf(wire::CNC_PAUR).empty()) << "the board is paused";
  EXPECT_FALSE(board->PayloadsOf(wire::CNC_MANR).empty());
  Pump(600, [] { return false; });
  ExpectLostAndStill(why);
}

// The connection text follows the panel's disconnect once it has happened.
TEST_F(StandInBoardWindowTest, TheConnectButtonsDisconnectIsShownInTheStatusBar) {
  ASSERT_NE(lpc, nullptr);
  Invoke(window->Core().actions.btnConnectClick);
  ASSERT_TRUE(lpc->Connected());
  EXPECT_EQ(StatusPanel(8).toStdString(), " connected to NELVO CNC controller");
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; }));
  Invoke(window->Core().actions.btnConnectClick);
  EXPECT_FALSE(lpc->Connected());
  EXPECT_EQ(StatusPanel(8).toStdString(), " disconnected from NELVO CNC controller");
}

// A choice refused while connected leaves the mark on the choice in force,
// though the radio group had moved it to the refused item.
TEST_F(StandInBoardWindowTest, ARefusedCommunicationChoiceKeepsItsCheckMark) {
  ASSERT_NE(lpc, nullptr);
  Invoke(window->Core().actions.btnConnectClick);
  ASSERT_TRUE(lpc->Connected());
  MainMenus& menus = window->Menus();
  menus.Action("mnuUsePicUSB")->trigger();
  EXPECT_EQ(window->Core().mAC.Get(), lpc);
  for (const char* item : ControllerChoice::kItems) {
    EXPECT_EQ(menus.Action(item)->isChecked(), std::string(item) == "mnuUseSerialPort") << item;
  }
}

// A board left alone longer than its application time-out (NelvoSim 27 s
// after its start) still carries the time-out flag in the connect's first
// report; its watchdog clears it at the next check after the connect's
// commands. The connect says nothing of a time-out; a later report with the
// flag does.
TEST_F(StandInBoardWindowTest, AConnectToABoardLeftAloneSaysNothingOfATimeOut) {
  ASSERT_NE(lpc, nullptr);
  const QString timeout = "Timeout on controller.., check application timeout value";
  wire::TControllerDataRec leftAlone = board->status;
  leftAlone.ProcessingState1 = wire::mbCNC_APP_TIMEOUT_FLAG >> 8;
  board->Queue(wire::CNC_GET_TOTAL_STATER,
               test::FakeTransport::Of(test::FakeTransport::StatusReply(leftAlone)));
  Invoke(window->Core().actions.btnConnectClick);
  ASSERT_TRUE(lpc->Connected());
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; }));
  EXPECT_EQ(MemoCount(timeout), 0) << window->Memo().Lines().join("\n").toStdString();

  board->SetStatus(leftAlone);
  EXPECT_TRUE(Pump(2000, [&] { return MemoCount(timeout) > 0; }));
}

// Single status replies that pass the frame check yet are not the board's,
// as a noisy line delivers now and then: one with an axis far beyond the
// machine space, one in range whose bits tell of a reached reference and a
// tool change in automatic mode. Neither puts a position on the board, opens
// the tool-change dialog or leaves the window in automatic mode.
TEST_F(StandInBoardWindowTest, ADamagedReportThatPassesTheFrameCheckDoesNotActOnTheMachine) {
  Connect();
  int dialogs = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (auto* dialog : window->findChildren<TdlgToolChange*>()) {
      if (dialog->isVisible()) {
        ++dialogs;
        dialog->reject();
      }
    }
  });
  closer.start(20);
  const QString mx = StatusPanel(0);
  board->ClearPayloads();
  wire::TControllerDataRec damaged = board->status;
  damaged.ProcessingState = wire::mbCNC_AUTOMATIC | wire::mbCNC_RUN;
  damaged.ProcessingState2 =
      static_cast<uint8_t>((wire::mbCNC_R0_REACHED_Mask | wire::mbCNC_T0X_REACHED_Mask) >> 16);
  damaged.CurrentTool = 3;
  for (const int32_t x : {-551732000, 123456}) {
    damaged.M0[0] = x;
    board->Queue(wire::CNC_GET_TOTAL_STATER,
                 test::FakeTransport::Of(test::FakeTransport::StatusReply(damaged)));
  }
  ASSERT_TRUE(
      Pump(3000, [&] { return board->PayloadsOf(wire::CNC_GET_TOTAL_STATER).size() >= 5; }));
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; })) << PanelMode();
  EXPECT_TRUE(board->PayloadsOf(wire::CNC_SETM0).empty()) << "a machine zero went to the board";
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(StatusPanel(0), mx);
  EXPECT_FALSE(StatusPanel(0).contains("551732"));
  EXPECT_TRUE(lpc->Connected());
}

// The link drops mid-run as when NelvoSim or the cable goes.
TEST_F(StandInBoardWindowTest, ALinkLostMidRunStopsTheJobOnTheScreen) {
  StartJob();
  const std::string why = "No connection to NELVO CNC controller";
  board->Always(wire::CNC_GET_TOTAL_STATER, test::FakeTransport::Lost());
  ASSERT_TRUE(Pump(3000, [&] { return StatusPanel(8).startsWith(" disconnected"); }))
      << StatusPanel(8).toStdString();
  Pump(300, [] { return false; });
  ExpectLostAndStill(why);
}

// The line lost mid-run leaves its message line up; a modal box the program
// shows then (as its error reports are) is not covered by it: the message
// line steps aside while the box is up and comes back, working, after it.
TEST_F(StandInBoardWindowTest, AModalBoxAfterALinkLossIsNotCoveredByTheMessageLine) {
  StartJob();
  const std::string why = "No connection to NELVO CNC controller";
  board->Always(wire::CNC_GET_TOTAL_STATER, test::FakeTransport::Lost());
  ASSERT_TRUE(Pump(3000, [&] { return VisibleMessageLine(why) != nullptr; }));

  bool coveredWhileUp = true;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    Pump(300, [] { return false; });
    coveredWhileUp = VisibleMessageLine(why) != nullptr;
    box->close();
  });
  QMessageBox::warning(window.get(), "NELVO CNC", "Lose of data or transfer pending");
  EXPECT_FALSE(coveredWhileUp);

  ExpectWorkingMessageLine(why);
}

// A stop while the modal serial settings are open (the pendant's stop key
// works then) shows its "Program HALT" once the dialog has closed, not on
// top of it.
TEST_F(StandInBoardWindowTest, AHaltDuringTheSerialSettingsShowsOnceTheyClose) {
  const std::string halt = "Program HALT";
  bool shownOverTheDialog = true;
  // The command waits a moment before it shows the dialog: look each round.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<panels::TdlgRS232Settings*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    watch.stop();
    window->Manual().Manual().btnEmergencyClick();
    Pump(300, [] { return false; });
    shownOverTheDialog = VisibleMessageLine(halt) != nullptr;
    dialog->close();
  });
  watch.start(20);
  window->Menus().Action("mnuComPortSettings")->trigger();
  EXPECT_FALSE(shownOverTheDialog);

  ExpectWorkingMessageLine(halt);
}

// The status bar's buffer bar shows how full the board's sequence buffer
// is, report by report.
TEST_F(StandInBoardWindowTest, TheBufferBarShowsHowFullTheBoardsBufferIs) {
  StartJob();
  QProgressBar& bar = *window->Auxiliary().ProgramBuffer();
  wire::TControllerDataRec running = board->status;
  for (const auto& [freeRoom, percent] : {std::pair{6144, 25}, {2048, 75}, {8192, 0}}) {
    running.BufCount = static_cast<uint16_t>(freeRoom);
    board->SetStatus(running);
    EXPECT_TRUE(Pump(2000, [&] { return bar.value() == percent; }))
        << freeRoom << " free shows " << bar.value();
  }
}

// The pause button's caption follows the board's run bit.
TEST_F(StandInBoardWindowTest, ThePauseButtonsCaptionFollowsTheBoardsRunBit) {
  StartJob();
  const QToolButton& button = PanelButton(panels::TMcdControl::btnPause);
  EXPECT_EQ(button.text().toStdString(), "Run");
  wire::TControllerDataRec paused = board->status;
  paused.ProcessingState = wire::mbCNC_AUTOMATIC;
  board->SetStatus(paused);
  EXPECT_TRUE(Pump(2000, [&] { return button.text() == "Pause"; })) << button.text().toStdString();
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_LE(button.fontMetrics().horizontalAdvance(button.text()), button.width());
}

// The connect shows the connected picture and enables the machine buttons
// at once, before the board's first report puts the panel in manual mode;
// the disconnect shows the first picture again.
TEST_F(StandInBoardWindowTest, TheConnectShowsItsPictureAndEnablesTheMachineButtons) {
  ASSERT_NE(lpc, nullptr);
  using C = panels::TMcdControl;
  const auto shows = [&](int frame) {
    const QImage expected = panels::ImageListFrame("imlMCD", frame).toImage();
    return PanelButton(C::btnConnect).icon().pixmap(expected.size()).toImage() ==
           expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_TRUE(shows(0));
  Invoke(window->Core().actions.btnConnectClick);
  ASSERT_TRUE(lpc->Connected());
  EXPECT_EQ(PanelMode(), "off");
  EXPECT_TRUE(shows(1));
  for (C button : {C::btnSimulation, C::BtnToolPos, C::btnR0, C::btnM0}) {
    EXPECT_TRUE(PanelButton(button).isEnabled()) << static_cast<int>(button);
  }
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; }));
  EXPECT_TRUE(shows(1));
  Invoke(window->Core().actions.btnConnectClick);
  EXPECT_TRUE(shows(0));
}

// The loading bar is live only in automatic mode and goes back to 0 when
// the board is disconnected.
TEST_F(StandInBoardWindowTest, TheLoadingBarFollowsTheModesAndADisconnectEmptiesIt) {
  QProgressBar& bar = *window->Auxiliary().ProgramProgress();
  Connect();
  EXPECT_FALSE(bar.isEnabled()) << "manual";
  wire::TControllerDataRec automatic = board->status;
  automatic.ProcessingState = wire::mbCNC_AUTOMATIC;
  board->SetStatus(automatic);
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "auto"; }));
  EXPECT_TRUE(bar.isEnabled()) << "automatic";
  board->SetStatus(wire::TControllerDataRec{});
  ASSERT_TRUE(Pump(2000, [&] { return PanelMode() == "man"; }));
  EXPECT_FALSE(bar.isEnabled()) << "manual again";
  bar.setValue(40);
  Invoke(window->Core().actions.btnConnectClick);
  ASSERT_FALSE(lpc->Connected());
  EXPECT_EQ(bar.value(), 0);
  EXPECT_FALSE(bar.isEnabled());
}

// A stop by the operator on the machine takes the spindle-speed slider to 0.
TEST_F(StandInBoardWindowTest, AStopByTheOperatorTakesTheSpeedSliderTo0) {
  Connect();
  QScrollBar& slider = *Panel().Slider(panels::TMcdControl::sbSpeed);
  slider.setValue(500);
  // Reports without the stop leave the slider where the operator put it.
  Pump(300, [] { return false; });
  ASSERT_EQ(slider.value(), 500);
  wire::TControllerDataRec stopped = board->status;
  stopped.ProcessingState2 = static_cast<uint8_t>(wire::mbCNC_EMERGENCY_PRESSED >> 16);
  board->SetStatus(stopped);
  EXPECT_TRUE(Pump(2000, [&] { return slider.value() == 0; })) << slider.value();
}

// The automatic tool measurement hands the preview's spindle model its new
// length through the same screen.
TEST_F(StandInBoardWindowTest, TheModesScreenGivesTheSpindleModelItsHeight) {
  CoreObjects& core = window->Core();
  core.modesScreen->SetSpindleHeight(12.5);
  EXPECT_DOUBLE_EQ(core.scene->ToolSim().ToolHeight(), 12.5);
}

}  // namespace
}  // namespace nelvo::main
