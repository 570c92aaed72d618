#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/VectorRecords.h"
#include "machine/arm7/LPCConfigurationDialog.h"
#include "machine/arm7/LimitSwitchMasks.h"
#include "machine/arm7/LinkHold.h"
#include "machine/arm7/StatusReplyCheck.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/controller/LpcCursor.h"
#include "machine/controller/NelvoController.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/WorkPieceRecords.h"
#include "machine/transport/IODriverBase.h"
#include "machine/transport/UsbLibrary.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

namespace nelvo::machine {

class TLPCTimerThread;

// The feed ramp the board applies when it pauses and resumes a program.
struct TFeedRate {
  uint16_t dvUp = 100;
  uint16_t dvDn = 100;
  uint32_t TSample = 50;  // ms
};

// The firmware texts of the version and build-date reads: each field holds
// the whole reply from its code byte on, zero-padded.
struct TFirmwareInfo {
  std::array<uint8_t, 51> Data{};
  std::array<uint8_t, 51> CompilationDate{};
};

// The driver of the ARM7 board (an NXP LPC microcontroller), behind the
// links "RS232", "ArmUsb" and "Simulator"; NelvoSim answers like the board.
//
// Link lock: every exchange with the board, from the user-interface thread
// and from the keep-alive thread, runs while the base's Locked flag is held,
// so no two exchanges overlap and the transport is never replaced under a
// reader. A user-interface command waits for the flag (at most one status
// read of the keep-alive); the status timer and the block sender never
// wait, they try again on their next call.
//
// Lost link: when an exchange fails and the transport has closed itself
// (the serial transport does at its first failed exchange), the driver
// counts as disconnected: status timer, queue timer and keep-alive stop and
// OnDisConnected is raised once.
//
// Events: none is raised while the link lock is held, so a handler may call
// any operation of the driver. The driver's own events and the transport's
// link-error events come on the thread of the operation that caused them,
// the user-interface thread (status and queue ticks included). The
// keep-alive raises nothing: the link-error events of its reads wait, and
// so does a loss it notes, until the next status tick raises them on the
// user-interface thread, or any other exchange of that thread does first.
//
// Results: 0 success, -55 without transport, -1 with the link down,
// otherwise the transport's result (2 the exchange failed, -2 another reply
// code, 1 a reply of another length, or a status reply that cannot be the
// board's). A value outside its field raises
// ERangeError before anything is sent.
class TLPCController : public TNelvoController {
public:
  static constexpr const char* kDefaultComPort = "\\\\.\\COM16";
  static constexpr uint32_t kStatusTimerInterval = 10;  // ms
  static constexpr int64_t kStatusPeriod = 240;         // ms between status reads
  static constexpr int kNoTransport = -55;
  static constexpr int kLinkDown = -1;
  static constexpr int kNotOpened = -123;
  static constexpr int kErrorNotOpened = 99;
  static constexpr int kErrorNoIdentity = 129;
  // A link whose every status reply is unusable for as long as a mute link
  // is given counts as lost, like a mute one.
  static constexpr uint64_t kUsableStatusTimeout = TIODriverBase::kRtReplyTimeout;
  static constexpr const char* kNoUsableReplyText = "No usable reply from the controller";
  // A status reply that passed the frame check but cannot be the board's:
  // not taken, and no usable status.
  static constexpr int kUnusableStatus = 1;

  // The clock gives the status period, the keep-alive's period and every
  // pause of the connect and setup sequences (a manual clock in tests). The
  // keep-alive thread runs unless keepAliveThread is false.
  TLPCController(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                 platform::Clock& clock = platform::CurrentClock(), bool keepAliveThread = true);
  ~TLPCController() override;

  // --- Transport (only while not connected; -1 otherwise) ---------------

  // A serial transport on ComPort at 115200 baud reporting to mDebug, not
  // raising DTR when the port opens: the link "RS232".
  virtual int SetComParams(const std::string& ComPort, platform::TMemoSink* mDebug);
  // The same with the driver's memo and RTS raised: the link "Simulator".
  int SetIODriverRS232(const std::string& ComPort);
  // The USB transport with the driver's memo: the link "ArmUsb".
  int SetIODriverUSB();
  int SetIODriverUSB(std::unique_ptr<TUsbLibrary> library);
  // Any transport; the old one is freed, which closes it.
  int SetIODriver(std::unique_ptr<TIODriverBase> driver);
  // The port name of a serial transport.
  void mSetComPort(const std::string& Value);
  void SetComPort(const std::string& Value) { mSetComPort(Value); }

  // --- Properties -------------------------------------------------------

  TIODriverBase* IODriver() const { return mIODriver.get(); }
  std::string ConnectFailure() const override {
    return mIODriver ? mIODriver->ConnectFailure() : std::string();
  }
  protocol::TCmdGenerator& CmdGen() { return mCmdGen; }
  const protocol::TCmdGenerator& CmdGen() const { return mCmdGen; }
  TLpcCursor& Cursor() { return *mLpcCursor; }
  TLPCTimerThread& KeepAlive() { return *mTT; }
  uint32_t CursorTimeout() const { return mCursorTimeOut; }  // ms
  void SetCursorTimeout(uint32_t value) { mCursorTimeOut = value; }
  TFeedRate& FeedRate() { return mFeedRate; }
  const TFeedRate& FeedRate() const { return mFeedRate; }
  const core::TTimingDebug& StatusTiming() const { return mTD; }
  // The switch wiring of the board connected last.
  const TLimitSwitchMasks& LimitSwitchMasks() const { return mSwitchMasks; }
  // The last work-piece zero the board reported, steps.
  const std::array<int32_t, 4>& iW0() const { return miW0; }

  // --- Link ---------------------------------------------------------------

  // 0 connected; -123 when the transport does not open, else the failing
  // result of the identity read. A failed connect leaves the port closed.
  int Connect() override;
  // Spindle off, disconnect, manual mode and run to the board, then the
  // transport closes; OnDisConnected in every case; 0.
  int Disconnect() override;
  // One status read into the controller information, then OnControllerInfo
  // while connected. ControllerDataRec is the caller's scratch record and
  // receives the board's record on success. 0 without transport or with
  // the link closed, else the transaction's result.
  virtual int ReadControllerInfo(protocol::TControllerDataRec& ControllerDataRec);
  int UpdateControllerInfo() override;
  // The keep-alive's status read, run with the link lock held: the status
  // without position and switches, no event; a lost link is only noted.
  int TestRCI();
  // The 10 ms status tick: a read when 240 ms have passed since the last.
  virtual void onStaTimer();
  // Reads the board identity into ADC; BufSpace gets the sequence buffer
  // size (at most 65535).
  int GetDeviceInfo(uint16_t& BufSpace);
  // Firmware name, a blank and the hardware version; four diagnostic lines.
  std::string DetectHardware();
  int GetFirmwareVersion(std::string& s) override;
  int GetHardwareVersion() { return -1; }
  // -2 with the link down, else the result of the second read.
  int GetFirmwareInfo(TFirmwareInfo& info);
  // "LPCDRV: " + aValue while debugging is on.
  void AddDebug(const std::string& aValue) override;

  // Default resolution 0.001 mm per step on all axes, jog-key time-out 300.
  void SetupParams();

  // --- Execution queue ----------------------------------------------------
  //
  // The queue drains into sequence blocks while the board reports more than
  // 200 free bytes, a block closing before it would reach the transport's
  // package size less one (88 bytes on the serial link, 62 on USB). A block
  // the board answered without room for it stays and goes out before
  // anything else once the board reports room. A block whose reply did not
  // arrive whole is never sent again: a status read tells whether the board
  // holds it for certain (then the transfer goes on), otherwise the queue
  // stops until ResetExecBuf, the block kept and the board paused, as it
  // does for a link that went down and for a record that cannot be encoded
  // (after the records before it went out).

  static constexpr uint32_t kMinFreeBuffer = 200;  // bytes
  static constexpr int kMaxBlockRounds = 20;
  // Status reads that may tell whether a block without reply was stored
  // (two of them must succeed).
  static constexpr int kLostReplyStatusReads = 4;
  static constexpr uint64_t kBusyTimeout = 5000;  // ms
  static constexpr int kLinkBusy = 1;

  // Sends the block under construction: 0 the board holds it (also when a
  // status read proved it after a lost reply), it answered that it had no
  // room (the block stays), or nothing to send; 1 the link lock is taken,
  // the block waits for the next call; 2 the lock stayed taken for 5000 ms
  // ("Timeout SQ-Buf") or the transport failed; -2 the board's reply was
  // wrong; 3 the link is closed. After 2 from the transport, -2 or 3 the
  // queue stands stopped.
  int SendSQBuf();
  // Queues the record; the next queue tick packs it. 0, or -1 without one.
  int AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd) override;
  // Empties queue and block, then clears the board's sequence buffer.
  int ResetExecBuf() override;
  int ClearSequenceBuf() override;
  int ClearCmdBuf();
  // [28][2][Value] into the block under construction.
  int SetProgramNumber(int32_t Value);
  // One line of x, y and z into the block under construction, not sent; a
  // move with the a axis, or none, packs nothing.
  int MoveTo(const core::TCVector& Xnew, double vStart, double vMax, double vEnd) override;
  // The bytes a record packs into.
  int32_t CmdLen(const TExecCmdBase& Cmd) const;
  bool BlockPending() const { return mCmdGen.Index() > 2; }
  // The first program object packed into the block not yet acknowledged,
  // else the queue's first.
  TExecCmdBase::TOwner FirstUnconfirmedOwner() const override;
  // A raw command for the developer's monitor, under the link lock the
  // keep-alive's status reads share.
  int SendCommand(const protocol::TPayload& payload) { return Command(payload); }
  // One packing pass of the queue, as the queue timer runs it.
  int ProcessOnce() { return process(); }

  // --- Real-time operations ----------------------------------------------

  static constexpr double MAX_SPINDLE_SPEED = 24000;         // 1/min
  static constexpr uint32_t kMaxApplicationTimeout = 32767;  // ms, 15 bits

  // Queue timer on, then automatic mode on the board (-1 with the link
  // down), then keyboard jog off.
  int SetAutomaticMode() override;
  // Queue and board buffer emptied, queue timer off, then manual mode with
  // jog enabled on the board, then keyboard jog on.
  int SetManualMode() override;
  int Run() override;
  int Pause() override;
  // Run (bit 1) before automatic (4) before simulation (64); otherwise one
  // flag command per state byte that has bits. -1 when Value has none.
  int SetProcessingState(uint32_t Value, uint32_t EnableFlag) override;
  int rM03() override;
  int rM04() override;
  int rM05() override;
  int rM08() override;
  int rM09() override;
  int rM10() override;
  int rM11() override;
  int rM30() override;
  int rM68() override;
  int rM69() override;
  // Operation 1 switches the outputs of the low 16 bits of Mask on, 0 off;
  // Port is not sent.
  int SetDigitalOut(uint8_t Port, uint32_t Mask, uint8_t Operation) override;
  // 1 without transport, -1 with the link down.
  int SetFeedRate(double AValue) override;
  // At most MAX_SPINDLE_SPEED; -1 without transport and -55 with the link
  // down, the other way round than the rest, as callers expect.
  int SetSpeed(uint8_t aSpindleNo, double Speed) override;
  // In automatic mode AValue x override / 100 + 1000, else AValue; sent only
  // for 0 <= AValue <= the maximum spindle speed. Always -1.
  int SetSpeedRate(uint8_t aSpindleNo, double AValue) override;
  int SetMaxFeed(double AValue) override;
  int SetMaxSpeed(double AValue) override;
  // -1 without transport.
  int SetM0(double x, double y, double z, double a) override;
  int SetM0(const core::TCVector& AValue) override;
  int InitCoordSys() override;
  // The board moves the zero of aAxis by aCorrection and reports the new
  // one, which becomes that axis of work piece aWorkPieceNumber. An axis
  // beyond the last sends nothing (0); iW is not used.
  int SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aCorrection, int32_t& iW) override;
  using TNelvoController::SetW0;
  // The board's active work piece and its zero point into work piece
  // aWorkPieceNumber. 0 on success; a board number above 14 writes "Work
  // piece number out of bounds", changes nothing and gives -1.
  int GetW0(int32_t aWorkPieceNumber) override;
  // The same into the board's own work piece, which is selected and then
  // work piece 0 made active.
  int GetW0Info() override;
  int SetW0Active(int32_t aWorkPieceNumber) override;
  // Reads the G92 offsets; when G92.1 cancelled them on the board they are
  // cleared here and the board's flag is reset.
  int GetG92OfsInfo() override;
  int SetG92Ofs(const core::TCVector& AValue) override;
  int EnableJogMode() override;
  int DisableJogMode() override;
  int IncJogMode() override;
  int UpdateJogParams() override;
  // One jog step; Keys outside a byte sends nothing and gives -1.
  int Jog(uint16_t Keys) override;
  using TNelvoController::Jog;
  // Key changes of the poller: jog commands while jogging is enabled,
  // step commands otherwise. Errors are dropped: a key event never throws.
  void CursorEvent(const void* Sender, const TCursorKeys& CursorKeys) override;
  // 2 without transport.
  int Step(uint16_t Flags) override;
  using TNelvoController::Step;
  // The step command only with the link up; 0.
  int Stp(uint16_t Flags);
  void DisableCursor() override;
  void EnableCursor() override;
  void mSetCursorKeys(uint16_t Value) override;
  int LockWheel() override;
  void EnableSteppers(uint8_t Value) override;
  int Warmboot() override;
  int Coldboot() override;
  // 15 bits of milliseconds and the pause bit: a longer time-out is sent
  // as 32767 ms, with a diagnostic line.
  int SetApplicationTimeout(uint32_t AValue) override;
  // The jog-key time-out, then the application time-out.
  void SendTimeoutValues();
  int SingleStep(uint16_t Mask) override;
  int ResetAxis() { return 0; }
  int ResetPositionReg() { return 0; }
  int ResetVelocityReg(uint8_t /*Axis*/) { return 0; }
  int ProcessDOut(uint8_t Port, uint32_t Value, uint32_t Mask) override;

  // --- Machine configuration and limit switches ----------------------------

  static constexpr uint32_t kManualFeedDelay = 50;  // ms, send and reply

  // Every machine setting to the board, each step whatever the one before
  // gave (failures show in the diagnostic lines), with 420 ms of pauses; 0.
  int SetupController() override;
  // Only while connected and not in automatic mode; -1 when not sent.
  int SendMotorConfig();
  // Stores the resolution, then sends it and the gear ratios; -1 when the
  // gear ratios got no reply.
  int SetResolution(const core::TCVector& aResolution) override;
  int SetAccelleration() override;
  void SetFeedRateConfig(const TFeedRate& Value);
  // The manual-feed profile of the axes: 0, 1 on no or a wrong reply or
  // one that refuses it, -1 with the link down.
  int SetManualFeedParams(const TManualFeed& AValue);
  int GetManualFeedParams(protocol::TLpcManualFeed& AValue);
  // The complete configuration; 0 or -1.
  int SetLimitSwitchConfig() override;
  // 0, or 1 without a reply.
  int GetLimitSwitchState() override;
  void ReadLimitSwitches() override;
  // Invert mask, then no direction locked; raises the limit-switch event.
  void EnableAxes();
  // The positive-direction locks, in the program's switch numbering.
  void SetLock(uint8_t Value);
  virtual int ResetCaptured();
  virtual int SetLimitSwichCaptured(uint8_t AValue);
  // The board's record from the switch settings and back, in the wiring
  // of the board connected last.
  void CalcLimitSwitchParams(protocol::TLimitSwitchParams& LimitSwitchParams) const;
  void DecodeLimitSwitchState(const protocol::TLimitSwitchParams& LSParams);
  static uint8_t LimitSwitchValueToMask(uint8_t Value);
  static uint8_t InputMaskToEMask(uint8_t InputMask);

  // The base's settings, then [LPCController] CursorTimeout and
  // [FeedConfig] DvUp, DvDn, TSample. The base's result.
  int ReadIni(const platform::IniFile& Ini) override;
  int WriteIni(platform::IniFile& Ini) override;
  using TNelvoController::ReadIni;
  using TNelvoController::WriteIni;

  // --- Configuration dialog ---------------------------------------------

  void SetConfigurationDialog(std::unique_ptr<TLPCConfigurationDialog> dialog);
  TLPCConfigurationDialog* ConfigurationDialog() const { return mFrmConfiguration.get(); }
  // Keyboard jog off, the dialog filled and shown, keyboard jog on; 0.
  int ShowConfigurationDialog() override;
  int HideConfigurationDialog() override;
  // Keeps the automatic deceleration negative, then fills the dialog; 0.
  int UpdateConfigurationDialog() override;
  // The dialog has stored new settings: OnConfigChanged, then, connected
  // and not in automatic mode, the setup sequence.
  void myConfigDataChangedEvent();

protected:
  int process() override;

  // Runs one exchange under the link lock, raises the transport's events
  // once the lock is free and notices a lost link.
  template <typename F>
  int Transact(F&& exchange);
  // The transport's held link-error events, on the calling thread; the link
  // lock must not be held.
  void RaiseTransportErrors();
  // An immediate command: ack only when reply is empty, else the whole reply
  // of the size the request expects lands in reply.
  int Request(const protocol::TPayload& payload, std::span<uint8_t> reply = {});
  // Request with the common checks: -55 without transport, -1 link down.
  int Command(const protocol::TPayload& payload, std::span<uint8_t> reply = {});
  bool LinkUp() const;
  // The link went down under the driver: everything stops, the owner is told.
  void LinkLost();
  // No usable status for kUsableStatusTimeout: reading stops and the owner
  // is told through the link-error event, once; the owner's disconnect
  // still reaches a board that hears the driver.
  void CheckUsableStatus();
  // Lets ms milliseconds of the driver's clock pass.
  void Delay(uint32_t ms) { mClock.Pass(ms); }
  platform::Clock& DriverClock() { return mClock; }
  void RaiseLimitSwitchChanged() { RaiseLimitSwitchConfigChanged(); }

private:
  void AcquireLink();
  int ConnectSteps();
  void CloseAfterFailedConnect();
  void CloseTransport();
  // The status record, read and checked; result as Request, or
  // kUnusableStatus with the reason in dropped for a reply that passed the
  // frame check but cannot be the board's. Only a result of 0 fills rec.
  int ReadStatus(TIODriverBase& io, protocol::TControllerDataRec& rec, std::string& dropped);
  // The status fields a read fills, without the position.
  static TControllerStatus DecodeStatus(const protocol::TControllerDataRec& rec);
  void TakeStatus(const protocol::TControllerDataRec& rec);
  int ReplaceDriver(std::unique_ptr<TIODriverBase> driver);
  int SendFailed(int result);
  std::optional<uint32_t> FreeSpaceAfterLostReply();
  // The board holds the block and reports free bytes.
  int BlockTaken(uint16_t free);
  void ClearBlock();
  // A record that cannot be encoded: what is packed goes out, the queue stops.
  int Unpackable(const std::exception& e);
  void PackDiagnostic(const TExecCmdBase& cmd);
  std::string PointText(const core::TCVector& p, int axis) const;
  int Simple(uint8_t code);
  void NoFeedback(int result);
  int ByteCommand(uint8_t code, uint8_t value);
  int WordCommand(uint8_t code, uint16_t value);
  std::array<int32_t, 4> Steps(const core::TCVector& mm) const;
  // The work-piece record of the board, or a result code.
  int ReadWorkPiece(protocol::TWorkPiece& wp, uint16_t& buffer);
  void TakeWorkPiece(const protocol::TWorkPiece& wp, int32_t aWorkPieceNumber);
  // A limit-switch request; on a reply the record is decoded and the
  // limit-switch event raised when decode is set.
  int LimitSwitchRequest(const protocol::TPayload& request, bool decode);
  int ManualFeedExchange(const protocol::TPayload& request, std::span<uint8_t> reply);
  int SetCapturedBits(uint8_t value);
  void KeepDecelerationNegative();

  std::unique_ptr<platform::Timer> mStaTimer;
  std::unique_ptr<TIODriverBase> mIODriver;
  std::array<int32_t, 4> miW0{};
  core::TCVector mCurrentPosition;
  TFeedRate mFeedRate;
  std::unique_ptr<TLpcCursor> mLpcCursor;
  uint32_t mCursorTimeOut = 300;
  std::unique_ptr<TLPCConfigurationDialog> mFrmConfiguration;
  protocol::TCmdGenerator mCmdGen;
  core::TTimingDebug mTD;
  TLimitSwitchMasks mSwitchMasks = cLimitSwitchConfigStandard;
  // Set at each connect, before the keep-alive reads.
  TStatusReplyCheck mStatusCheck;
  platform::Clock& mClock;
  std::atomic<bool> mLinkLostNoted{false};
  // The driver clock's tick of the last status reply that could be read.
  std::atomic<uint64_t> mLastUsableStatus{0};
  bool mInProcess = false;
  TExecCmdBase::TOwner mBlockOwner = nullptr;
  bool mBusyWaiting = false;
  uint64_t mBusySince = 0;
  std::unique_ptr<TLPCTimerThread> mTT;
};

template <typename F>
int TLPCController::Transact(F&& exchange) {
  if (!mIODriver) {
    return kNoTransport;
  }
  int result = 0;
  {
    AcquireLink();
    const TLinkHold hold(Locked(), mIODriver.get());
    result = exchange(*mIODriver);
  }
  RaiseTransportErrors();
  // A handler may have replaced the transport meanwhile.
  if (result != 0 && mIODriver && !mIODriver->connected()) {
    LinkLost();
  }
  return result;
}

}  // namespace nelvo::machine
