/*
 * Checks how queued records become packets and how packets leave as blocks. A record added with
 * AddExecBuf waits until process(), called directly or through Tick(), converts it into the packet
 * buffer and sends what the board's free space allows. The position the fake board ends at is
 * compared with the steps the driver has booked. ResetExecBuf empties the queue and lifts a stop,
 * so tests call it between rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/vesko/VeskoController.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/machine/vesko/VeskoFixture.h"

namespace nelvo::machine {
namespace {

using test::FakeBoard;
using Bytes = std::vector<uint8_t>;
using Error = std::pair<int, std::string>;
using Packet = std::pair<uint8_t, Bytes>;

constexpr long double kScale = static_cast<long double>(TicksPerStep);

std::unique_ptr<TExecG01> Move(const core::TCVector& to, double vI, double vII, double vIII) {
  return std::make_unique<TExecG01>(nullptr, 1, core::TCVector(), to, vI, vII, vIII);
}

class VeskoProcessingTest : public test::VeskoFixture {
protected:
  std::vector<Packet> Packets() const {
    std::vector<Packet> out;
    for (const auto& p : board->packets) {
      out.emplace_back(p.type, p.data);
    }
    return out;
  }
  // These packets bypass the record queue, so only the sending half of process() is at work.
  void AddMotions(int n) {
    for (int i = 0; i < n; ++i) {
      TAdpkt pkt;
      pkt.time = 1000;
      driver.SendMotionCommand(pkt);
    }
  }
  size_t Blocks() const { return board->FramesOf(sCMD_SEQ_MOTION).size(); }
};

TEST_F(VeskoProcessingTest, BlocksGoOutOnlyWhileTheBoardHasRoom) {
  struct Case {
    uint32_t free;
    size_t blocks;
  };
  // One block goes out for each whole 128 bytes above a reserve of 1024: 1152 gives (1152 - 1024)
  // / 128 = 1, 1151 gives none and 1408 gives 3.
  for (const Case& c : std::vector<Case>{{1152, 1}, {1151, 0}, {1024 + 3 * 128, 3}, {0, 0}}) {
    Connect();
    AddMotions(12);
    driver.ControllerInfo().SetFreeBuf(c.free);
    driver.process();
    EXPECT_EQ(Blocks(), c.blocks) << c.free;
    driver.ResetExecBuf();
  }
  // Each reply tells the free space at once; the count of blocks was set by
  // the room at the start, which they cannot overrun.
  Connect();
  board->drains = false;
  // This leaves 1280 bytes free, room for two blocks by the rule above, while the driver is told
  // 16384. Four blocks must still go out in the one round.
  board->bufCount = 16384 - 1024 - 2 * 128;
  AddMotions(12);
  driver.ControllerInfo().SetFreeBuf(16384);
  driver.process();
  EXPECT_EQ(driver.ControllerInfo().FreeBuf(), 16384u - board->bufCount);
  EXPECT_EQ(Blocks(), 4u);
}

TEST_F(VeskoProcessingTest, NothingIsConvertedWithTwoHundredBytesFreeOrLess) {
  Connect();
  driver.AddExecBuf(std::make_unique<TExecF>(nullptr, 0, 100));
  EXPECT_EQ(driver.ExecQueueCount(), 1u);  // adding runs no step
  driver.ControllerInfo().SetFreeBuf(200);
  driver.process();
  EXPECT_EQ(driver.ExecQueueCount(), 1u);
  EXPECT_TRUE(driver.PktBuffer().Empty());
  // The limit is strict: 200 still refuses, 201 converts. The packet then stays in the buffer, as
  // a block needs 1152 bytes free.
  driver.ControllerInfo().SetFreeBuf(201);
  driver.process();
  EXPECT_EQ(driver.ExecQueueCount(), 0u);
  EXPECT_EQ(driver.PktBuffer().Count(), 1u);  // too little room to send it yet
}

TEST_F(VeskoProcessingTest, RecordsBecomeTheirPackets) {
  struct Case {
    std::function<std::unique_ptr<TExecCmdBase>()> make;
    std::vector<Packet> packets;
  };
  const auto m = [](int32_t code) {
    return [code] { return std::make_unique<TExecM>(nullptr, code, 0); };
  };
  // Values go low byte first: 1500 is 0x05DC and gives DC 05. In the type 3 packets a pair such as
  // 8 and 9 shares its second word, and only the first word tells them apart. An empty list means
  // that the record is used up without a packet, as for a value of -1.
  const std::vector<Case> cases{
      {[] { return std::make_unique<TExecT>(nullptr, 0, 3); }, {{8, {3, 0}}, {2, {0x10, 0, 1, 0}}}},
      {[] { return std::make_unique<TExecT>(nullptr, 0, -1); }, {}},
      {[] { return std::make_unique<TExecF>(nullptr, 0, 1500); }, {{4, {0xDC, 0x05}}}},
      {[] { return std::make_unique<TExecF>(nullptr, 0, -1); }, {}},
      {[] { return std::make_unique<TExecS>(nullptr, 0, 12000); }, {{20, {0xE0, 0x2E}}}},
      {[] { return std::make_unique<TExecN>(nullptr, 0, 42); }, {{14, {42, 0, 0, 0}}}},
      {[] { return std::make_unique<TExecN>(nullptr, 0, -1); }, {}},
      {[] { return std::make_unique<TExecPaus>(nullptr, 0); }, {{2, {1, 0, 0, 0}}}},
      {m(3), {{3, {0x40, 0, 0, 0, 0x40, 0, 0, 0}}}},
      {m(5), {{3, {0, 0, 0, 0, 0x40, 0, 0, 0}}}},
      {m(8), {{3, {0, 1, 0, 0, 0, 1, 0, 0}}}},
      {m(9), {{3, {0, 0, 0, 0, 0, 1, 0, 0}}}},
      {m(10), {{3, {0, 2, 0, 0, 0, 2, 0, 0}}}},
      {m(11), {{3, {0, 0, 0, 0, 0, 2, 0, 0}}}},
      {m(30), {{2, {8, 0, 1, 0}}}},
      {m(68), {{3, {0, 4, 0, 0, 0, 4, 0, 0}}}},
      {m(69), {{3, {0, 0, 0, 0, 0, 4, 0, 0}}}},
      {m(4), {}},
      {[] { return std::make_unique<TExecWaitIO>(nullptr, 3, 1, 0, 1); }, {}},
      {[] { return std::make_unique<TExecDout>(nullptr, 0, 5, 7); }, {}},
      {[] {
         return std::make_unique<TExecG02>(nullptr, 2, core::TCVector(), core::TCVector(1.0), 0,
                                           600, 0);
       },
       {}},
  };
  Connect();
  for (size_t i = 0; i < cases.size(); ++i) {
    board->packets.clear();
    driver.AddExecBuf(cases[i].make());
    driver.process();
    EXPECT_EQ(driver.ExecQueueCount(), 0u) << i;
    EXPECT_EQ(Packets(), cases[i].packets) << i;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(VeskoProcessingTest, ARecordThatCannotBeConvertedStopsTheQueueOnce) {
  struct Case {
    std::function<std::unique_ptr<TExecCmdBase>()> make;
    std::string text;
  };
  // The first move has no speed at all, so no duration can be found for it; 70000 does not fit the
  // two data bytes of its packet, which end at 65535.
  const std::vector<Case> cases{
      {[] { return Move(core::TCVector(1, 0, 0, 0), 0, 0, 0); }, "Fehler vMax = 0"},
      {[] { return std::make_unique<TExecT>(nullptr, 0, 70000); }, "Fehler Range check error"},
  };
  for (const Case& c : cases) {
    Connect();
    driver.AddExecBuf(c.make());
    // A good record behind the bad one shows that the queue really halts: both are still there
    // after twenty ticks, and the error is raised once.
    driver.AddExecBuf(std::make_unique<TExecF>(nullptr, 0, 100));
    Tick(20);
    EXPECT_EQ(errors, (std::vector<Error>{{-1, c.text}}));
    EXPECT_EQ(reports.texts().back(), c.text);
    EXPECT_EQ(board->FramesOf(rCMD_SET_PROCESSING_STATE),
              std::vector<Bytes>{Frame({0x24, 0x01, 0x82, 0x04, 0x01, 0x00, 0x00, 0x00})});
    EXPECT_TRUE(driver.QueueStopped());
    EXPECT_EQ(driver.ExecQueueCount(), 2u);
    EXPECT_EQ(Blocks(), 0u);
    driver.ResetExecBuf();
    EXPECT_FALSE(driver.QueueStopped());
    EXPECT_EQ(driver.ExecQueueCount(), 0u);
  }
}

TEST_F(VeskoProcessingTest, AnUnansweredBlockStopsTheQueueAndIsNotResent) {
  test::MemoLines memo;
  driver.setDebug(&memo);
  driver.SetDebugEnabled(true);
  Connect();
  board->answers = {{sCMD_SEQ_MOTION, FakeBoard::Answer::Silent}};
  driver.AddExecBuf(Move(core::TCVector(5, 0, 0, 0), 0, 600, 0));
  driver.AddExecBuf(Move(core::TCVector(10, 0, 0, 0), 0, 600, 0));
  Tick(30);
  // Thirty ticks leave time for a repeat. A block sent again could move the axes twice if only its
  // answer was lost.
  EXPECT_EQ(Blocks(), 1u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].second, "No answer on sending motion command r");
  EXPECT_EQ(reports.texts(), std::vector<std::string>{"No answer on sending motion command r"});
  EXPECT_TRUE(driver.QueueStopped());
  const auto lines = memo.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "USB communication error"), lines.end());
  // memo is local, while the driver belongs to the fixture and outlives it, so the pointer has to
  // be taken back here.
  driver.setDebug(nullptr);
}

TEST_F(VeskoProcessingTest, AStepEnteredFromWithinASendChangesNothing) {
  Connect();
  int nested = -7;
  board->onFrame = [&](const Bytes& frame) {
    if (frame[2] == sCMD_SEQ_MOTION && nested == -7) {
      // The outer step is in the middle of sending here. If the inner one sent as well, packets
      // could go out twice or out of order, and the count of six and the end position would not
      // hold. Its result replaces the -7, so the hook acts only once.
      nested = driver.process();
    }
  };
  driver.AddExecBuf(Move(core::TCVector(5, 1, 0, 0), 0, 600, 0));
  driver.AddExecBuf(Move(core::TCVector(10, 2, 0, 0), 0, 600, 0));
  Drain();
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(board->Motions().size(), 6u);  // three segments each, once
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<long double>(board->position[i]), driver.CommandedSteps()[i]);
  }
}

TEST_F(VeskoProcessingTest, StreamedMovesEndExactlyWhereTheDriverBookedThem) {
  struct Target {
    core::TCVector to;
    double vI, vII, vIII;  // mm/min
  };
  const std::vector<Target> moves{
      {{10, -5, 2, 1}, 0, 1200, 600},
      {{10.0004, -5, 2, 1}, 600, 600, 0},             // tiny
      {{20, 0, 0, 0}, 0, 3000, 3000},                 // rising
      {{0, 0, 0, 0}, 3000, 3000, 0},                  // falling
      {{3.3333, 7.7777, -1.2345, 45.5}, 0, 2400, 0},  // all four axes
      {{3.3333, 7.7777, -1.2346, 45.5}, 0, 60, 0},
      {{3.3333, 7.7777, -1.2346, 45.5}, 0, 60, 0},  // no length
  };
  for (double resolution : {0.001, 0.005}) {
    for (int axis = 0; axis < 4; ++axis) {
      driver.ControllerInfo().SetResolution(axis, resolution);
    }
    // The driver takes its start from the board when it connects, so position is cleared first;
    // ticks left from the 0.001 round would mean another place at 0.005.
    board->position = {};
    Connect();
    for (const Target& move : moves) {
      driver.AddExecBuf(Move(move.to, move.vI, move.vII, move.vIII));
      Drain();
      for (int axis = 0; axis < 4; ++axis) {
        const auto i = static_cast<size_t>(axis);
        EXPECT_EQ(static_cast<long double>(board->position[i]), driver.CommandedSteps()[i]);
        const long double reached = board->position[i] / kScale * resolution;
        // One step of error is allowed against the target: 10.0004 lies only 0.4 of a 0.001 step
        // past 10. Between the board and the driver's booked steps no difference is allowed.
        EXPECT_LE(std::fabs(reached - move.to.GetItem(axis)), resolution)
            << resolution << " axis " << axis << " to " << move.to.GetItem(axis);
        EXPECT_NEAR(driver.C0Last(axis), static_cast<double>(reached), 1e-9);
      }
    }
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(VeskoProcessingTest, ALongSegmentIsSplitWithoutLosingItsAcceleration) {
  constexpr uint64_t tMax = VeskoController::tMax;
  const std::array<int16_t, 4> a{1, 0, -1, 0};
  const std::array<int64_t, 4> v{0, 7, 4080001000, 0};
  const auto packets = VeskoController::SegmentPackets(tMax + 1000, a, v);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].time, tMax);
  EXPECT_EQ(packets[1].time, 1000u);
  EXPECT_EQ(VelTypeToVelocity(packets[0].Velocity[0]), 0);
  // The second packet starts at the old velocity plus acceleration times time: axis 0 rises by 1 *
  // 4080000000, axis 2 falls from 4080001000 to 1000, and axis 1 keeps its 7.
  EXPECT_EQ(VelTypeToVelocity(packets[1].Velocity[0]), 4080000000);
  EXPECT_EQ(VelTypeToVelocity(packets[1].Velocity[1]), 7);
  EXPECT_EQ(VelTypeToVelocity(packets[1].Velocity[2]), 1000);
  EXPECT_EQ(packets[1].Acceleration, a);
  int64_t travel = 0;
  for (const TAdpkt& p : packets) {
    travel += PacketTravel(VelTypeToVelocity(p.Velocity[0]), p.Acceleration[0], p.time);
  }
  // From rest with acceleration 1 the travel is t * (t - 1) / 2, the sum of the velocities 0 to t
  // - 1. With t = 4080001000 that is this number, so the split loses nothing.
  EXPECT_EQ(travel, 8323204077960499500);
  EXPECT_EQ(VeskoController::SegmentPackets(tMax, a, v).size(), 1u);
  EXPECT_TRUE(VeskoController::SegmentPackets(0, a, v).empty());
}

TEST_F(VeskoProcessingTest, AMoveOfNoLengthQueuesNothing) {
  // 1000 steps of 0.001 make 1, so the driver already stands at the target once it has connected.
  board->position = {TicksPerStep * 1000, 0, 0, 0};
  Connect();
  EXPECT_EQ(driver.MoveTo(core::TCVector(1, 0, 0, 0), 0, 30, 0), 0);
  EXPECT_TRUE(driver.PktBuffer().Empty());
  EXPECT_EQ(driver.C0Last(0), 1.0);
}

TEST_F(VeskoProcessingTest, AMoveThatCannotBeSentIsReportedAndQueuesNothing) {
  Connect();
  EXPECT_EQ(driver.MoveTo(core::TCVector(1, 0, 0, 0), 1e6, -1e6, 0, 30, 0), -1);
  EXPECT_EQ(reports.texts(), std::vector<std::string>{"Fehler Range check error"});
  EXPECT_TRUE(driver.PktBuffer().Empty());
  // Nothing may be booked for a refused move, or the next one would start from a place the axes
  // never reached.
  EXPECT_EQ(driver.C0Last(0), 0.0);
  EXPECT_EQ(driver.CommandedSteps()[0], 0.0L);
}

TEST_F(VeskoProcessingTest, AJogStepMovesByItsVector) {
  Connect();
  EXPECT_EQ(driver.Jog(0, core::TCVector(1, 0, 0, 0)), 0);
  Drain();
  EXPECT_NEAR(static_cast<double>(board->position[0] / kScale * 0.001), 1.0, 0.001);
  EXPECT_EQ(board->position[1], 0);
  EXPECT_EQ(static_cast<long double>(board->position[0]), driver.CommandedSteps()[0]);
  EXPECT_EQ(driver.CurrentSpeed(), 0.0L);
}

TEST_F(VeskoProcessingTest, AccelerationStepsComeAtMostEvery100Ms) {
  Connect();
  EXPECT_EQ(driver.Step(0b0001, 0b0011, 0b0011), 0);
  // The clock has not moved since the first call, so this one returns 0 but adds no packet; 100 ms
  // later a call counts again.
  EXPECT_EQ(driver.Step(0b0001, 0b0011, 0b0011), 0);
  ASSERT_EQ(driver.PktBuffer().Count(), 1u);
  clock.Advance(100);
  EXPECT_EQ(driver.Step(0, 0, 0b0100), 0);
  Drain();
  const auto motions = board->Motions();
  ASSERT_EQ(motions.size(), 2u);
  EXPECT_EQ(motions[0].time, 2400000u);
  EXPECT_EQ(motions[0].Acceleration, (std::array<int16_t, 4>{704, -141, 0, 0}));
  EXPECT_EQ(motions[1].Acceleration, (std::array<int16_t, 4>{}));
}

TEST_F(VeskoProcessingTest, TheCursorsPacketsGoStraightToTheBoard) {
  Connect();
  keys.SetDown(CURSOR_BTN_POS_X, true);
  Tick(20);
  keys.SetDown(CURSOR_BTN_POS_X, false);
  const auto frames = board->FramesOf(sCMD_SEQ_MOTION);
  ASSERT_GE(frames.size(), 2u);
  // Length 0x22 is 34: two bytes for the packet's type 1 and its size, then 0x20 = 32 data bytes.
  // The block thus holds a single motion.
  EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 6),
            (Bytes{0x24, 0x01, 0x01, 0x22, 0x01, 0x20}));
  board->answers = {{sCMD_SEQ_MOTION, FakeBoard::Answer::Silent}};
  Tick(50);
  EXPECT_EQ(reports.texts(), std::vector<std::string>{"No answer on sending motion command"});
  board->answers.clear();
  const size_t before = board->Motions().size();
  Tick(50);
  const auto motions = board->Motions();
  ASSERT_EQ(motions.size(), before + 1);  // one standstill, taken
  EXPECT_EQ(motions.back(), (TAdpkt{2800000, {}, {}}));
}

TEST_F(VeskoProcessingTest, TestPacketsAndTheRebuildOfTheQueue) {
  Connect();
  driver.Test();
  EXPECT_EQ(driver.PktBuffer().Count(), 4u);
  driver.ResetExecBuf();
  EXPECT_EQ(driver.MotionUpTest(), 0);
  EXPECT_EQ(driver.PktBuffer().Count(), 2u);
  driver.ResetExecBuf();
  driver.AddExecBuf(std::make_unique<TExecPaus>(nullptr, 0));
  driver.AddExecBuf(std::make_unique<TExecDout>(nullptr, 0, 0x12345678, 0xFF));
  // The packets are rebuilt from the records, which stay in the queue. The result differs from
  // that of process(): here TExecPaus gives no packet, and TExecDout gives one of type 16 with its
  // value low byte first.
  EXPECT_EQ(driver.CalcPktBuf(), 0);
  EXPECT_EQ(driver.ExecQueueCount(), 2u);
  std::array<uint8_t, TPKT_DATA_SIZE> out{};
  int len = 0;
  ASSERT_EQ(driver.PktBuffer().Get(len, out), 6);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{16, 4, 0x78, 0x56, 0x34, 0x12}));
  EXPECT_TRUE(driver.PktBuffer().Empty());
}

}  // namespace
}  // namespace nelvo::machine
