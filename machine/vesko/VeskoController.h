#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/controller/KeyStateTable.h"
#include "machine/controller/NelvoController.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/vesko/FpgaFormat.h"
#include "machine/vesko/IOEp4MiniDriver.h"
#include "machine/vesko/ManualCursor.h"
#include "machine/vesko/PktBuffer.h"
#include "machine/vesko/VeskoConfigurationDialog.h"
#include "machine/vesko/VeskoRecords.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

namespace nelvo::machine {

// The driver of the Vesko board (the maker's FPGA board), behind the
// controller "Vesko".
//
// Link: connect reads the board's identity and status, anchors the
// commanded position on the position the board reports, and leaves the
// board in manual mode, running, with its FIFO cleared and 100 % feed. A
// status poll every 50 ms refreshes the controller information; three
// failed polls in a row take the link down (one report, the queue stopped
// when it held anything, timers off, port closed, OnDisConnected). While the
// link is down every command sends nothing and answers -1, and the queue
// waits.
//
// Motion: the execution queue becomes packets of the board's fixed-point
// integrator (FpgaFormat.h). The driver books what the board will really
// travel, in the board's integers, so the commanded position always is the
// position the board reaches and the rounding of one segment is made good in
// the next. Packets leave in blocks while the board reports room. A record
// that cannot become packets, or a block the board does not acknowledge,
// stops the queue once; nothing is resent, as packets are relative and the
// board may have taken the block.
//
// Everything runs on the user-interface thread: the status timer, the base's
// queue timer, the cursor timer and the operator's commands. A transaction
// blocks for at most the transport's time-outs; no wait runs an event loop,
// and a processing step entered again from within one does nothing.
//
// Results: 0 success, -1 no reply in time or the link down, -123 a failed
// connect; values outside their integer widths raise ERangeError.
class VeskoController : public TNelvoController {
public:
  static constexpr uint32_t stVeskoControllerTimerInterval = 50;  // ms
  static constexpr uint64_t tMax = 4'080'000'000;  // ticks, the longest packet of a move
  static constexpr int MAX_SPINDLE_SPEED = 10000;
  static constexpr int SPINDLE_FACTOR = 24000;
  static constexpr int MAX_SPINDLE_SPEED_RATE = 16384;
  static constexpr int kFailedPollsToDisconnect = 3;
  static constexpr int kProcessRounds = 101;
  static constexpr uint32_t kConvertThreshold = 200;  // free FIFO bytes
  static constexpr uint32_t kFifoReserve = 1024;      // free FIFO bytes kept
  static constexpr int kBlockReplyLength = 6;
  static constexpr uint32_t kBlockPauseMs = 5;
  static constexpr double kJogSpeed = 30;  // mm/s
  static constexpr std::array<double, 4> cResolution{0.001, 0.005, 0.005, 0.005};
  static constexpr std::array<uint16_t, 4> PositionRegResetFlag{0x0100, 0x0200, 0x0400, 0x0800};
  static constexpr std::array<uint16_t, 4> VelocityRegResetFlag{1, 2, 4, 8};
  static constexpr const char* IniFileName = "VeskoController.ini";

  // keys is the program's own key table; clock gives the tick counts and
  // lets the pauses pass.
  VeskoController(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                  platform::Clock& clock = platform::CurrentClock());
  ~VeskoController() override;

  TIOEp4MiniDriver& IODriver() { return *mIODriver; }
  // Takes a transport instead of the current one (which goes); not
  // connected afterwards. Result 0.
  int SetIODriver(std::unique_ptr<TIOEp4MiniDriver> AIODriver);
  TPktBuffer& PktBuffer() { return *mPktBuffer; }
  TManualCursor& Cursor() { return *mVeskoCursor; }
  platform::Timer& StatusTimer() { return *mSTATimer; }
  const TVeskoControllerDataRec& ControllerDataRec() const { return mControllerDataRec; }
  uint32_t CurrentDigitalOut() const { return mCurrentDigitalOut; }
  long double CurrentSpeed() const { return mCurrentSpeed; }
  const TExtVec& CommandedSteps() const { return iC0Last; }
  // The dialog, set when the windows are made; without one showing, hiding
  // and updating give 0.
  void SetConfigurationDialog(std::unique_ptr<TVeskoConfigurationDialog> dialog);

  // --- Link -----------------------------------------------------------------

  int Connect() override;
  int Disconnect() override;
  // True only after a completed connect, while the port is open.
  bool mGetConnected() const override;
  int GetFirmwareVersion(std::string& s) override;
  int GetHardwareVersion() { return -1; }
  // One status request; decodes the reply into the controller information.
  int ReadControllerInfo(uint16_t ID, TVeskoControllerDataRec& record);
  void onStaTimer();

  // --- Immediate commands ----------------------------------------------------

  // Info bits 8, 32, 131072 and 262144 as board flags; other values send
  // nothing and give 0.
  int SetProcessingState(uint32_t Value, uint32_t EnableFlag) override;
  int SetProcessingStateInternal(uint32_t Value, uint32_t EnableFlag);
  int SetDigitalOutValue(uint8_t Port, uint32_t Value, uint32_t Mask) override;
  int SetTool(uint16_t ToolNo);
  // -2 for an axis above 3.
  int ResetPositionReg(int Axis);
  int ResetVelocityReg(int Axis);
  int ResetAxis(int Axis);
  int SetSpeedRate(uint8_t aSpindleNo, double AValue) override;  // tenths of a percent
  int SetDuty(uint8_t aPWMNo, double AValue) override;           // percent
  int SetProgramNumber(uint32_t Value);
  int SetSpeed(uint8_t aSpindleNo, double aSpeed) override;  // 1/min
  int SetFeedRateInternal(double AValue);                    // mm/min
  int rM03() override;
  int rM05() override;
  int rM08() override;
  int rM09() override;
  int rM10() override;
  int rM11() override;
  int rM30() override;
  int rM68() override;
  int rM69() override;

  // --- Modes and run state ----------------------------------------------------

  int Run() override;
  int Pause() override;
  int SetAutomaticMode() override;
  int SetManualMode() override;
  void mSetFifoClr(int8_t Value) override;
  int ClearSequenceBuf() override;
  int ClearFifo();
  int Reset();
  int ResetExecBuf() override;
  int Warmboot() override;
  int Coldboot() override;
  int ResetFifo();
  int InitCoordSys() override;
  int SetFeedRate(double AValue) override;
  void EnableCursor() override;
  void DisableCursor() override;
  int EnableJogMode() override;
  int DisableJogMode() override;
  int IncJogMode() override;
  int UpdateJogParams() override;
  int ShowConfigurationDialog() override;
  int HideConfigurationDialog() override;
  int UpdateConfigurationDialog() override;
  // The dialog has stored its values: OnConfigChanged, nothing is sent.
  void myConfigDataChangedEvent() { RaiseConfigChanged(); }
  int LockWheel() override;
  int SetMaxFeed(double aValue) override;
  int SetMaxSpeed(double aValue) override;
  int SetApplicationTimeout(uint32_t AValue) override;
  void EnableSteppers(uint8_t Value) override;
  void CursorEvent(const void* Sender, const TCursorKeys& CursorKeys) override;

  // --- Settings ----------------------------------------------------------------

  int ReadIni(const platform::IniFile& Ini) override;
  int WriteIni(platform::IniFile& Ini) override;
  using TNelvoController::ReadIni;
  using TNelvoController::WriteIni;
  // "VeskoController.ini" of the settings folder: the cursor's section only.
  int ReadIniFile();
  int WriteIniFile();

  // --- Queue and motion --------------------------------------------------------

  // Appends the record; the queue timer converts it. 0, -1 for none.
  int AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd) override;
  // Sends blocks while the board has room; the last block's result.
  int ProcessPackets();
  // The conversions of one record into packets; they raise what cannot be
  // converted.
  int ProcessG00G01(const TExecG00& Cmd);
  int ProcessTool(const TExecT& Cmd);
  int ProcessFeed(const TExecF& Cmd);
  int ProcessSpeed(const TExecS& Cmd);
  int ProcessDOut(uint8_t Port, uint32_t Value, uint32_t Mask) override;
  int sSetProcessingState(uint32_t Value, uint32_t EnableFlag) override;
  // From the last commanded position to Xnew (mm), speeds mm/s,
  // accelerations mm/s²; the packets are queued. A move that cannot be
  // converted is reported ("Fehler " + text), queues nothing and gives -1.
  int MoveTo(const core::TCVector& Xnew, double vStart, double vMax, double vEnd) override;
  int MoveTo(const core::TCVector& Xnew, double aI, double aII, double vStart, double vMax,
             double vEnd) override;
  // Queues a motion packet; dropped while simulating. 0.
  int SendMotionCommand(const TAdpkt& Package);
  // One motion packet at once, outside the queue; -1 when the link is down.
  int MovePkt(const TAdpkt& Pkt);
  // The cursor's output: true when the board acknowledged the packet.
  bool CursorOutputEvent(TManualCursor& Sender, const TAdpkt& MotionPackage);
  // Polls the status every 200 ms until FreeBuf bytes are free: 0, or -1
  // when the link is down, a poll fails or 50 polls pass. No events run
  // meanwhile. At once 0 for a negative FreeBuf.
  int WaitUntilFifoReady(int FreeBuf);
  int Jog(uint16_t Keys, const core::TCVector& JogStep) override;
  int Step(uint16_t Direction, uint16_t AccDeAcc, uint16_t Axis) override;
  int Step(const core::TCVector& vNew) override;
  int Motion(int aAxis, double a, double v, double t);
  int Motion(const core::TCVector& vOld, const core::TCVector& vNew, double t);
  int CalcPktBuf();
  int MotionUpTest();
  void Test() override;

  // The packets of one segment of T ticks: pieces of at most tMax ticks, each
  // starting at the velocity the one before ended with, so together they
  // travel exactly v*T + a*T*(T-1)/2.
  static std::vector<TAdpkt> SegmentPackets(uint64_t T, const std::array<int16_t, 4>& a,
                                            const std::array<int64_t, 4>& v);

protected:
  int process() override;

private:
  bool LinkOpen() const { return mIODriver && mIODriver->connected(); }
  // An immediate command acknowledged with four bytes: 0, or -1 when the
  // link is down (silently) or the board does not answer (failText raised
  // when it is not empty).
  int Command(uint8_t code, std::span<const uint8_t> data, const std::string& failText);
  int ResetReg(int Axis, const std::array<uint16_t, 4>& flags, const std::string& failText);
  int SetOutput(uint32_t value, uint32_t mask);
  void DecodeStatus(const TVeskoControllerDataRec& rec);
  void CloseLink();
  void LinkLost();
  void QueuePacket(uint8_t type, std::span<const uint8_t> data);
  template <typename... Values>
  void QueueValues(uint8_t type, Values... values);
  // One record into packets; raises what cannot be converted.
  int Convert(const TExecCmdBase& record, bool rebuild);
  // Convert; what cannot be converted stops the queue, negative result.
  int ConvertOrStop(const TExecCmdBase& record, bool rebuild);
  int QueueMove(const core::TCVector& Xnew, long double aI, long double aII, long double vStart,
                long double vMax, long double vEnd);
  void Sleep(uint32_t ms) { mClock.Pass(ms); }
  double Resolution(int axis) const;
  void CopyCursorSettings(int& result);

  platform::Clock& mClock;
  std::unique_ptr<platform::Timer> mSTATimer;
  uint8_t mCurrentInfo = 0;
  std::unique_ptr<TIOEp4MiniDriver> mIODriver;
  long double mCurrentSpeed = 0;
  TVeskoControllerDataRec mControllerDataRec;
  uint32_t mCurrentDigitalOut = 0;
  uint64_t mTicksOld = 0;
  std::unique_ptr<TPktBuffer> mPktBuffer;
  std::unique_ptr<TManualCursor> mVeskoCursor;
  std::unique_ptr<TVeskoConfigurationDialog> mFrmConfiguration;
  // What the status decoder saw last; unknown after each connect, so the
  // first good poll decodes everything.
  std::optional<uint16_t> mOldState;
  std::optional<uint32_t> mOldDigitalOut;
  int mFailedPolls = 0;
  bool mInProcess = false;
};

}  // namespace nelvo::machine
