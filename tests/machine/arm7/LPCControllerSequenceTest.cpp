#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "core/CncBase.h"

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CommandCodes.h"
#include "platform/Exceptions.h"
#include "tests/machine/arm7/LpcFixture.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using Bytes = std::vector<uint8_t>;
using core::TCVector;

// A feed move along x that packs into 13 bytes.
std::unique_ptr<machine::TExecG01> LineX(double x) {
  return std::make_unique<machine::TExecG01>(nullptr, 1, TCVector(0, 0, 0, 0),
                                             TCVector(x, 0, 0.0005, 0), 0, 600, 0);
}

class LPCSequenceTest : public LpcFixture {
protected:
  explicit LPCSequenceTest(int packageSize = 90) : LpcFixture(packageSize) {}

  void QueueLines(int n) {
    for (int i = 0; i < n; ++i) {
      lpc->AddExecBuf(LineX(10 + i));
    }
  }
  std::vector<Bytes> Blocks() const { return fake->PayloadsOf(wire::CNC_SEQ); }
  // Lets the board report free space as a status read.
  void BoardReportsFree(uint16_t free) {
    wire::TControllerDataRec s;
    s.BufCount = free;
    fake->SetStatus(s);
    lpc->UpdateControllerInfo();
  }
  // The queue timer: five passes a tick.
  void Tick() {
    for (int i = 0; i < 5; ++i) {
      lpc->process();
    }
  }
};

TEST_F(LPCSequenceTest, RecordsWaitForTheQueueTimer) {
  Connected();
  QueueLines(2);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(lpc->ExecQueueCount(), 2u);
  EXPECT_EQ(lpc->AddExecBuf(nullptr), -1);
}

TEST_F(LPCSequenceTest, SerialBlocksHoldSixLines) {
  Connected();
  QueueLines(30);
  Tick();
  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 5u);
  for (const Bytes& block : blocks) {
    EXPECT_EQ(block.size(), 80u);
    EXPECT_EQ(block[0], wire::CNC_SEQ);
    EXPECT_EQ(block[1], 78);
  }
  // The first line: code 104, flag 0, x = 10000 steps, speeds 0, 600, 0.
  EXPECT_EQ(ToHex(std::span(blocks[0]).subspan(2, 13)), "68 0B 00 10 27 00 00 00 00 58 02 00 00");
  EXPECT_EQ(lpc->ExecQueueCount(), 0u);
  EXPECT_EQ(lpc->ControllerInfo().FreeBuf(), 8192u);
}

TEST_F(LPCSequenceTest, OnePassStopsAfterTwentyRoundsAtAFullBlock) {
  Connected();
  QueueLines(30);
  lpc->process();
  EXPECT_EQ(Blocks().size(), 3u);
  EXPECT_EQ(lpc->ExecQueueCount(), 12u);
}

class LPCUsbSequenceTest : public LPCSequenceTest {
protected:
  LPCUsbSequenceTest() : LPCSequenceTest(64) {}
};

TEST_F(LPCUsbSequenceTest, UsbBlocksStayAtSixtyTwoBytes) {
  Connected();
  QueueLines(30);
  Tick();
  size_t lines = 0;
  for (const Bytes& block : Blocks()) {
    EXPECT_LE(block.size(), 62u);
    EXPECT_EQ(block[1], block.size() - 2);
    lines += (block.size() - 2) / 13;
  }
  EXPECT_EQ(lines, 30u);
}

TEST_F(LPCSequenceTest, NothingGoesOutWithoutRoomOnTheBoard) {
  Connected();
  BoardReportsFree(200);
  QueueLines(3);
  Tick();
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(lpc->ExecQueueCount(), 3u);
  BoardReportsFree(201);
  Tick();
  EXPECT_EQ(Blocks().size(), 1u);
}

TEST_F(LPCSequenceTest, UnknownGCodeIsReportedAndDropped) {
  Connected();
  lpc->AddExecBuf(std::make_unique<machine::TExecG>(nullptr, 920));
  lpc->AddExecBuf(std::make_unique<machine::TExecG>(nullptr, 921));
  lpc->process();
  EXPECT_EQ(errors,
            (std::vector<std::pair<int, std::string>>{{0, "Unknown G-Command with code 920"}}));
  EXPECT_EQ(lpc->ExecQueueCount(), 0u);
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_EQ(ToHex(Blocks()[0]), "6F 02 24 00");
  EXPECT_TRUE(MemoHas("LPCDRV: G92.1"));
}

TEST_F(LPCSequenceTest, UnencodableRecordStopsTheQueueAfterWhatCameBefore) {
  Connected();
  QueueLines(2);
  lpc->AddExecBuf(std::make_unique<machine::TExecM>(nullptr, 6, 0));
  QueueLines(1);
  Tick();
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_EQ(Blocks()[0].size(), 2u + 2 * 13);
  EXPECT_EQ(errors,
            (std::vector<std::pair<int, std::string>>{{-1, "Fehler Unknown M-Command M6"}}));
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"Fehler Unknown M-Command M6"}));
  EXPECT_TRUE(lpc->QueueStopped());
  EXPECT_EQ(lpc->ExecQueueCount(), 2u);  // M6 at the head, the line behind it
  EXPECT_EQ(SentHex().back(), "D9 00");  // the board pauses
  Tick();
  EXPECT_EQ(fake->Sent().size(), 2u);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(lpc->ResetExecBuf(), 0);
  EXPECT_EQ(lpc->ExecQueueCount(), 0u);
  EXPECT_FALSE(lpc->QueueStopped());
  EXPECT_EQ(ToHex(fake->Sent().back()), "F3 00");
}

// A block whose reply did not arrive whole is never sent again: the board
// may have stored it, and a second copy would run its moves twice. The
// status read after the loss tells which, when its free space proves the
// block stored; otherwise the transfer stops with the board paused.
struct LostReplyCase {
  const char* name;
  FakeTransport::Answer reply;         // to the first block
  std::optional<uint16_t> statusFree;  // the status read after it; none: no reply either
  bool stored;
};

void PrintTo(const LostReplyCase& c, std::ostream* os) {
  *os << c.name;
}

class LPCLostReplyTest : public LPCSequenceTest,
                         public testing::WithParamInterface<LostReplyCase> {};

TEST_P(LPCLostReplyTest, TheBlockIsNeverSentTwice) {
  const LostReplyCase& c = GetParam();
  Connected();
  ASSERT_EQ(lpc->ControllerInfo().FreeBuf(), 8192u);
  QueueLines(12);  // two blocks of six lines
  fake->Queue(wire::CNC_SEQ, c.reply);
  wire::TControllerDataRec status;
  status.BufCount = c.statusFree.value_or(0);
  fake->SetStatus(status);
  if (!c.statusFree) {
    fake->Always(wire::CNC_GET_TOTAL_STATER, FakeTransport::Silent());
  }
  Tick();
  Tick();
  const auto blocks = Blocks();
  ASSERT_FALSE(blocks.empty());
  for (size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_NE(blocks[i], blocks[0]) << "block " << i << " repeats the first";
  }
  if (c.stored) {
    EXPECT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(lpc->QueueStopped());
    EXPECT_FALSE(lpc->BlockPending());
    EXPECT_EQ(lpc->ExecQueueCount(), 0u);
    EXPECT_TRUE(MemoHas("LPCDRV: Reply to a sequence block lost, the controller holds the block"));
    EXPECT_TRUE(reports.texts().empty());
    return;
  }
  EXPECT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(lpc->QueueStopped());
  EXPECT_EQ(SentHex().back(), "D9 00");  // the board pauses
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"Lose of data or transfer pending"}));
  EXPECT_EQ(lpc->ExecQueueCount(), 6u);
  lpc->ResetExecBuf();
  EXPECT_FALSE(lpc->BlockPending());
  EXPECT_FALSE(lpc->QueueStopped());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LPCLostReplyTest,
    testing::Values(
        // A garbled reply frame; the board's space went down by the block.
        LostReplyCase{"GarbledStored", FakeTransport::Silent(), 8192 - 78, true},
        // It went down by less: the board stored it and ran part of it.
        LostReplyCase{"GarbledStoredAndRunning", FakeTransport::Silent(), 8191, true},
        // A reply of another code that passed the check byte.
        LostReplyCase{"WrongCodeStored", FakeTransport::Of(Bytes{0, 2, 0, 0x20}), 8000, true},
        // Full space again: stored and run at once, or never stored.
        LostReplyCase{"GarbledUnknown", FakeTransport::Silent(), 8192, false},
        LostReplyCase{"WrongCodeUnknown", FakeTransport::Of(Bytes{0, 2, 0, 0x20}), 8192, false},
        // No status reply either.
        LostReplyCase{"GarbledNoStatus", FakeTransport::Silent(), std::nullopt, false}),
    [](const testing::TestParamInfo<LostReplyCase>& info) { return info.param.name; });

// One damaged status reply that passed every check and shows too little room
// proves nothing: the next read shows the board's room untouched, so the
// block may have been dropped, and the transfer stops instead of taking it
// for stored and losing its records.
TEST_F(LPCSequenceTest, OneLowStatusReadDoesNotProveALostBlockStored) {
  Connected();
  QueueLines(12);
  fake->Queue(wire::CNC_SEQ, FakeTransport::Silent());
  wire::TControllerDataRec damaged;
  damaged.BufCount = 100;
  fake->Queue(wire::CNC_GET_TOTAL_STATER, FakeTransport::Of(FakeTransport::StatusReply(damaged)));
  wire::TControllerDataRec status;
  status.BufCount = 8192;
  fake->SetStatus(status);
  Tick();
  Tick();
  EXPECT_EQ(Blocks().size(), 1u);
  EXPECT_TRUE(lpc->QueueStopped());
  EXPECT_EQ(lpc->ExecQueueCount(), 6u);
}

// The board answers whole that it had no room and dropped the block: that
// block, and only it, goes again once the board reports room.
TEST_F(LPCSequenceTest, ABlockAnsweredWithoutRoomGoesAgainOnceThereIsRoom) {
  Connected();
  BoardReportsFree(0);
  lpc->SetProgramNumber(7);
  fake->freeSpace = 3;
  EXPECT_EQ(lpc->SendSQBuf(), 0);
  EXPECT_TRUE(lpc->BlockPending());
  EXPECT_EQ(lpc->ControllerInfo().FreeBuf(), 3u);
  QueueLines(1);
  Tick();
  EXPECT_EQ(Blocks().size(), 1u);
  fake->freeSpace = 8000;
  BoardReportsFree(4000);
  Tick();
  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[1], blocks[0]);
  EXPECT_EQ(blocks[2].size(), 15u);
  EXPECT_FALSE(lpc->QueueStopped());
  EXPECT_TRUE(reports.texts().empty());
}

// Where the operator resumes: the first program object of the block the
// board may not hold, else the queue's first.
TEST_F(LPCSequenceTest, TheFirstUnconfirmedRecordIsTheLostBlocksFirst) {
  Connected();
  const core::TCncBase first(1, 0, "");
  const core::TCncBase second(2, 0, "");
  lpc->AddExecBuf(std::make_unique<machine::TExecS>(nullptr, 0, 0));
  for (const core::TCncBase* owner : {&first, &first, &second}) {
    lpc->AddExecBuf(std::make_unique<machine::TExecG01>(owner, 1, TCVector(0, 0, 0, 0),
                                                        TCVector(5, 0, 0, 0), 0, 600, 0));
  }
  EXPECT_EQ(lpc->FirstUnconfirmedOwner(), &first);
  fake->Queue(wire::CNC_SEQ, FakeTransport::Silent());
  lpc->process();
  ASSERT_TRUE(lpc->QueueStopped());
  EXPECT_EQ(lpc->FirstUnconfirmedOwner(), &first);
  lpc->ResetExecBuf();
  EXPECT_EQ(lpc->FirstUnconfirmedOwner(), nullptr);
}

TEST_F(LPCSequenceTest, DroppedLinkDisconnectsAndKeepsTheQueue) {
  Connected();
  QueueLines(10);
  fake->Queue(wire::CNC_SEQ, FakeTransport::Dropped());
  Tick();
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(lpc->Connected());
  EXPECT_EQ(lpc->ExecQueueCount(), 4u);
  EXPECT_TRUE(lpc->BlockPending());
  Tick();
  EXPECT_EQ(Blocks().size(), 1u);
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(lpc->ResetExecBuf(), -1);
}

TEST_F(LPCSequenceTest, BusyLinkKeepsTheBlockAndTimesOutAfterFiveSeconds) {
  Connected();
  lpc->SetProgramNumber(7);
  ASSERT_TRUE(lpc->Locked().tryAcquire());
  EXPECT_EQ(lpc->SendSQBuf(), 1);
  clock.Advance(4990);
  EXPECT_EQ(lpc->SendSQBuf(), 1);
  clock.Advance(1010);
  EXPECT_EQ(lpc->SendSQBuf(), 2);
  EXPECT_TRUE(MemoHas("LPCDRV: Timeout SQ-Buf"));
  EXPECT_TRUE(lpc->BlockPending());
  EXPECT_TRUE(fake->Payloads().empty());
  lpc->Locked().release();
  EXPECT_EQ(lpc->SendSQBuf(), 0);
  EXPECT_EQ(ToHex(Blocks().at(0)), "6F 04 1C 02 07 00");
}

TEST_F(LPCSequenceTest, DisconnectedDriverPacksNothing) {
  QueueLines(2);
  Tick();
  EXPECT_TRUE(fake->Payloads().empty());
  EXPECT_EQ(lpc->ExecQueueCount(), 2u);
}

TEST_F(LPCSequenceTest, ProgramNumbersTellTheirWidth) {
  Connected();
  lpc->AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 300));
  lpc->process();
  lpc->SetProgramNumber(300);
  lpc->SendSQBuf();
  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(ToHex(blocks[0]), "6F 06 1C 04 2C 01 00 00");
  EXPECT_EQ(ToHex(blocks[1]), "6F 04 1C 02 2C 01");
  EXPECT_THROW(lpc->SetProgramNumber(70000), platform::ERangeError);
}

TEST_F(LPCSequenceTest, MoveToPacksLinesOfXYZOnly) {
  Connected();
  EXPECT_EQ(lpc->MoveTo(TCVector(1, 2, 0, 0), 0, 500, 0), 0);
  EXPECT_EQ(ToHex(lpc->CmdGen().Block()),
            "6F 00 6A 0F 00 E8 03 00 00 D0 07 00 00 00 00 F4 01 00 00");
  lpc->ClearCmdBuf();
  EXPECT_EQ(lpc->MoveTo(TCVector(1, 0, 0, 5), 0, 500, 0), 0);
  EXPECT_EQ(lpc->MoveTo(TCVector(0, 0, 0, 0), 0, 500, 0), 0);
  EXPECT_FALSE(lpc->BlockPending());
}

TEST_F(LPCSequenceTest, PackingLinesForTheDiagnostics) {
  Connected();
  lpc->InitCoordSys();
  lpc->AddExecBuf(std::make_unique<machine::TExecG01>(nullptr, 1, TCVector(0, 0, 0, 0),
                                                      TCVector(10, 0, 0, 2.5), 0, 600, 0));
  lpc->AddExecBuf(std::make_unique<machine::TExecG00>(nullptr, 0, TCVector(0, 0, 0, 0),
                                                      TCVector(1.234, 5, 0, 0), 0, 2000, 0));
  lpc->AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 12));
  lpc->AddExecBuf(std::make_unique<machine::TExecG04>(nullptr, 4, 1500));
  lpc->AddExecBuf(std::make_unique<machine::TExecM>(nullptr, 30, 0));
  lpc->AddExecBuf(
      std::make_unique<machine::TExecG92>(nullptr, 92, TCVector(1, 2, 3, 0), uint8_t{7}));
  lpc->process();
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{
                              "LPCDRV: G01 C1001 X10.00 A2.50", "LPCDRV: G00 X1.23 Y5.00",
                              "LPCDRV: N12", "LPCDRV: G04: P1500.00", "LPCDRV: M30 program end",
                              "LPCDRV: G92: x1.00  y2.00  z3.00  a0.00"}));
  const Bytes block = Blocks().at(0);
  EXPECT_EQ(block[2], 120);  // x and a, a feed move: flag 1
  EXPECT_EQ(block[4], 1);
}

}  // namespace
}  // namespace nelvo::test
