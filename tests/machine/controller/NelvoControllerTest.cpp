/*
 * Checks the behaviour that controllers share, through a test driver that counts the calls
 * reaching it. Records enter by AddExecBuf, wait in the queue until the board has room, and are
 * sent in order by steps that come from the timer or from the add itself. A record that cannot be
 * encoded stops the queue until ResetExecBuf. Further tests cover shutdown, work piece zeros, jog
 * and operating modes, events and the debug memo. Time is a manual clock, so timer steps happen
 * only when a test advances it and serves the loop.
 */
#include "machine/controller/NelvoController.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CncBase.h"
#include "machine/exec/ExecWords.h"
#include "platform/EventLoop.h"
#include "tests/machine/controller/TestDriver.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/support/ExceptionText.h"

namespace nelvo::machine {
namespace {

using test::CountedRecord;
using test::TestDriver;

class NelvoControllerTest : public testing::Test {
protected:
  // One tick advances by 50 ms, the preset timer interval, so each fires the timer once. A test
  // that changes the interval has to move the clock itself.
  void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      clock.Advance(50);
      loop.ProcessDue();
    }
  }
  void Add(int32_t value) { driver->AddExecBuf(std::make_unique<CountedRecord>(freed, value)); }

  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  // Declared before the driver and so destroyed after it: records still queued when the driver
  // goes away can count themselves here.
  int freed = 0;
  std::unique_ptr<TestDriver> driver = std::make_unique<TestDriver>(loop);
};

TEST_F(NelvoControllerTest, StartsDisconnectedInManualModeWithThePresets) {
  EXPECT_FALSE(driver->Connected());
  EXPECT_TRUE(driver->ControllerInfo().ManualMode());
  EXPECT_EQ(driver->FifoClr(), -1);
  EXPECT_EQ(driver->MaxAxes(), 4);
  EXPECT_FALSE(driver->DebugEnabled());
  EXPECT_EQ(driver->CompilationDateTime(), "July 2017");
  EXPECT_EQ(driver->Driverversion(), "1.0");
  EXPECT_EQ(driver->HardwareVersionStr(), "1.0c");
  EXPECT_EQ(driver->FirmwareVersion(), "1.1");
  EXPECT_EQ(driver->ProcesTimerInterval(), 50);
}

TEST_F(NelvoControllerTest, EachTickGivesFiveStepsAndAddExecBufOne) {
  Tick();
  EXPECT_EQ(driver->processCalls, 5);  // while not connected as well
  Add(1);
  EXPECT_EQ(driver->processCalls, 6);
  // The count is 5 + 1 + 3 * 5 = 21.
  Tick(3);
  EXPECT_EQ(driver->processCalls, 21);
}

TEST_F(NelvoControllerTest, TheIntervalIgnoresValuesOfZeroAndBelow) {
  driver->SetProcesTimerInterval(0);
  EXPECT_EQ(driver->ProcesTimerInterval(), 50);
  driver->SetProcesTimerInterval(-5);
  EXPECT_EQ(driver->ProcesTimerInterval(), 50);
  driver->SetProcesTimerInterval(20);
  EXPECT_EQ(driver->ProcesTimerInterval(), 20);
  // The 20 ms are enough for one timer event with its five steps, so the new interval is in force
  // and not merely stored.
  clock.Advance(20);
  loop.ProcessDue();
  EXPECT_EQ(driver->processCalls, 5);
}

TEST_F(NelvoControllerTest, RecordsWaitForRoomAndLeaveInOrder) {
  Add(1);
  Add(2);
  EXPECT_EQ(driver->ExecQueueCount(), 2u);
  Tick();
  EXPECT_TRUE(driver->sent.empty());
  // Until room is reported, the steps send nothing and keep both records in the queue.
  driver->ControllerInfo().SetFreeBuf(201);
  Add(3);  // the step at once takes the front record
  EXPECT_EQ(driver->sent, (std::vector<int32_t>{1}));
  Tick();
  EXPECT_EQ(driver->sent, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(driver->ExecQueueCount(), 0u);
  EXPECT_EQ(freed, 3);
}

TEST_F(NelvoControllerTest, ResetExecBufFreesEveryRecordOnce) {
  EXPECT_EQ(driver->ResetExecBuf(), 0);
  EXPECT_EQ(freed, 0);
  Add(1);
  Add(2);
  Add(3);
  EXPECT_EQ(driver->ResetExecBuf(), 0);
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(driver->ExecQueueCount(), 0u);
  // A null record is refused with -1 and does not lengthen the queue.
  EXPECT_EQ(driver->AddExecBuf(nullptr), -1);
  EXPECT_EQ(driver->ExecQueueCount(), 0u);
}

// A window that tells the operator itself takes the stop instead of the
// error report, once, with the board already paused.
TEST_F(NelvoControllerTest, AStoppedQueueIsToldToItsHandlerOnce) {
  test::ReportRecorder reports;
  std::vector<std::string> told;
  driver->SetOnTransferStopped([&](TNelvoController& sender, const std::string& msg) {
    EXPECT_EQ(&sender, driver.get());
    EXPECT_EQ(driver->pauses, 1);
    told.push_back(msg);
  });
  const core::TCncBase line(1, 0, "");
  driver->ControllerInfo().SetFreeBuf(1000);
  // This record cannot be encoded, which stops the queue in the step that follows the add.
  driver->AddExecBuf(std::make_unique<TExecG10>(&line, 10, 0, 0));
  // The failed record stays in the queue, so the program line that caused the stop can still be
  // found.
  EXPECT_EQ(driver->FirstUnconfirmedOwner(), &line);
  Tick(20);
  // A stop of an already stopped queue is ignored, so "again" never reaches the handler.
  driver->stopQueue(7, "again");
  EXPECT_EQ(told, (std::vector<std::string>{"Unknown code"}));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(NelvoControllerTest, AnUnencodableRecordStopsTheQueueOnce) {
  test::ReportRecorder reports;
  int errors = 0;
  driver->SetOnError([&](TNelvoController& sender, int code, const std::string& msg) {
    EXPECT_EQ(&sender, driver.get());
    EXPECT_EQ(code, 7);
    EXPECT_EQ(msg, "Unknown code");
    ++errors;
  });
  // Room is needed first; without it the record would just wait and its encoding would not be
  // tried.
  driver->ControllerInfo().SetFreeBuf(1000);
  driver->AddExecBuf(std::make_unique<TExecG10>(nullptr, 10, 0, 0));
  Add(1);
  Tick(20);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"Unknown code"}));
  EXPECT_EQ(driver->pauses, 1);
  // The single call is the step made by the add. The 20 ticks would have brought 100 more, but a
  // stopped queue takes no steps.
  EXPECT_EQ(driver->processCalls, 1);
  EXPECT_TRUE(driver->QueueStopped());
  EXPECT_EQ(driver->ExecQueue().front()->kind(), TExecKind::G10);

  Add(2);  // appended, not drained
  EXPECT_EQ(driver->processCalls, 1);
  EXPECT_EQ(driver->ExecQueueCount(), 3u);

  driver->ResetExecBuf();
  // Two of the three freed records count themselves; the G10 record has no counter. The reset also
  // lifts the stop, so the next record is sent normally.
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(driver->QueueStopped());
  Add(3);
  Tick();
  EXPECT_EQ(driver->sent, (std::vector<int32_t>{3}));
  EXPECT_EQ(errors, 1);
}

TEST_F(NelvoControllerTest, ShutdownRunsTheDriversResetOnceAndStopsTheTimer) {
  Add(1);
  Add(2);
  driver->shutdown();
  EXPECT_EQ(driver->resets, 1);
  EXPECT_EQ(freed, 2);
  // Taken after the shutdown, so that any later step would show as a difference.
  const int calls = driver->processCalls;
  Tick(4);
  EXPECT_EQ(driver->processCalls, calls);
  // A second shutdown has no effect: the driver's reset is not run again.
  driver->shutdown();
  EXPECT_EQ(driver->resets, 1);
}

TEST_F(NelvoControllerTest, DestroyingADriverFreesEachQueuedRecordOnce) {
  Add(1);
  Add(2);
  Add(3);
  driver.reset();
  EXPECT_EQ(freed, 3);
  // Serving the loop after the destruction proves that the timer no longer refers to the dead
  // controller.
  Tick(2);  // the loop goes on without the controller's timer
}

TEST_F(NelvoControllerTest, PositionsRefuseAxesOutsideZeroToThree) {
  driver->ControllerInfo().SetM0(core::TCVector(10, 20, 30, 40));
  EXPECT_EQ(driver->Position(0), 10);
  EXPECT_EQ(driver->Position(3), 40);
  // 4 and -1 are the nearest values outside the range on either side.
  for (int index : {4, -1}) {
    EXPECT_EQ(test::MessageOf([&] { driver->Position(index); }), "Index of axis out of bounds");
    EXPECT_EQ(test::MessageOf([&] { driver->C0Last(index); }), "Index of axis out of bounds");
  }
  driver->SetC0Last(core::TCVector(1, 2, 3, 4));
  EXPECT_EQ(driver->C0Last(2), 3);
}

// Sets the machine position to (10, 20, 30, 0) and all resolutions to 0.01, the figures from which
// the expected zeros are worked out.
class WorkPieceZeroTest : public NelvoControllerTest {
protected:
  WorkPieceZeroTest() {
    driver->ControllerInfo().SetM0(core::TCVector(10, 20, 30, 0));
    for (int axis = 0; axis < 4; ++axis) {
      driver->ControllerInfo().SetResolution(axis, 0.01);
    }
  }
  const core::TCVector& Zero(int n) { return driver->ControllerInfo().WPG().WPx(n); }
};

TEST_F(WorkPieceZeroTest, ZAxisSubtractsTheCorrectionTheOthersAddIt) {
  int32_t iW = 0;
  // For x the zero is 10 + 2.5 = 12.5, and iW is that value in steps: 12.5 / 0.01 = 1250. For z it
  // is 30 - 2.5 = 27.5, giving 2750.
  EXPECT_EQ(driver->SetW0(1, 0, 2.5, iW), 0);
  EXPECT_DOUBLE_EQ(Zero(1).x(), 12.5);
  EXPECT_EQ(iW, 1250);
  EXPECT_EQ(driver->SetW0(1, 2, 2.5, iW), 0);
  EXPECT_DOUBLE_EQ(Zero(1).z(), 27.5);
  EXPECT_EQ(iW, 2750);
  EXPECT_EQ(driver->SetW0(1, 1, -0.005), 0);
  EXPECT_DOUBLE_EQ(Zero(1).y(), 19.995);
}

TEST_F(WorkPieceZeroTest, BadAxisNumberOrResolutionChangesNothing) {
  // 99 is a marker: it must survive each refused call, which shows that iW is not written before
  // all checks have passed.
  int32_t iW = 99;
  EXPECT_EQ(test::MessageOf([&] { driver->SetW0(1, 4, 2.5, iW); }), "Axis out of bounds");
  EXPECT_NE(test::MessageOf([&] { driver->SetW0(15, 0, 2.5, iW); }), "no exception");
  // With a resolution of 0 the number of steps cannot be computed, so the call throws and the
  // stored zero keeps its old value.
  driver->ControllerInfo().SetResolution(0, 0);
  EXPECT_NE(test::MessageOf([&] { driver->SetW0(1, 0, 2.5, iW); }), "no exception");
  EXPECT_EQ(iW, 99);
  EXPECT_EQ(Zero(1).x(), 0);
}

// A driver whose y axis cannot be set: the vector form stops there.
class RefusingY : public TestDriver {
public:
  using TestDriver::TestDriver;
  using TNelvoController::SetW0;
  // Refuses axis 1 with 7 and passes the other axes on. The vector form reaches it through virtual
  // dispatch, once per axis.
  int SetW0(int32_t n, uint8_t axis, double correction, int32_t& iW) override {
    return axis == 1 ? 7 : TNelvoController::SetW0(n, axis, correction, iW);
  }
};

TEST_F(WorkPieceZeroTest, TheVectorFormGoesThroughTheDriverAndStopsAtAFault) {
  RefusingY refusing(loop);
  refusing.ControllerInfo().SetM0(core::TCVector(10, 20, 30, 0));
  // The x axis alone needs a resolution, because y is refused before any conversion and z is not
  // reached.
  refusing.ControllerInfo().SetResolution(0, 0.01);
  EXPECT_EQ(refusing.SetW0(2, core::TCVector(1, 1, 1, 1)), 7);
  const core::TCVector& zero = refusing.ControllerInfo().WPG().WPx(2);
  // x was set to 10 + 1 = 11 before the fault and stays so: the vector form does not undo the axes
  // already done.
  EXPECT_DOUBLE_EQ(zero.x(), 11);
  EXPECT_EQ(zero.z(), 0);
}

TEST_F(NelvoControllerTest, IncJogModeSwitchesSteppingAndTheCursorKeys) {
  int jogChanged = 0;
  driver->SetOnJogChanged([&](TNelvoController&) { ++jogChanged; });
  TJogInfo& jog = driver->ControllerInfo().JogInfo();
  EXPECT_EQ(driver->SetJogMode(2), 0);
  EXPECT_EQ(jogChanged, 1);
  EXPECT_EQ(driver->jogUpdates, 1);

  // Going from 2 to 3 turns stepping off and switches the cursor keys on. The next call wraps
  // round to 0 and turns stepping on again, without a second call for the cursor keys.
  EXPECT_EQ(driver->IncJogMode(), 0);
  EXPECT_EQ(jog.SelMode(), 3);
  EXPECT_FALSE(jog.Enabled());
  EXPECT_EQ(driver->cursorOn, 1);
  EXPECT_EQ(jogChanged, 2);
  EXPECT_EQ(driver->jogUpdates, 2);

  EXPECT_EQ(driver->IncJogMode(), 0);
  EXPECT_EQ(jog.SelMode(), 0);
  EXPECT_TRUE(jog.Enabled());
  EXPECT_EQ(driver->cursorOn, 1);
  EXPECT_EQ(jogChanged, 3);
}

TEST_F(NelvoControllerTest, ManualAndAutomaticModeKeepTheBookkeeping) {
  TControllerInfo& info = driver->ControllerInfo();
  // Both bits are set to show which one manual mode clears: the run bit goes, while the automatic
  // bit stays in the state word.
  info.SetProcessingState(protocol::mbCNC_RUN | protocol::mbCNC_AUTOMATIC);
  EXPECT_TRUE(driver->Running());
  EXPECT_TRUE(driver->AutomaticOn());
  EXPECT_EQ(driver->SetAutomaticMode(), 0);
  EXPECT_FALSE(info.ManualMode());
  EXPECT_EQ(driver->cursorOff, 1);
  EXPECT_EQ(driver->SetManualMode(), 0);
  EXPECT_TRUE(info.ManualMode());
  EXPECT_EQ(driver->cursorOn, 1);
  EXPECT_EQ(info.ProcessingState(), protocol::mbCNC_AUTOMATIC);
  EXPECT_FALSE(driver->Running());
}

TEST_F(NelvoControllerTest, OperationsADriverLeftOutAreRefused) {
  std::string version;
  // The calls run while the array is filled, and each must report -1 to tell the caller that the
  // operation is not supported.
  const int refused[] = {driver->SetDigitalOut(0, 1, 1),
                         driver->SetDigitalOutValue(0, 1, 1),
                         driver->Jog(3),
                         driver->Jog(3, core::TCVector()),
                         driver->Jog(1, 2, 3, 4),
                         driver->SetM0(core::TCVector()),
                         driver->SetM0(1, 2, 3, 4),
                         driver->rM04(),
                         driver->SetupController(),
                         driver->Step(1),
                         driver->UpdateControllerInfo(),
                         driver->GetLimitSwitchState(),
                         driver->GetW0Info(),
                         driver->SetCursorKeyCode(1),
                         driver->GetFirmwareVersion(version),
                         driver->Warmboot()};
  for (int result : refused) {
    EXPECT_EQ(result, -1);
  }
  // These two answer 0, unlike the calls above, so their result does not show that a board did
  // anything.
  EXPECT_EQ(driver->Run(), 0);
  EXPECT_EQ(driver->SetProcessingState(0x100, 0), 0);
}

TEST_F(NelvoControllerTest, EventsGoOnlyToSetHandlersWithTheControllerAsSender) {
  driver->RaiseError(1, "no handler");  // nothing bound: nothing happens
  int configChanged = 0;
  driver->SetOnConfigChanged([&](TNelvoController& sender) {
    EXPECT_EQ(&sender, driver.get());
    ++configChanged;
  });
  EXPECT_EQ(driver->UpdateConfigurationDialog(), 0);
  EXPECT_EQ(configChanged, 1);
}

TEST_F(NelvoControllerTest, DebugLinesNeedAMemoAndTheSwitch) {
  test::MemoLines memo;
  // Neither condition holds yet. The later silent lines each lack one: "switch off" has a memo but
  // no flag, and "memo removed" has the flag but no memo.
  driver->AddDebug("before");
  driver->setDebug(&memo);
  driver->AddDebug("switch off");
  driver->DebugFlagChanged(true);
  driver->AddDebug("shown");
  // Detaching also matters for lifetime, since the memo is a local variable and dies before the
  // driver.
  driver->setDebug(nullptr);
  driver->AddDebug("memo removed");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"shown"}));
}

TEST_F(NelvoControllerTest, ProcessingZeroIsTheActiveWorkPieceZero) {
  core::TWorkPieceGroup& group = driver->ControllerInfo().WPG();
  group.WPx(3).Assign(1, 2, 3, 4);
  EXPECT_EQ(driver->SetW0Active(3), 0);
  // A number other than 0 is set first, so that the 0 seen below must come from InitCoordSys.
  // Number 0 then yields the vector of the active zero, here entry 3.
  driver->SetActProcWpNo(5);
  EXPECT_EQ(driver->InitCoordSys(), 0);
  EXPECT_EQ(driver->ActProcWpNo(), 0);
  EXPECT_TRUE(driver->ActProcWP().Equal(core::TCVector(1, 2, 3, 4), 0));
}

TEST(IntToExtVecTest, KeepsTheOrderAndTheFullRange) {
  // The large values exceed 32 bits and would be damaged by a narrower step in between. Both are
  // powers of two, so they stay exact even where long double is no wider than double.
  const TExtVec v = IntToExtVec(1, -2, int64_t{1} << 40, -(int64_t{1} << 62));
  EXPECT_EQ(v[0], 1.0L);
  EXPECT_EQ(v[1], -2.0L);
  EXPECT_EQ(v[2], static_cast<long double>(int64_t{1} << 40));
  EXPECT_EQ(v[3], static_cast<long double>(-(int64_t{1} << 62)));
}

}  // namespace
}  // namespace nelvo::machine
