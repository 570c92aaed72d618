#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/CVector.h"
#include "core/VectorRecords.h"
#include "machine/controller/BusyFlag.h"
#include "machine/controller/CursorKey.h"
#include "machine/exec/ExecCmdBase.h"
#include "machine/settings/ControllerInfo.h"
#include "machine/settings/MachineInfo.h"
#include "machine/settings/MotorController.h"
#include "machine/settings/NelvoDeviceContext.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::machine {

// Step positions as extended reals, the form the FPGA driver computes in.
using TExtVec = std::array<long double, 4>;
TExtVec IntToExtVec(int64_t x, int64_t y, int64_t z, int64_t a);

// The base of every board driver. The main window talks to the machine only
// through these operations and events; the output generator only appends
// execution records to the queue.
//
// The queue: records are appended at the back (AddExecBuf) and a driver's
// process takes them from the front, frees each once it is packed for the
// board, and stops when the board reports no room. The queue timer (50 ms,
// running from construction, connected or not) gives process five steps a
// tick. A record the driver cannot encode stops the queue (stopQueue): the
// operator is told once, the board is paused, and nothing drains until
// ResetExecBuf throws the queue away.
//
// Defaults: process and Connect are every driver's own. Every other board
// operation does nothing here and answers -1, refused (void ones just
// return), so a driver's gaps never claim success; the few operations the
// base answers 0 for are harmless bookkeeping.
//
// Lifetime: a driver's destructor calls shutdown() first, while its own
// ResetExecBuf can still run; the base destructor then frees what is left
// without calling into the driver.
//
// Threads: everything runs on the user-interface thread except Locked, the
// link lock a driver's own threads share, and the controller information's
// status part, which guards itself.
class TNelvoController {
public:
  using TNotifyEvent = std::function<void(TNelvoController& Sender)>;
  using TErrorEvent =
      std::function<void(TNelvoController& Sender, int ErrorCode, const std::string& Msg)>;
  using TControllerInfoEvent =
      std::function<void(TNelvoController& Sender, TControllerInfo& ControllerInfo)>;
  using TIoDriverErrorEvent = std::function<void(TNelvoController& Sender, const std::string& s)>;
  using TTransferStoppedEvent =
      std::function<void(TNelvoController& Sender, const std::string& Msg)>;
  using TExecQueue = std::deque<std::unique_ptr<TExecCmdBase>>;

  static constexpr uint32_t DefaultProcessTimerInterval = 50;  // ms
  static constexpr int ProcessStepsPerTick = 5;
  static constexpr const char* R0DefaultFileName = "R0_Default.txt";
  static constexpr const char* R0FileName = "R0.txt";
  static constexpr const char* R0MissingLine = "; please add file R0.txt do c:\\ProgramData\\Nelvo";

  explicit TNelvoController(platform::TimerScheduler& scheduler);
  virtual ~TNelvoController();
  TNelvoController(const TNelvoController&) = delete;
  TNelvoController& operator=(const TNelvoController&) = delete;

  // Stops the queue timer and runs ResetExecBuf; later calls do nothing.
  void shutdown();

  // --- Properties -----------------------------------------------------

  TControllerInfo& ControllerInfo() { return *mControllerInfo; }
  const TControllerInfo& ControllerInfo() const { return *mControllerInfo; }
  TMotorController& MotorController() { return *mMotorController; }
  TMachineInfo& MachineInfo() { return *mMachineInfo; }
  TNelvoDeviceContext& ADC() { return mADC; }
  const TNelvoDeviceContext& ADC() const { return mADC; }
  const std::string& CompilationDateTime() const { return mADC.CompilationDateTime; }
  void SetCompilationDateTime(std::string value) { mADC.CompilationDateTime = std::move(value); }
  const std::string& FirmwareVersion() const { return mADC.FirmwareVersion; }
  void SetFirmwareVersion(std::string value) { mADC.FirmwareVersion = std::move(value); }
  const std::string& HardwareVersionStr() const { return mADC.HardwareVersionStr; }
  void SetHardwareVersionStr(std::string value) { mADC.HardwareVersionStr = std::move(value); }
  const std::string& ControllerDriverVersion() const { return mADC.ControllerDriverVersion; }
  void SetControllerDriverVersion(std::string value) {
    mADC.ControllerDriverVersion = std::move(value);
  }
  const std::string& Driverversion() const { return mADC.ControllerDriverVersion; }

  int ProcesTimerInterval() const { return mGetProcessTimerInterval(); }
  void SetProcesTimerInterval(int value) { mSetProcessTimerInterval(value); }
  bool AutomaticOn() const { return mGetAuto(); }
  // Nothing sets the automatic mode through this flag; it is only kept.
  void SetAutomaticOn(bool value) { mAutomaticOn = value; }
  bool Running() const { return mGetRunning(); }
  bool Halt() const { return mHalt; }
  void SetHalt(bool value) { mSetHalt(value); }
  int8_t FifoClr() const { return mFifoClr; }
  void SetFifoClr(int8_t value) { mSetFifoClr(value); }
  bool Connected() const { return mGetConnected(); }
  uint8_t MaxAxes() const { return mMaxAxes; }
  bool Simulation() const { return mSimulation; }
  void SetSimulation(bool value) { mSimulation = value; }
  bool DebugEnabled() const { return mDebugEnabled; }
  void SetDebugEnabled(bool value) { mDebugEnabled = value; }
  // The debug window's handler of its driver-debug switch.
  void DebugFlagChanged(bool Value) { mDebugEnabled = Value; }
  uint16_t CursorKeys() const { return mCursorKeys; }
  void SetCursorKeys(uint16_t value) { mSetCursorKeys(value); }
  TBusyFlag& Locked() { return mLocked; }
  int32_t ActProcWpNo() const { return mActProcWpNo; }
  void SetActProcWpNo(int32_t value) { mActProcWpNo = value; }
  const core::TCVector& ActProcWP() const { return mActProcWp; }
  core::TTimingDebug& TimingDebug() { return mTimingDebug; }

  // The memo of debug lines; not owned. Null is "memo removed": the window
  // that owns it clears it before the memo goes.
  platform::TMemoSink* Debug() const { return mmeDebug; }
  void setDebug(platform::TMemoSink* memo) { mmeDebug = memo; }

  // Axis 0..3 of the machine position and of the last commanded position;
  // another index raises "Index of axis out of bounds".
  double Position(int Index) const { return mGetPosition(Index); }
  double C0Last(int Index) const { return mGetC0Last(Index); }

  std::size_t ExecQueueCount() const { return mExecQueue.size(); }
  // Whether the queue timer gives process its steps.
  bool QueueTimerEnabled() const;
  // True after stopQueue until ResetExecBuf.
  bool QueueStopped() const { return mQueueStopped; }
  // The program object of the first record the board does not surely hold,
  // null when no such record names one: here the queue's first that does.
  virtual TExecCmdBase::TOwner FirstUnconfirmedOwner() const;

  // --- Events (raised only when set, the controller as Sender) ----------

  void SetOnConnected(TNotifyEvent handler) { mOnConnected = std::move(handler); }
  void SetOnDisConnected(TNotifyEvent handler) { mOnDisConnected = std::move(handler); }
  void SetOnError(TErrorEvent handler) { mOnError = std::move(handler); }
  void SetOnControllerInfo(TControllerInfoEvent handler) { mOnControllerInfo = std::move(handler); }
  void SetOnJogChanged(TNotifyEvent handler) { mSetOnJogChanged(std::move(handler)); }
  void SetOnConfigChanged(TNotifyEvent handler) { mOnConfigChanged = std::move(handler); }
  void SetOnIoDriverError(TIoDriverErrorEvent handler) { mSetOnIoDriverError(std::move(handler)); }
  void SetOnLimitSwitchConfigChanged(TNotifyEvent handler) {
    mOnLimitSwitchConfigChanged = std::move(handler);
  }
  const TIoDriverErrorEvent& OnIoDriverError() const { return mOnIoDriverError; }
  // The queue stopped (stopQueue). Bound, it tells the operator instead of
  // the error report.
  void SetOnTransferStopped(TTransferStoppedEvent handler) {
    mOnTransferStopped = std::move(handler);
  }

  // --- Virtual operations ---------------------------------------------

  virtual void mSetOnJogChanged(TNotifyEvent Value);
  virtual double mGetPosition(int Index) const;
  virtual double mGetC0Last(int Index) const;
  virtual void mSetHalt(bool Value);
  virtual void mSetFifoClr(int8_t Value);
  virtual void onTimer();
  virtual void SetMode(uint8_t aValue);
  virtual bool mGetAuto() const;
  virtual bool mGetConnected() const;
  virtual int mGetProcessTimerInterval() const;
  // Values of 0 and below keep the interval.
  virtual void mSetProcessTimerInterval(int Value);
  virtual int MoveTo(const core::TCVector& Xnew, double vStart, double vMax, double vEnd);
  virtual int MoveTo(const core::TCVector& Xnew, double aI, double aII, double vStart, double vMax,
                     double vEnd);
  virtual void AddDebug(const std::string& aValue);
  virtual void mSetOnIoDriverError(TIoDriverErrorEvent mEvent);
  virtual void mSetCursorKeys(uint16_t Value);
  // A driver without digital outputs refuses them: -1. The second form
  // (value and mask of one port) has its own name, as the two would not
  // tell apart by their arguments.
  virtual int SetDigitalOut(uint8_t Port, uint32_t Mask, uint8_t Operation);
  virtual int SetDigitalOutValue(uint8_t Port, uint32_t Value, uint32_t Mask);
  // The controller information, then the motor and machine settings. An
  // exception ends the read with -1, what was read before it stays; a part
  // that fell back to defaults (and said so) gives -1 as well.
  virtual int ReadIni(const platform::IniFile& ini);
  virtual int WriteIni(platform::IniFile& ini);
  // Over a named file: the controller information, then ReadIni (ini).
  // Opening the file may raise; the reads give 0 or -1.
  int ReadIni(const std::string& AFileName);
  int WriteIni(const std::string& aFileName);
  virtual int SingleStep(uint16_t Mask);
  virtual int SetMaxFeed(double aValue);
  virtual int SetMaxSpeed(double aValue);
  virtual int InitCoordSys();
  virtual int LockWheel();
  virtual int SetResolution(const core::TCVector& aResolution);
  virtual int ProcessDOut(uint8_t Port, uint32_t Value, uint32_t Mask);
  virtual int GetFirmwareVersion(std::string& s);
  virtual int SetDuty(uint8_t aPWMNo, double aValue);
  virtual int Warmboot();
  virtual int Coldboot();
  // Frees every queued record and lets the queue drain again.
  virtual int ResetExecBuf();
  virtual int SetM0(const core::TCVector& AValue);
  virtual int SetM0(double x, double y, double z, double a);
  virtual int rM03();
  virtual int rM04();
  virtual int rM05();
  virtual int rM08();
  virtual int rM09();
  virtual int rM10();
  virtual int rM11();
  virtual int rM30();
  virtual int rM68();
  virtual int rM69();
  // The four axes' key states from a key poller or the pendant.
  virtual void CursorEvent(const void* Sender, const TCursorKeys& CursorKeys);
  // Takes the record, appends it and gives process one step at once; 0. A
  // missing record is refused with -1.
  virtual int AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd);
  virtual int SetCursorKeyCode(int32_t KeyCode);
  virtual void SetC0Last(const core::TCVector& aC0);
  virtual int SetJogMode(uint8_t aMode);
  virtual int EnableJogMode();
  virtual int DisableJogMode();
  virtual int UpdateJogParams();
  virtual int Jog(uint16_t Keys, const core::TCVector& JogStep);
  virtual int Jog(double x, double y, double z, double a);
  virtual int Jog(uint16_t Keys);
  virtual int SetupController();
  virtual void EnableSteppers(uint8_t Value);
  virtual void EnableCursor();
  virtual void DisableCursor();
  virtual int Connect() = 0;
  // Why the last Connect failed, when the link can tell ("COM5 is in use by
  // another program"); empty otherwise.
  virtual std::string ConnectFailure() const { return {}; }
  virtual int Disconnect();
  virtual int Step(uint16_t Flags);
  virtual int Step(uint16_t Direction, uint16_t AccDeAcc, uint16_t Axis);
  virtual int Step(const core::TCVector& vNew);
  virtual int SetFeedRate(double aValue);
  virtual int SetSpeed(uint8_t aSpindleNo, double aValue);
  virtual int SetSpeedRate(uint8_t aSpindleNo, double aValue);
  virtual int ClearSequenceBuf();
  virtual void ReadLimitSwitches();
  virtual int SetW0Active(int32_t aWorkPieceNumber);
  // Zero point aWorkPieceNumber on aAxis from the machine position: M - the
  // correction on z, M + the correction on the others; iW is the new zero
  // in steps. An axis above 3 raises "Axis out of bounds", a number outside
  // 0..14 the group's error, and a zero that has no step count (resolution
  // 0, or beyond 32 bits) an ERangeError; none of them changes a zero.
  virtual int SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aCorrection, int32_t& iW);
  virtual int SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aValue);
  // Axes 0..3 in turn; stops at the first non-zero result.
  virtual int SetW0(int32_t aWorkPieceNumber, const core::TCVector& aW0);
  virtual int GetW0(int32_t aWorkPieceNumber);
  virtual int UpdateControllerInfo();
  virtual int SetAccelleration();
  virtual int ShowConfigurationDialog();
  virtual int HideConfigurationDialog();
  virtual int UpdateConfigurationDialog();
  virtual int SetApplicationTimeout(uint32_t AValue);
  virtual int SetAutomaticMode();
  virtual int SetManualMode();
  virtual int Run();
  virtual int GetLimitSwitchState();
  virtual int Pause();
  virtual int IncJogMode();
  virtual int SetLimitSwitchConfig();
  virtual int GetG92OfsInfo();
  // Copies "R0_Default.txt" of the program's folder to ADestDir + "R0.txt"
  // (ADestDir ends with a separator). -1 when the default could not be
  // read (the file then holds one comment line), -2 when "R0.txt" could not
  // be written, else 0.
  virtual int CreateDefaultR0File(const std::string& ADestDir);
  virtual int SetG92Ofs(const core::TCVector& AValue);
  virtual int GetW0Info();
  virtual void Test();
  virtual int SetProcessingState(uint32_t Value, uint32_t EnableFlag);
  virtual int sSetProcessingState(uint32_t Value, uint32_t EnableFlag);

  bool mGetRunning() const;

  // CreateDefaultR0File with the default file named.
  static int CopyDefaultR0File(const std::string& ADefaultFile, const std::string& ADestDir);

protected:
  // One drain step of the queue; see the class comment.
  virtual int process() = 0;

  // For a driver's process: the front record cannot go to the board. Tells
  // the operator once (OnError, the board paused, then OnTransferStopped or
  // the error report) and stops draining; the record stays at the front.
  // Later calls, until ResetExecBuf, do nothing.
  void stopQueue(int ErrorCode, const std::string& Msg);

  TExecQueue& ExecQueue() { return mExecQueue; }
  const TExecQueue& ExecQueue() const { return mExecQueue; }
  // A driver that drains only in automatic mode switches the queue timer
  // with its mode.
  void SetQueueTimerEnabled(bool enabled);
  void SetConnected(bool value) { mConnected = value; }

  void RaiseConnected();
  void RaiseDisConnected();
  void RaiseError(int ErrorCode, const std::string& Msg);
  void RaiseControllerInfo();
  void RaiseJogChanged();
  void RaiseConfigChanged();
  void RaiseLimitSwitchConfigChanged();
  void RaiseIoDriverError(const std::string& s);
  template <typename Event, typename... Args>
  void Raise(const Event& event, Args&&... args) {
    if (event) {
      event(*this, std::forward<Args>(args)...);
    }
  }

  // Step counts of the axes x, y, z, a, and those of the last SetC0Last.
  std::array<int64_t, 4> iC0{};
  TExtVec iC0Last{};

public:
  core::TCVector C0;  // current position, mm

private:
  bool mHalt = false;
  int8_t mFifoClr = -1;
  TExecQueue mExecQueue;
  std::unique_ptr<TControllerInfo> mControllerInfo;
  std::unique_ptr<platform::Timer> mTimer;
  TNelvoDeviceContext mADC;
  platform::TMemoSink* mmeDebug = nullptr;
  TNotifyEvent mOnConnected;
  TNotifyEvent mOnDisConnected;
  TErrorEvent mOnError;
  uint8_t mMaxAxes = 4;
  bool mSimulation = false;
  core::TCVector mC0Last;
  TControllerInfoEvent mOnControllerInfo;
  TNotifyEvent mOnJogChanged;
  TNotifyEvent mOnConfigChanged;
  std::atomic<bool> mConnected{false};
  std::unique_ptr<TMotorController> mMotorController;
  std::unique_ptr<TMachineInfo> mMachineInfo;
  TIoDriverErrorEvent mOnIoDriverError;
  TNotifyEvent mOnLimitSwitchConfigChanged;
  TTransferStoppedEvent mOnTransferStopped;
  bool mDebugEnabled = false;
  uint16_t mCursorKeys = 0;
  TBusyFlag mLocked;
  int32_t mActProcWpNo = 0;
  core::TCVector mActProcWp;
  core::TTimingDebug mTimingDebug;
  bool mAutomaticOn = false;
  bool mQueueStopped = false;
  bool mShutDown = false;
};

}  // namespace nelvo::machine
