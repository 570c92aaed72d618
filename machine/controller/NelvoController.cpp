/*
 * Implements the parts of a board driver that need no board: the execution queue, event raising,
 * work-piece zeros, jog and mode switching, and default answers for the remaining operations.
 * Records enter through AddExecBuf; that call and the queue timer both give steps to the driver's
 * process until stopQueue sets mQueueStopped, and ResetExecBuf empties the queue and clears the
 * flag. The machine position and the modes live in the TControllerInfo object. A driver must call
 * shutdown from its own destructor, because the base destructor can no longer reach its overrides.
 */
#include "machine/controller/NelvoController.h"

#include "machine/controller/RoundInt32.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"

namespace nelvo::machine {

namespace {

constexpr int kRefused = -1;

// Turns a bad index into an ERangeError before a vector's GetItem sees it.
void RequireAxis(int Index) {
  if (Index < 0 || Index >= core::MaxAxis) {
    throw platform::ERangeError("Index of axis out of bounds");
  }
}

}  // namespace

TExtVec IntToExtVec(int64_t x, int64_t y, int64_t z, int64_t a) {
  return {static_cast<long double>(x), static_cast<long double>(y), static_cast<long double>(z),
          static_cast<long double>(a)};
}

// The timer is enabled while the object is still being built, and its callback ends in the pure
// virtual process. No tick may therefore be delivered until the driver's constructor has finished.
TNelvoController::TNelvoController(platform::TimerScheduler& scheduler)
    : mControllerInfo(std::make_unique<TControllerInfo>()),
      mTimer(std::make_unique<platform::Timer>(scheduler, DefaultProcessTimerInterval, true,
                                               [this](platform::Timer&) { onTimer(); })),
      mMotorController(std::make_unique<TMotorController>()),
      mMachineInfo(std::make_unique<TMachineInfo>()) {
  // Starting texts; the setters replace them once a driver knows better.
  mADC.CompilationDateTime = "July 2017";
  mADC.ControllerDriverVersion = "1.0";
  mADC.HardwareVersionStr = "1.0c";
  mADC.FirmwareVersion = "1.1";
}

// The driver is gone by now: the timer stops and the records still queued
// are freed by their owners without a virtual call.
TNelvoController::~TNelvoController() {
  // Members are destroyed in reverse order of declaration, so without this the timer would still
  // exist while members declared after it, such as the event handlers, were already gone.
  mTimer.reset();
}

void TNelvoController::shutdown() {
  if (mShutDown) {
    return;
  }
  // Set before the work, so a nested call returns at once; from here on SetQueueTimerEnabled can
  // no longer switch the timer back on.
  mShutDown = true;
  mTimer->SetEnabled(false);
  ResetExecBuf();
}

// --- Queue ----------------------------------------------------------------

void TNelvoController::onTimer() {
  // The flag is tested before each step because process itself may call stopQueue: if the second
  // step stops the queue, the other three are skipped.
  for (int i = 0; i < ProcessStepsPerTick && !mQueueStopped; ++i) {
    process();
  }
}

int TNelvoController::AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd) {
  if (!aExecCmd) {
    return kRefused;
  }
  // The queue owns the record from here. The 0 below says it was queued, not that it was sent: on
  // a stopped queue it waits at the back until ResetExecBuf frees it.
  mExecQueue.push_back(std::move(aExecCmd));
  if (!mQueueStopped) {
    // One step at once spares the record the wait for the next timer tick.
    process();
  }
  return 0;
}

int TNelvoController::ResetExecBuf() {
  // Freed front to back, as they were queued.
  while (!mExecQueue.empty()) {
    mExecQueue.pop_front();
  }
  // Clearing the flag also lets stopQueue report again for the next record that fails.
  mQueueStopped = false;
  return 0;
}

void TNelvoController::stopQueue(int ErrorCode, const std::string& Msg) {
  if (mQueueStopped) {
    return;
  }
  // Set before the calls below, since a handler may come back into this object: a nested stopQueue
  // then returns at once, and a record added by a handler is queued without a process step.
  mQueueStopped = true;
  RaiseError(ErrorCode, Msg);
  // Comes before the message to the operator, so the pause is already requested if showing that
  // message takes time.
  Pause();
  if (mOnTransferStopped) {
    mOnTransferStopped(*this, Msg);
  } else {
    platform::ReportError(Msg);
  }
}

TExecCmdBase::TOwner TNelvoController::FirstUnconfirmedOwner() const {
  // Records without an owner are passed over: for owners null, A, B the answer is A. An empty
  // queue gives null.
  for (const auto& record : mExecQueue) {
    if (record->Owner() != nullptr) {
      return record->Owner();
    }
  }
  return nullptr;
}

bool TNelvoController::QueueTimerEnabled() const {
  return mTimer->Enabled();
}

void TNelvoController::SetQueueTimerEnabled(bool enabled) {
  // After shutdown the timer stays off, whatever mode change a driver still goes through.
  if (!mShutDown) {
    mTimer->SetEnabled(enabled);
  }
}

int TNelvoController::mGetProcessTimerInterval() const {
  return static_cast<int>(mTimer->Interval());
}

void TNelvoController::mSetProcessTimerInterval(int Value) {
  // Without this test the cast would turn -1 into an interval of 4294967295 ms.
  if (Value > 0) {
    mTimer->SetInterval(static_cast<uint32_t>(Value));
  }
}

// --- Events ---------------------------------------------------------------

void TNelvoController::mSetOnJogChanged(TNotifyEvent Value) {
  mOnJogChanged = std::move(Value);
}

void TNelvoController::mSetOnIoDriverError(TIoDriverErrorEvent mEvent) {
  mOnIoDriverError = std::move(mEvent);
}

void TNelvoController::RaiseConnected() {
  Raise(mOnConnected);
}
void TNelvoController::RaiseDisConnected() {
  Raise(mOnDisConnected);
}
void TNelvoController::RaiseError(int ErrorCode, const std::string& Msg) {
  Raise(mOnError, ErrorCode, Msg);
}
void TNelvoController::RaiseControllerInfo() {
  Raise(mOnControllerInfo, *mControllerInfo);
}
void TNelvoController::RaiseJogChanged() {
  Raise(mOnJogChanged);
}
void TNelvoController::RaiseConfigChanged() {
  Raise(mOnConfigChanged);
}
void TNelvoController::RaiseLimitSwitchConfigChanged() {
  Raise(mOnLimitSwitchConfigChanged);
}

void TNelvoController::RaiseIoDriverError(const std::string& s) {
  Raise(mOnIoDriverError, s);
}

void TNelvoController::AddDebug(const std::string& aValue) {
  // Both are needed: the memo can be removed while debugging stays switched on.
  if (mmeDebug != nullptr && mDebugEnabled) {
    mmeDebug->addLine(aValue);
  }
}

// --- Positions and work-piece zeros ----------------------------------------

double TNelvoController::mGetPosition(int Index) const {
  RequireAxis(Index);
  return mControllerInfo->M0().GetItem(Index);
}

double TNelvoController::mGetC0Last(int Index) const {
  RequireAxis(Index);
  return mC0Last.GetItem(Index);
}

void TNelvoController::SetC0Last(const core::TCVector& aC0) {
  mC0Last = aC0;
  // The step form is taken from iC0 and not computed from aC0, so iC0 must already hold the counts
  // of this position when the call is made.
  iC0Last = IntToExtVec(iC0[0], iC0[1], iC0[2], iC0[3]);
}

int TNelvoController::SetW0Active(int32_t aWorkPieceNumber) {
  mControllerInfo->WPG().mSetActiveWPNo(aWorkPieceNumber);
  return 0;
}

int TNelvoController::SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aCorrection,
                            int32_t& iW) {
  if (aAxis >= core::MaxAxis) {
    throw platform::ERangeError("Axis out of bounds");
  }
  // A reference, so that SetItem below changes the group's own zero. A number the group does not
  // accept raises here, before anything is computed.
  core::TCVector& W = mControllerInfo->WPG().WPx(aWorkPieceNumber);
  const double machine = mControllerInfo->M0().GetItem(aAxis);
  // On z the correction is a tool or probe height above the zero.
  const double zero = aAxis == 2 ? machine - aCorrection : machine + aCorrection;
  // Computed before the zero is stored, so an error here leaves the old zero in place. With the
  // machine at 10 mm, a correction of 2 mm and a resolution of 0.01 mm, axis 0 gets zero 12 and iW
  // 1200, while axis 2 gets 8 and 800.
  iW = RoundInt32(zero / mControllerInfo->Resolution().GetItem(aAxis));
  W.SetItem(aAxis, zero);
  return 0;
}

// For callers without use for the step count. aValue is a correction to the machine position, not
// the finished zero.
int TNelvoController::SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aValue) {
  int32_t iW = 0;
  return SetW0(aWorkPieceNumber, aAxis, aValue, iW);
}

// The items of aW0 are corrections as well. Axes handled before a failing one keep their new zero;
// nothing is rolled back.
int TNelvoController::SetW0(int32_t aWorkPieceNumber, const core::TCVector& aW0) {
  int result = 0;
  for (uint8_t axis = 0; axis < core::MaxAxis && result == 0; ++axis) {
    result = SetW0(aWorkPieceNumber, axis, aW0.GetItem(axis));
  }
  return result;
}

int TNelvoController::InitCoordSys() {
  mActProcWpNo = 0;
  // A copy taken now: later changes to the group's zero do not reach mActProcWp until this runs
  // again.
  mActProcWp = mControllerInfo->WPG().WP();
  return 0;
}

// --- Jog and modes ----------------------------------------------------------

int TNelvoController::SetJogMode(uint8_t aMode) {
  const int r = mControllerInfo->SetJogMode(aMode);
  // A refused mode leaves the jog parameters alone, but the event goes out either way, so
  // listeners can show the mode really in force.
  if (r == 0) {
    UpdateJogParams();
  }
  RaiseJogChanged();
  return r;
}

int TNelvoController::IncJogMode() {
  TJogInfo& jog = mControllerInfo->JogInfo();
  jog.IncMode();
  // Stepping on to MAX_JOG_MODES means jog steps off; any other mode switches them on.
  if (jog.SelMode() == MAX_JOG_MODES) {
    DisableJogMode();
  } else {
    EnableJogMode();
  }
  // Runs after the enabled flag is set, so a driver's override sees the new mode and the new flag
  // together.
  UpdateJogParams();
  RaiseJogChanged();
  return 0;
}

int TNelvoController::EnableJogMode() {
  mControllerInfo->JogInfo().mSetEnabled(true);
  return 0;
}

// With jog steps off the cursor keys move the machine continuously.
int TNelvoController::DisableJogMode() {
  mControllerInfo->JogInfo().mSetEnabled(false);
  EnableCursor();
  return 0;
}

int TNelvoController::SetAutomaticMode() {
  // Comes before the mode change, so a driver that overrides DisableCursor stops taking jog keys
  // while it is still in manual mode.
  DisableCursor();
  mControllerInfo->SetManualMode(false);
  return 0;
}

int TNelvoController::SetManualMode() {
  // Masks out just the run bit and keeps the other state bits as they were.
  mControllerInfo->SetProcessingState(mControllerInfo->ProcessingState() & ~protocol::mbCNC_RUN);
  EnableCursor();
  mControllerInfo->SetManualMode(true);
  return 0;
}

bool TNelvoController::mGetAuto() const {
  return mControllerInfo->mGetAuto();
}

bool TNelvoController::mGetRunning() const {
  return mControllerInfo->mGetRunning();
}

bool TNelvoController::mGetConnected() const {
  return mConnected;
}

int TNelvoController::Disconnect() {
  // Clears the flag and raises no event; a driver that wants RaiseDisConnected calls it itself.
  mConnected = false;
  return 0;
}

int TNelvoController::UpdateConfigurationDialog() {
  RaiseConfigChanged();
  return 0;
}

// --- Plain setters and harmless defaults -----------------------------------

void TNelvoController::mSetHalt(bool) {}
void TNelvoController::mSetFifoClr(int8_t Value) {
  mFifoClr = Value;
}
void TNelvoController::mSetCursorKeys(uint16_t Value) {
  mCursorKeys = Value;
}
void TNelvoController::SetMode(uint8_t) {}
// In this group 0 means there was nothing to do, not that a move took place: the base neither
// moves nor stores the target, so a driver that can move overrides these.
int TNelvoController::MoveTo(const core::TCVector&, double, double, double) {
  return 0;
}
int TNelvoController::MoveTo(const core::TCVector&, double, double, double, double, double) {
  return 0;
}
int TNelvoController::SetResolution(const core::TCVector&) {
  return 0;
}
// SetJogMode and IncJogMode call this after a mode change; the plain 0 lets a driver without jog
// parameters use both unchanged.
int TNelvoController::UpdateJogParams() {
  return 0;
}
int TNelvoController::Step(uint16_t, uint16_t, uint16_t) {
  return 0;
}
int TNelvoController::Step(const core::TCVector&) {
  return 0;
}
int TNelvoController::SetFeedRate(double) {
  return 0;
}
int TNelvoController::SetSpeed(uint8_t, double) {
  return 0;
}
int TNelvoController::SetSpeedRate(uint8_t, double) {
  return 0;
}
int TNelvoController::GetW0(int32_t) {
  return 0;
}
int TNelvoController::Run() {
  return 0;
}
// stopQueue calls this with mQueueStopped already true, so an override cannot count on a queued
// record to carry the pause to the board.
int TNelvoController::Pause() {
  return 0;
}
// ApplyLimitSwitchDefaults calls this when connected. An override finds the new values already in
// the switch objects.
int TNelvoController::SetLimitSwitchConfig() {
  return 0;
}
int TNelvoController::GetG92OfsInfo() {
  return 0;
}
int TNelvoController::SetProcessingState(uint32_t, uint32_t) {
  return 0;
}

// --- Board operations a driver supplies: refused here -----------------------

int TNelvoController::SetDigitalOut(uint8_t, uint32_t, uint8_t) {
  // Refused instead of 0, so a caller can tell that no output was switched.
  return kRefused;
}
int TNelvoController::SetDigitalOutValue(uint8_t, uint32_t, uint32_t) {
  return kRefused;
}
int TNelvoController::SingleStep(uint16_t) {
  return kRefused;
}
int TNelvoController::SetMaxFeed(double) {
  return kRefused;
}
int TNelvoController::SetMaxSpeed(double) {
  return kRefused;
}
int TNelvoController::LockWheel() {
  return kRefused;
}
int TNelvoController::ProcessDOut(uint8_t, uint32_t, uint32_t) {
  return kRefused;
}
int TNelvoController::GetFirmwareVersion(std::string&) {
  return kRefused;
}
int TNelvoController::SetDuty(uint8_t, double) {
  return kRefused;
}
int TNelvoController::Warmboot() {
  return kRefused;
}
int TNelvoController::Coldboot() {
  return kRefused;
}
int TNelvoController::SetM0(const core::TCVector&) {
  return kRefused;
}
int TNelvoController::SetM0(double, double, double, double) {
  return kRefused;
}
int TNelvoController::rM03() {
  return kRefused;
}
int TNelvoController::rM04() {
  return kRefused;
}
int TNelvoController::rM05() {
  return kRefused;
}
int TNelvoController::rM08() {
  return kRefused;
}
int TNelvoController::rM09() {
  return kRefused;
}
int TNelvoController::rM10() {
  return kRefused;
}
int TNelvoController::rM11() {
  return kRefused;
}
int TNelvoController::rM30() {
  return kRefused;
}
int TNelvoController::rM68() {
  return kRefused;
}
int TNelvoController::rM69() {
  return kRefused;
}
// Being void, this cannot refuse: key states handed to a driver without an override are dropped
// silently.
void TNelvoController::CursorEvent(const void*, const TCursorKeys&) {}
int TNelvoController::SetCursorKeyCode(int32_t) {
  return kRefused;
}
int TNelvoController::Jog(uint16_t, const core::TCVector&) {
  return kRefused;
}
int TNelvoController::Jog(double, double, double, double) {
  return kRefused;
}
int TNelvoController::Jog(uint16_t) {
  return kRefused;
}
int TNelvoController::SetupController() {
  return kRefused;
}
void TNelvoController::EnableSteppers(uint8_t) {}
// SetManualMode and DisableJogMode call this, and SetAutomaticMode calls its counterpart below;
// the empty bodies let them work on a driver without a key poller.
void TNelvoController::EnableCursor() {}
void TNelvoController::DisableCursor() {}
int TNelvoController::Step(uint16_t) {
  return kRefused;
}
int TNelvoController::ClearSequenceBuf() {
  return kRefused;
}
void TNelvoController::ReadLimitSwitches() {}
int TNelvoController::UpdateControllerInfo() {
  return kRefused;
}
int TNelvoController::SetAccelleration() {
  return kRefused;
}
int TNelvoController::ShowConfigurationDialog() {
  return kRefused;
}
int TNelvoController::HideConfigurationDialog() {
  return kRefused;
}
int TNelvoController::SetApplicationTimeout(uint32_t) {
  return kRefused;
}
int TNelvoController::GetLimitSwitchState() {
  return kRefused;
}
int TNelvoController::SetG92Ofs(const core::TCVector&) {
  return kRefused;
}
int TNelvoController::GetW0Info() {
  return kRefused;
}
void TNelvoController::Test() {}
// Unlike SetProcessingState, which answers 0 here, this form is refused until a driver supplies
// it.
int TNelvoController::sSetProcessingState(uint32_t, uint32_t) {
  return kRefused;
}

}  // namespace nelvo::machine
