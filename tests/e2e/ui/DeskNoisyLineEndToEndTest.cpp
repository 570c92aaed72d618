#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/controller/NelvoController.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "main/ProgramFeeder.h"
#include "main/ui/FrmCnc.h"
#include "platform/ErrorReport.h"
#include "tests/e2e/SimProcess.h"
#include "tests/e2e/ui/DeskSession.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;

constexpr const char* kStoppedAt = "The program was stopped at line ";
constexpr const char* kStopText = "The transfer to the controller stopped before line ";

// A zigzag over x with y rising at every move, so no two moves share a
// target: a line record the board receives twice is a repeated move.
// Odd moves go to x = width (mm).
std::string Zigzag(int moves, const char* width = "4") {
  std::ostringstream program;
  program << "N1 G92.1\nN2 G01 X0 Y0 Z0 F2000\n";
  for (int i = 1; i <= moves; ++i) {
    program << "N" << i + 2 << " G01 X" << (i % 2 == 1 ? width : "0") << " Y" << i / 100 << "."
            << (i % 100 < 10 ? "0" : "") << i % 100 << "\n";
  }
  program << "N" << moves + 3 << " M30\n";
  return program.str();
}

// The line records in the sequence blocks the board received, in order.
std::vector<TBytes> LineRecords(const std::vector<TBytes>& frames) {
  std::vector<TBytes> records;
  for (const TBytes& frame : frames) {
    if (frame.size() < 2 || frame[0] != wire::CNC_SEQ) {
      continue;
    }
    for (std::size_t at = 2; at + 2 <= frame.size();) {
      const std::size_t size = 2u + frame[at + 1];
      const std::uint8_t code = frame[at];
      if ((code >= 101 && code <= 107) || (code >= 119 && code <= 126)) {
        records.emplace_back(frame.begin() + static_cast<long>(at),
                             frame.begin() + static_cast<long>(std::min(at + size, frame.size())));
      }
      at += size;
    }
  }
  return records;
}

int32_t Long(const TBytes& record, std::size_t at) {
  return static_cast<int32_t>(record[at] | record[at + 1] << 8 | record[at + 2] << 16 |
                              static_cast<uint32_t>(record[at + 3]) << 24);
}

// The first record that is not the zigzag's move of its place, as "record
// k: x, y" in steps, or empty when the board received exactly the moves of
// the program in order, none twice, none left out.
std::string FirstMisplaced(const std::vector<TBytes>& records) {
  for (std::size_t k = 0; k < records.size(); ++k) {
    const TBytes& r = records[k];
    const auto move = static_cast<int32_t>(k + 1);
    const bool fits = r.size() >= 11 && r[0] == 106 && Long(r, 3) == (move % 2 == 1 ? 4000 : 0) &&
                      Long(r, 7) == move * 10;
    if (!fits) {
      std::ostringstream text;
      text << "record " << k << ": code " << int{r[0]};
      if (r.size() >= 11) {
        text << " x " << Long(r, 3) << " y " << Long(r, 7);
      }
      return text.str();
    }
  }
  return {};
}

// The line a stop message names, or -1.
int NamedLine(const std::string& text) {
  const std::size_t at = text.find(kStopText);
  return at == std::string::npos ? -1
                                 : std::atoi(text.c_str() + at + std::string(kStopText).size());
}

// A program run from the real main window on NelvoSim through a cable whose
// replies from the board may be spoiled; what the operator is shown by the
// error report is kept.
class DeskNoisyLineTest : public DeskOnSimTest {
protected:
  void SetUp() override {
    previous = platform::SetErrorReportHandler(
        [this](const std::string& text) { reports.push_back(text); });
    DeskOnSimTest::SetUp();
  }
  void TearDown() override {
    DeskOnSimTest::TearDown();
    platform::SetErrorReportHandler(previous);
  }

  void Load(const std::string& text) {
    const std::string program = core::AppDataDir() + "NoisyLine.txt";
    std::ofstream(program) << text;
    ASSERT_EQ(window->OpenFile(program), 0);
    ASSERT_TRUE(RunUntil([&] { return Automatic() && window->Core().TMRAuto.Enabled(); }))
        << "never automatic";
  }
  void Start() {
    main::CoreObjects& core = window->Core();
    core.panel.SetFeedSliderPosition(core.panel.FeedSliderMax());
    core.feeder->BtnProgramStartClick();
  }
  bool Automatic() const {
    return (ac->ControllerInfo().ProcessingState() & wire::mbCNC_AUTOMATIC) != 0;
  }
  // The program's end brings the manual mode back.
  bool Ended() const { return !Automatic() && ac->ExecQueueCount() == 0; }
  std::vector<std::string> StopReports() const {
    std::vector<std::string> stops;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(stops),
                 [](const std::string& text) { return text.find(kStopText) != std::string::npos; });
    return stops;
  }
  std::string Elapsed() const { return window->StatusPanel(5).text().toStdString(); }

  std::vector<std::string> reports;
  platform::ErrorReportHandler previous;
};

TEST_F(DeskNoisyLineTest, ACleanLineRunsEveryMoveOnce) {
  Load(Zigzag(100));
  Start();
  ASSERT_TRUE(RunUntil([&] { return Ended(); })) << Memo();
  const auto records = LineRecords(cable.FramesFromA());
  EXPECT_EQ(records.size(), 100u);
  EXPECT_EQ(FirstMisplaced(records), "");
  EXPECT_NEAR(MachineX(), 0.0, 0.001);
  EXPECT_TRUE(reports.empty());
}

// With every reply spoiled the first block cannot be told stored or not:
// the transfer stops and the window shows it stopped, the stopwatch too.
// Start is refused; Stop and a new load work as after a pause.
TEST_F(DeskNoisyLineTest, AStoppedTransferShowsAsStopped) {
  Load(Zigzag(300));
  cable.SetNoiseFromB({1.0, 0, 7});
  Start();
  ASSERT_TRUE(RunUntil([&] { return !StopReports().empty(); })) << Memo();
  cable.SetNoiseFromB({});
  main::CoreObjects& core = window->Core();
  EXPECT_FALSE(core.TMRAuto.Enabled());
  const std::string elapsed = Elapsed();
  WaitPumping(1500);
  EXPECT_EQ(Elapsed(), elapsed);
  EXPECT_EQ(StopReports().size(), 1u);
  EXPECT_NE(Memo().find(kStopText), std::string::npos);
  ASSERT_TRUE(ac->Connected());
  const size_t held = LineRecords(cable.FramesFromA()).size();
  EXPECT_LE(held, 6u);  // one block at most

  core.feeder->BtnProgramStartClick();
  WaitPumping(300);
  EXPECT_FALSE(core.TMRAuto.Enabled());
  EXPECT_EQ(Elapsed(), elapsed);
  EXPECT_EQ(LineRecords(cable.FramesFromA()).size(), held);

  core.feeder->BtnProgramStopClick();
  ASSERT_TRUE(RunUntil([&] { return !Automatic(); }));
  EXPECT_FALSE(ac->QueueStopped());
  Load(Zigzag(20));
  Start();
  ASSERT_TRUE(RunUntil([&] { return Ended(); })) << Memo();
  EXPECT_NEAR(MachineX(), 0.0, 0.001);
  EXPECT_NEAR(ac->ControllerInfo().M0().GetItem(1), 0.2, 0.001);
  EXPECT_EQ(StopReports().size(), 1u);
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskTransferStopped.png");
}

// A run stopped on a noisy line and resumed where the message says: the
// board receives each move of the program once, none left out between what
// it holds and the line named, and the tool ends at the program's end.
TEST_F(DeskNoisyLineTest, AResumeAtTheNamedLineRunsTheRestOnce) {
  constexpr int kMoves = 400;  // more than the board holds at once
  const std::string text = Zigzag(kMoves, "0.5");
  Load(text);
  Start();
  ASSERT_TRUE(RunUntil([&] { return ac->ControllerInfo().M0().GetItem(1) >= 0.05; })) << Memo();
  cable.SetNoiseFromB({1.0, 0, 7});
  ASSERT_TRUE(RunUntil([&] { return !StopReports().empty(); })) << Memo();
  cable.SetNoiseFromB({});
  const std::vector<TBytes> first = LineRecords(cable.FramesFromA());
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskTransferStoppedMidRun.png");
  main::CoreObjects& core = window->Core();
  // The paused board stands still in the reports before the operator stops.
  double y = -1;
  ASSERT_TRUE(RunUntil([&] {
    const double before = y;
    y = ac->ControllerInfo().M0().GetItem(1);
    WaitPumping(300);
    return y == before;
  }));
  const double yBefore = ac->ControllerInfo().M0().GetItem(1);
  const int32_t noBefore = ac->ControllerInfo().ProgramNo();
  core.feeder->BtnProgramStopClick();
  ASSERT_TRUE(RunUntil([&] { return !Automatic(); }));
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskTransferStoppedThenStop.png");
  const std::string memo = Memo();
  const size_t at = memo.rfind(kStoppedAt);
  ASSERT_NE(at, std::string::npos) << memo;
  const int line = std::atoi(memo.c_str() + at + std::string(kStoppedAt).size());
  // The moves the board had ended: y rises 0.01 mm a move.
  const auto ended =
      static_cast<int32_t>(std::floor(ac->ControllerInfo().M0().GetItem(1) * 100 + 1e-6));

  const std::string program = core::AppDataDir() + "NoisyLine.txt";
  // The load's result window (the coordinates set before the line) is read
  // and closed as the operator would.
  std::string result;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (const auto* text = modal->findChild<QPlainTextEdit*>()) {
        result += text->toPlainText().toStdString();
      }
      modal->close();
    }
  });
  closer.start(50);
  ASSERT_EQ(core.loader->OpenCncFile(program, line, false), 0) << Memo();
  closer.stop();
  ASSERT_TRUE(RunUntil([&] { return Automatic() && core.TMRAuto.Enabled(); })) << Memo();
  Start();
  ASSERT_TRUE(RunUntil([&] { return Ended(); })) << Memo();
  const std::vector<TBytes> all = LineRecords(cable.FramesFromA());
  // The moves the board ran whole: those the first run had ended at the
  // stop (Stop threw away what it held beyond), then the resumed run's from
  // its first move of the program on, after the approach.
  std::vector<int32_t> moves;
  for (int32_t m = 1; m <= ended; ++m) {
    moves.push_back(m);
  }
  bool approached = false;
  for (size_t k = first.size(); k < all.size(); ++k) {
    const TBytes& r = all[k];
    if (r.size() < 11 || r[0] != 106) {
      continue;
    }
    const int32_t move = Long(r, 7) / 10;
    approached = approached || move == line - 2;
    if (approached && Long(r, 3) == (move % 2 == 1 ? 500 : 0)) {
      moves.push_back(move);
    }
  }
  std::ostringstream got;
  for (const int32_t m : moves) {
    got << m << " ";
  }
  ASSERT_GT(line, 3) << StopReports()[0];
  std::vector<int32_t> expected;
  for (int32_t m = 1; m <= kMoves; ++m) {
    expected.push_back(m);
  }
  EXPECT_EQ(moves, expected) << "y " << yBefore << " no " << noBefore << " line " << line
                             << " first run " << first.size() << ": " << got.str();
  EXPECT_NEAR(MachineX(), 0.0, 0.001);
  EXPECT_NEAR(ac->ControllerInfo().M0().GetItem(1), kMoves * 0.01, 0.001);
  EXPECT_EQ(StopReports().size(), 1u);
  EXPECT_NE(result.find("G92"), std::string::npos) << result;
}

struct NoiseCase {
  const char* name;
  TLineNoise noise;
};

void PrintTo(const NoiseCase& c, std::ostream* os) {
  *os << c.name;
}

class DeskNoisyRunTest : public DeskNoisyLineTest, public testing::WithParamInterface<NoiseCase> {};

// Spoiled replies make the desk unsure whether the board stored a block;
// it never sends one twice on a guess. The run reaches its end point, or
// stops once with the line to resume from.
TEST_P(DeskNoisyRunTest, NoMoveReachesTheBoardTwice) {
  constexpr int kMoves = 200;
  Load(Zigzag(kMoves));
  cable.SetNoiseFromB(GetParam().noise);
  Start();
  ASSERT_TRUE(RunUntil([&] { return Ended() || !StopReports().empty() || !ac->Connected(); }))
      << Memo();
  WaitPumping(500);  // room for a second message, which must not come
  const auto records = LineRecords(cable.FramesFromA());
  EXPECT_EQ(FirstMisplaced(records), "") << records.size() << " records";
  EXPECT_GT(cable.BytesSpoiled(), 0u);
  const std::vector<std::string> stops = StopReports();
  if (stops.empty()) {
    EXPECT_EQ(records.size(), static_cast<size_t>(kMoves)) << Memo();
    EXPECT_NEAR(MachineX(), 0.0, 0.001);
    EXPECT_NEAR(ac->ControllerInfo().M0().GetItem(1), kMoves * 0.01, 0.001);
    return;
  }
  ASSERT_EQ(stops.size(), 1u);
  // The line named is where the board stands, at the latest where its store
  // ends: every move before it reached the board; move m is line N(m + 2).
  const int line = NamedLine(stops[0]);
  EXPECT_GE(line, 1) << stops[0];
  EXPECT_GE(static_cast<int>(records.size()), line - 3) << stops[0];
}

INSTANTIATE_TEST_SUITE_P(Replies, DeskNoisyRunTest,
                         testing::Values(NoiseCase{"OnePercentSeed53", {0.01, 0, 53}},
                                         NoiseCase{"OnePercentSeed2", {0.01, 0, 2}},
                                         NoiseCase{"HalfPercentSeed3", {0.005, 0, 3}},
                                         NoiseCase{"FivePercentSeed531", {0.05, 0, 531}}),
                         [](const testing::TestParamInfo<NoiseCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace nelvo::test
