#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/AppDataDir.h"
#include "machine/controller/CursorKey.h"
#include "machine/pendant/PendantKeys.h"
#include "machine/pendant/PendantRecords.h"
#include "platform/Clock.h"

namespace nelvo::platform {
class IniFile;
class TMemoSink;
class Timer;
class TimerScheduler;
}  // namespace nelvo::platform

namespace nelvo::machine {

class TCommPortDriver;

inline constexpr int MAX_AXIS = 4;
inline constexpr int MAX_CURSOR_KEYS = 4;
inline constexpr uint32_t stNHWTimerInterval = 10;     // ms between poll ticks
inline constexpr uint16_t hwdKEY_STD_INTERVALL = 300;  // key repeat, ms
inline constexpr bool stdNHWInvertRTS = false;
inline constexpr const char* DefaultHandWheelPort = "COM5";

// The state of one pendant key.
struct THwdKeyEvent {
  int64_t KeyDownTime = 0;  // tick (ms)
  uint8_t KeyState = 0;     // event type of the last key event
  bool Changed = false;
  int64_t NextKeyEvent = 0;  // tick (ms)
  uint16_t Intervall = 0;    // ms
};

// Time-outs of the exchanges, ms. A pendant answers within a few
// milliseconds; reading an axis descriptor from its EEPROM takes longer.
struct THandWheelTimeouts {
  int Send = 1000;
  int Receive = 1300;
  int AxisDescriptorSend = 1000;
  int AxisDescriptorReceive = 5000;
  int WheelDescriptorSend = 1000;
  int WheelDescriptorReceive = 1000;
};

class THandWheelDriver;

// The driver's events, each raised only when set. The driver itself raises
// OnDataReceive, OnPot1Changed, OnPot2Changed, OnKeyDown and
// OnCursorKeyChanged; the others are held for the windows that bind them.
struct THandWheelEvents {
  using TNotifyEvent = std::function<void(THandWheelDriver& Sender)>;
  using TNHWKeyRawDataHandler = std::function<void(THandWheelDriver& Sender, uint32_t& Keys)>;
  using TNHWKeyHandler = std::function<void(THandWheelDriver& Sender, uint16_t& Keys)>;
  using TNHWValueChanged = std::function<void(THandWheelDriver& Sender, uint16_t Value)>;
  using TNHWEncoderChanged = std::function<void(THandWheelDriver& Sender, int32_t Value)>;
  using TNHWDataReceive =
      std::function<void(THandWheelDriver& Sender, std::span<const uint8_t> Data)>;
  // The four records by reference: the controller clears their Changed flags.
  using TNHWCursorKeyHandler =
      std::function<void(THandWheelDriver& Sender, TCursorKeys& CursorKeys)>;
  using TNHWWheelChanged = std::function<void(THandWheelDriver& Sender, TWheelParams Value)>;

  TNHWKeyRawDataHandler OnKeyChanged;
  TNHWCursorKeyHandler OnCursorKeyChanged;
  TNHWCursorKeyHandler OnCursorKeyPress;
  TNHWKeyHandler OnKeyUp;
  TNHWKeyHandler OnKeyDown;
  TNHWKeyHandler OnKeyPress;
  TNHWValueChanged OnPot1Changed;  // feed override
  TNHWValueChanged OnPot2Changed;  // spindle override
  TNHWValueChanged OnAxisChanged;
  TNHWEncoderChanged OnEncoderChanged;
  TNHWDataReceive OnDataReceive;
  TNotifyEvent OnKey15Click;
  TNotifyEvent OnWheelLocked;
  TNHWWheelChanged OnWheelChanged;
  TNHWEncoderChanged OnPosChanged;
  TNHWEncoderChanged OnPos;
};

// Appends s to the last line of the memo, or makes it the first line of an
// empty one; nothing without a memo. In a namespace of its own: the ARM7
// driver's function of that name writes whole lines.
namespace pendant {
void MemoAddStr(platform::TMemoSink* Memo, const std::string& s);
}

// The hand-wheel pendant on its own serial line. It checks that a pendant
// answers, polls its state and key events every 100 ms from a 10 ms timer,
// turns the cursor keypad into the same per-axis key records the keyboard
// poller gives the controller, reports potentiometer moves and key presses,
// and drives LEDs, buzzer, wheel lock and the descriptors kept in the
// pendant.
//
// Everything runs on the user-interface thread; each exchange blocks until
// the reply or its time-out, without running the event loop, so a poll
// tick never interleaves with a window's command. A reply is used only when
// its frame, command and data length check out. Losing the pendant ends
// every jog it started: the held axes get one release event.
class THandWheelDriver {
public:
  using Events = THandWheelEvents;

  // The clock gives the key ticks and the pauses of Connect and
  // GetAxisDescriptors; appDataDir holds the ports/ links of COM names and
  // the settings file.
  explicit THandWheelDriver(platform::TimerScheduler& scheduler,
                            platform::Clock& clock = platform::CurrentClock(),
                            THandWheelTimeouts timeouts = {},
                            std::string appDataDir = core::AppDataDir());
  ~THandWheelDriver();
  THandWheelDriver(const THandWheelDriver&) = delete;
  THandWheelDriver& operator=(const THandWheelDriver&) = delete;

  // --- connection
  // 0 connected, 1 the port did not open, -1 no pendant answered (the port
  // is closed again).
  int Connect();
  // Stops the poll and closes the port; the pendant's LEDs keep their
  // states. 0.
  int DisConnect();
  bool Connected() const { return mGetConnected(); }
  bool mGetConnected() const;
  // Takes another port, reopening it when it was open: 1 when that failed.
  int SetCom(const std::string& aComPort);
  std::string ComPort() const { return mGetComPort(); }
  void SetComPort(const std::string& Value) { mSetComPort(Value); }
  std::string mGetComPort() const;
  void mSetComPort(const std::string& Value) { SetCom(Value); }
  // Sets RTS (inverted with InvertRTS), opening the port for it when closed.
  void SetRTS(bool Value);
  bool InvertRTS() const { return mInvertRTS; }
  void SetInvertRTS(bool Value) { mInvertRTS = Value; }

  // --- settings, "Handwheel.ini" in the application-data folder or a named
  // file. A missing file gives the defaults; one that cannot be read or
  // written is reported and changes nothing. A value out of range takes its
  // key's default and is reported; the read goes on.
  void ReadIniFile();
  // Also restores the poll timer's state, which the port change may touch.
  void ReadIniFile(const std::string& Filename);
  // Both first fetch axis 0's descriptor from the pendant's RAM when it
  // answers. The wheel descriptor is not written.
  void WriteIniFile();
  void WriteIniFile(const std::string& Filename);
  // One descriptor from or into an open settings file: 2 done, 1 no file.
  // Resolution's default is the value Descriptor holds.
  static int ReadAxisDescriptor(int Axis, TNHWAxisDescriptor& Descriptor,
                                const platform::IniFile* Ini);
  static int WriteAxisDescriptor(int Axis, const TNHWAxisDescriptor& Descriptor,
                                 platform::IniFile* Ini);
  static int ReadWheelDescriptor(TNHWWheelDescriptor& Descriptor, const platform::IniFile* Ini);
  static int WriteWheelDescriptor(const TNHWWheelDescriptor& Descriptor, platform::IniFile* Ini);

  // --- exchanges. InData receives the reply's header and data
  // (ExpectedLen + 2 bytes), InDataLen the data length. 0 success, 1 failed
  // exchange, -1 port not open (nothing sent). A standard exchange that
  // gets no answer closes the connection; a refused or short reply fails
  // only the command.
  int SendCommand(uint8_t Cmd, std::span<const uint8_t> OutData, std::span<uint8_t> InData,
                  int ExpectedLen, int& InDataLen);
  // The slow exchange with the caller's time-outs; it never closes the
  // connection.
  int SendCommand(uint8_t Cmd, std::span<const uint8_t> OutData, std::span<uint8_t> InData,
                  int ExpectedLen, int& InDataLen, int SendDelay, int ReceiveDelay);

  // --- pendant commands; each returns the exchange result unless noted
  // 0 with the new state; -1 when the exchange failed (previous state kept).
  int GetState();
  // Takes up to five waiting key events; -1 when the exchange failed.
  int GetKeyBuf();
  int LockWheel();
  int UnlockWheel();
  int SetAutoMode(bool Value);
  void SetLed(uint8_t LedNo, uint8_t LedState);
  void SetLed(uint8_t LedNo, bool LedState);
  int SetBuzzer(uint16_t Frequency, uint16_t Delay);
  // The descriptor commands give the pendant's status byte, or 2 when the
  // exchange failed (a descriptor read then changes nothing).
  int SetAxisDescriptor(uint8_t Axis, uint8_t SaveEEProm, const TNHWAxisDescriptor& NHWDescriptor);
  int GetAxisDescriptor(uint8_t Axis, uint8_t ReadEEProm, TNHWAxisDescriptor& NHWDescriptor);
  int SetWheelDescriptor(uint8_t SaveEEProm, const TNHWWheelDescriptor& NHWDescriptor);
  int GetWheelDescriptor(uint8_t ReadEEProm, TNHWWheelDescriptor& NHWDescriptor);
  int GetWheelParams();
  void GetFirmwareVersion();
  // 0 with the three characters in HardwareVersion, else 1 and "?.?".
  int GetHardwareVersion();
  int SetDefaultWheelValues();
  int SetState(uint16_t Mask, bool Enabled);
  int SetAxisLed(uint8_t LedNo, bool LedState);
  int SetAxis(uint8_t aValue);
  // The held descriptors into the pendant's EEPROM, axes 0..3: 1 at the
  // first failure, else 0.
  int SetAxisDescriptors();
  // The EEPROM descriptors of axes 0..3, with the poll paused: 1 at the
  // first failure (the later axes unread), else 0.
  int GetAxisDescriptors();
  void mSetBuzzerEnabled(bool aValue);

  // --- keys and jog
  // Resets the cursor-key states and shows the jog step (0..3) on LEDs
  // 3 to 5; another mode switches no LED. 0.
  int SetJogMode(uint8_t Mode);
  void Pot12Changed();
  void InitKeys();
  // One poll tick.
  void onTimer();

  void AddDebugStr(const std::string& s) const;

  // --- properties
  Events& events() { return mEvents; }
  platform::TMemoSink* Debug() const { return mDebug; }
  void SetDebug(platform::TMemoSink* memo);
  const std::string& FreeCPU() const { return mFreeCPU; }
  const std::string& CompilationDate() const { return mCompilationDate; }
  const std::string& FirmwareVersion() const { return mFirmwareVersion; }
  const std::string& HardwareVersion() const { return mHardwareVersion; }
  const std::string& Driverversion() const { return mHandWheelDriverVersion; }
  uint16_t HysteresisPot1() const { return mHysteresisPot1; }
  void SetHysteresisPot1(uint16_t Value) { mHysteresisPot1 = Value; }
  uint16_t HysteresisPot2() const { return mHysteresisPot2; }
  void SetHysteresisPot2(uint16_t Value) { mHysteresisPot2 = Value; }
  // The poll timer's interval; a negative value is ignored.
  uint32_t Interval() const;
  void SetInterval(int Value);
  platform::Timer& Timer() { return *mTimer; }
  const TNHWparams& NHWParams() const { return mNHWParams; }
  const TNHWWheelDescriptor& WheelDescriptor() const { return mNHWWheelDescriptor; }
  void SetWheelDescriptor(const TNHWWheelDescriptor& Value) { mNHWWheelDescriptor = Value; }
  std::array<TNHWAxisDescriptor, MAX_AXIS>& NHWAxisDescriptor() { return mNHWAxisDescriptor; }
  const TWheelParams& WheelParams() const { return mWheelParams; }
  bool Locked() const { return mLocked; }
  // The buzzer flag of the last pendant state; setting it sends it.
  bool BuzzerEnabled() const { return (mNHWParams.State & pfBUZZER_EN) != 0; }
  void SetBuzzerEnabled(bool Value) { mSetBuzzerEnabled(Value); }
  bool KeyChanged() const { return mKeyChanged; }
  const THwdKeyEvent& HwdKey(int key) const;
  TCursorKeys& CursorKey() { return mCursorKey; }
  const TCursorKeyCodes& CursorKeyCode() const { return mCursorKeyCode; }
  // Presses injected by software, two bits per axis; each counts once.
  uint16_t CursorKeys() const { return mCursorKeys; }
  void SetCursorKeys(uint16_t Value) { mCursorKeys = Value; }
  // The key repeat read from the settings and written back; the key
  // records keep the 300 ms they were made with.
  uint16_t KeyIntervall() const { return mKeyIntervall; }
  bool BuzzerWanted() const { return mBuzzerEnabled; }

private:
  int Exchange(uint8_t Cmd, std::span<const uint8_t> OutData, std::span<uint8_t> InData,
               int ExpectedLen, int& InDataLen, int SendDelay, int ReceiveDelay, bool slow);
  // A command whose reply carries no data.
  int Command(uint8_t Cmd, std::span<const uint8_t> OutData);
  // Reads the reply data of Cmd into data (its size is the data length).
  int Request(uint8_t Cmd, std::span<const uint8_t> OutData, std::span<uint8_t> data);
  // Hardware-version attempts of Connect; true once one succeeds.
  bool Handshake(bool waitBefore);
  void RaiseRTS();
  // Ends the jog of every axis still held, then leaves all idle.
  void ReleaseCursorKeys();
  void TakeKeyEvent(const TNHWKeyEvent& event);
  int64_t Now() const { return static_cast<int64_t>(mClock.TickCount()); }

  platform::Clock& mClock;
  THandWheelTimeouts mTimeouts;
  std::string mAppDataDir;
  Events mEvents;

  std::array<TNHWAxisDescriptor, MAX_AXIS> mNHWAxisDescriptor{};
  platform::TMemoSink* mDebug = nullptr;
  std::unique_ptr<TCommPortDriver> mIORS232Driver;
  std::string mFirmwareVersion;
  std::string mCompilationDate;
  std::string mFreeCPU = "XXX";
  std::unique_ptr<platform::Timer> mTimer;
  TNHWWheelDescriptor mNHWWheelDescriptor{};
  std::string mHandWheelDriverVersion = "1.0";
  std::string mHardwareVersion = "0.0";
  bool mInvertRTS = stdNHWInvertRTS;
  std::array<THwdKeyEvent, MAX_KEY + 1> mHwdKeys{};  // by key number; 0 unused
  bool mBuzzerEnabled = true;
  bool mKeyChanged = false;
  uint16_t mHysteresisPot1 = 2;
  uint16_t mHysteresisPot2 = 2;
  // The potentiometer values last raised, so a slow turn raises once it
  // has gone the hysteresis, not never.
  uint16_t mRaisedFeed = 2000;
  uint16_t mRaisedSpeed = 2000;
  int mCurrentInfo = 0;
  TNHWparams mNHWParams{};
  TWheelParams mWheelParams{};
  bool mLocked = true;
  uint16_t mOldCursorKeys = 0;
  TCursorKeyCodes mCursorKeyCode{1, 2, 4, 8, 16, 32, 64, 128};
  uint16_t mCursorKeys = 0;
  TCursorKeys mCursorKey{};
  uint16_t mKeyIntervall = hwdKEY_STD_INTERVALL;
};

}  // namespace nelvo::machine
