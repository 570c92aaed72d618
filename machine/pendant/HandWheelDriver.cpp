/*
 * Turns timer ticks into key, potentiometer and jog events from a pendant on a serial line.
 * Connect opens the port, makes sure a pendant answers and only then starts the timer; onTimer
 * reads state or key events on some ticks and steps the cursor-key records from the last key bits
 * read. The poll and the other commands share Exchange, which frames the request, checks the reply
 * and decides whether the line is lost. DisConnect stops the timer, closes the port and ends held
 * jogs, and Exchange can call it in the middle of a command, so a caller may find the driver
 * closed when its command returns.
 */
#include "machine/pendant/HandWheelDriver.h"

#include <algorithm>

#include "machine/controller/CursorKeyStep.h"
#include "machine/pendant/PendantProtocol.h"
#include "machine/protocol/SerialFrame.h"
#include "machine/serial/CommPortDriver.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"
#include "platform/Timer.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

// Connect compares against this text to decide whether a pendant answered, and GetHardwareVersion
// writes the same literal on failure. Change both together, or a silent line would count as a
// pendant.
const char* const UnknownHardware = "?.?";

bool Holding(const TCursorKey& key) {
  return key.TriggerState == ctPressed || key.TriggerState == ctHeld;
}

}  // namespace

void pendant::MemoAddStr(platform::TMemoSink* Memo, const std::string& s) {
  if (Memo != nullptr) {
    Memo->appendToLastLine(s);
  }
}

// The port driver and the timer must both exist before DisConnect runs, because it uses the two of
// them. The port stays closed until Connect, SetRTS or a caller opens it.
THandWheelDriver::THandWheelDriver(platform::TimerScheduler& scheduler, platform::Clock& clock,
                                   THandWheelTimeouts timeouts, std::string appDataDir)
    : mClock(clock), mTimeouts(timeouts), mAppDataDir(std::move(appDataDir)) {
  mIORS232Driver = std::make_unique<TCommPortDriver>(mAppDataDir);
  // Only the exchanges read the line.
  mIORS232Driver->SetReceiverStratey(ptPolling);
  mIORS232Driver->SetComPortBaudRate(br115200);
  mIORS232Driver->SetComPort(DefaultHandWheelPort);
  mTimer = std::make_unique<platform::Timer>(scheduler, stNHWTimerInterval, false,
                                             [this](platform::Timer&) { onTimer(); });
  DisConnect();
  for (auto& key : mCursorKey) {
    key.Intervall = hwdKEY_STD_INTERVALL;
  }
  InitKeys();
}

// The events go first so that nothing can call back into a window during teardown. The timer goes
// next because its callback holds this object.
THandWheelDriver::~THandWheelDriver() {
  mEvents = {};
  mTimer.reset();
  mIORS232Driver->Disconnect();
}

bool THandWheelDriver::mGetConnected() const {
  return mIORS232Driver->Connected();
}

std::string THandWheelDriver::mGetComPort() const {
  return mIORS232Driver->ComPort();
}

void THandWheelDriver::SetDebug(platform::TMemoSink* memo) {
  mDebug = memo;
  // An open failure is the port's text, so it goes where ours go.
  mIORS232Driver->SetmeDebug(memo);
}

void THandWheelDriver::AddDebugStr(const std::string& s) const {
  if (mDebug != nullptr) {
    mDebug->addLine(s);
  }
}

uint32_t THandWheelDriver::Interval() const {
  return mTimer->Interval();
}

// The guard matters because the cast would wrap: -1 would become 4294967295 ms. The poll counts
// ticks, not time, so an interval of 20 ms stretches the ten-tick cycle from 100 to 200 ms.
void THandWheelDriver::SetInterval(int Value) {
  if (Value >= 0) {
    mTimer->SetInterval(static_cast<uint32_t>(Value));
  }
}

const THwdKeyEvent& THandWheelDriver::HwdKey(int key) const {
  if (key < MIN_KEY || key > MAX_KEY) {
    throw platform::ERangeError("No pendant key " + std::to_string(key));
  }
  return mHwdKeys[static_cast<size_t>(key)];
}

void THandWheelDriver::RaiseRTS() {
  mIORS232Driver->ToggleRTS(!mInvertRTS);
}

// Blocks through the whole handshake. Keys and both raised values are reset before the port opens,
// so ticks before the first state read see no key down, and the first override event needs a move
// away from 2000.
int THandWheelDriver::Connect() {
  mOldCursorKeys = 0;
  mTimer->SetEnabled(false);
  // Without the poll nothing would ever release a held axis.
  ReleaseCursorKeys();
  mNHWParams.Feed = 2000;
  mNHWParams.Speed = 2000;
  mNHWParams.Keys = 0;
  mRaisedFeed = mNHWParams.Feed;
  mRaisedSpeed = mNHWParams.Speed;

  mIORS232Driver->Connect();
  mFreeCPU = "XXX";
  mHardwareVersion = UnknownHardware;
  if (!Connected()) {
    return 1;
  }
  RaiseRTS();
  // A silent first attempt closes the port, so the second only adds its dot;
  // the reopen gives the pendant a fresh line for two more.
  if (!Handshake(false)) {
    mIORS232Driver->Disconnect();
    mClock.Pass(100);
    mIORS232Driver->Connect();
    mClock.Pass(20);
    RaiseRTS();
    Handshake(true);
  }
  // The version text is the verdict for both rounds, which is why the result of the second
  // Handshake is not looked at. A failed reopen ends here too, since an exchange on a closed port
  // also leaves the unknown text.
  if (mHardwareVersion == UnknownHardware) {
    pendant::MemoAddStr(mDebug, platform::tr("fail"));
    mIORS232Driver->Disconnect();
    return -1;
  }
  SetLed(2, true);
  pendant::MemoAddStr(mDebug, platform::tr("success"));
  // Sends the stored buzzer setting again, so one chosen while the port was closed reaches the
  // pendant now.
  mSetBuzzerEnabled(mBuzzerEnabled);
  mTimer->SetEnabled(true);
  return 0;
}

// Tries twice with a 50 ms pause around each failed try. After a reopen the pause comes before the
// request, to let the line settle; otherwise it comes after the failure.
bool THandWheelDriver::Handshake(bool waitBefore) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (waitBefore) {
      mClock.Pass(50);
    }
    if (GetHardwareVersion() == 0) {
      return true;
    }
    if (!waitBefore) {
      mClock.Pass(50);
    }
    pendant::MemoAddStr(mDebug, ".");
  }
  return false;
}

int THandWheelDriver::DisConnect() {
  mFirmwareVersion.clear();
  mCompilationDate.clear();
  mTimer->SetEnabled(false);
  mIORS232Driver->Disconnect();
  ReleaseCursorKeys();
  return 0;
}

// Works in two passes. The first marks just the held axes as changed and released and raises one
// event with all four records; the second sets every record idle, whatever the handler did. No
// record counts as held while the handler runs, so a DisConnect from inside it raises no second
// event.
void THandWheelDriver::ReleaseCursorKeys() {
  if (std::ranges::any_of(mCursorKey, Holding)) {
    for (auto& key : mCursorKey) {
      key.Changed = Holding(key);
      if (key.Changed) {
        key.TriggerState = ctReleased;
        key.KeyMask = 0;
      }
    }
    if (mEvents.OnCursorKeyChanged) {
      mEvents.OnCursorKeyChanged(*this, mCursorKey);
    }
  }
  for (auto& key : mCursorKey) {
    key.TriggerState = ctIdle;
    key.KeyMask = 0;
    key.Changed = false;
  }
}

// Swaps the port underneath a running poll: the timer and the cursor keys are left alone and no
// handshake is made. If the reopen fails, a running poll meets the closed port at its next state
// read and disconnects then.
int THandWheelDriver::SetCom(const std::string& aComPort) {
  const bool wasOpen = Connected();
  if (wasOpen) {
    mIORS232Driver->Disconnect();
  }
  mIORS232Driver->SetComPort(aComPort);
  if (!wasOpen) {
    return 0;
  }
  const bool reopened = mIORS232Driver->Connect();
  RaiseRTS();
  return reopened ? 0 : 1;
}

void THandWheelDriver::SetRTS(bool Value) {
  const bool wasOpen = Connected();
  if (!wasOpen && !mIORS232Driver->Connect()) {
    AddDebugStr(platform::tr("no connection to NELVO Handwheel"));
    return;
  }
  mClock.Pass(50);
  // The comparison acts as an exclusive or: true with inversion on gives a low request, true with
  // inversion off a high one. RaiseRTS sets the same level as SetRTS(true).
  mIORS232Driver->ToggleRTS(Value != mInvertRTS);
  if (!wasOpen) {
    mIORS232Driver->Disconnect();
  }
}

int THandWheelDriver::SendCommand(uint8_t Cmd, std::span<const uint8_t> OutData,
                                  std::span<uint8_t> InData, int ExpectedLen, int& InDataLen) {
  return Exchange(Cmd, OutData, InData, ExpectedLen, InDataLen, mTimeouts.Send, mTimeouts.Receive,
                  false);
}

int THandWheelDriver::SendCommand(uint8_t Cmd, std::span<const uint8_t> OutData,
                                  std::span<uint8_t> InData, int ExpectedLen, int& InDataLen,
                                  int SendDelay, int ReceiveDelay) {
  return Exchange(Cmd, OutData, InData, ExpectedLen, InDataLen, SendDelay, ReceiveDelay, true);
}

int THandWheelDriver::Exchange(uint8_t Cmd, std::span<const uint8_t> OutData,
                               std::span<uint8_t> InData, int ExpectedLen, int& InDataLen,
                               int SendDelay, int ReceiveDelay, bool slow) {
  // Cleared before any check, so each failing path leaves a length of 0.
  InDataLen = 0;
  if (!Connected()) {
    return -1;
  }
  // InData needs two bytes beyond the data for the reply header: a command with no reply data
  // still needs room for 2. This check runs only on an open port; a closed one has already
  // returned -1.
  if (ExpectedLen < 0 || static_cast<size_t>(ExpectedLen) > MaxPendantRequestData ||
      InData.size() < static_cast<size_t>(ExpectedLen) + 2) {
    throw platform::ERangeError("No room for a pendant reply of " + std::to_string(ExpectedLen) +
                                " data bytes");
  }
  const std::vector<uint8_t> request = BuildPendantRequest(Cmd, OutData);
  std::array<uint8_t, protocol::kMaxFrameSize> reply{};
  const int expected = ExpectedLen + static_cast<int>(PendantFrameOverhead);
  int received = 0;
  const int result = mIORS232Driver->SendReceivePacket(request, reply, expected, received,
                                                       SendDelay, ReceiveDelay);
  if (result != comOK) {
    // Silence or a dead line loses the pendant; a reply cut short leaves
    // its bytes behind and fails only this command.
    uint8_t probe = 0;
    int one = 1;
    // A receive time-out alone does not prove silence. One byte read with no waiting shows that
    // the pendant sent something, so the connection is kept.
    const bool answered =
        result == comERR_RECEIVEDATA_TO && mIORS232Driver->ReceivePacket({&probe, 1}, one, 0) == 1;
    if (!slow && !answered) {
      // This raises the release event for held axes before the failed command returns to its
      // caller.
      DisConnect();
    }
    return 1;
  }
  const auto bytes = std::span<const uint8_t>(reply).first(static_cast<size_t>(received));
  const auto payload = ParsePendantReply(bytes, Cmd, ExpectedLen);
  if (!payload) {
    return 1;
  }
  // Handlers see the whole raw frame, and only after it has passed the checks. The bytes live in a
  // local buffer, so a handler must copy what it wants to keep.
  if (mEvents.OnDataReceive) {
    mEvents.OnDataReceive(*this, bytes);
  }
  std::ranges::copy(*payload, InData.begin());
  InDataLen = ExpectedLen;
  return 0;
}

// With the counter at 0, ticks 1 to 4 only step the cursor keys, tick 5 reads the state, and tick
// 10 reads the key events that state announced and starts over. The cursor keys are stepped on
// every successful tick, so their timing is finer than the reads.
void THandWheelDriver::onTimer() {
  ++mCurrentInfo;
  int result = 0;
  if (mCurrentInfo == 5) {
    result = GetState();
  }
  if (result == 0 && mCurrentInfo >= 10) {
    result = GetKeyBuf();
    if (result == 0) {
      mCurrentInfo = 0;
    }
  }
  // The poll is stricter than Exchange: a refused or short reply, which fails only the command
  // elsewhere, ends the connection here.
  if (result != 0) {
    DisConnect();
    AddDebugStr(platform::tr("no connection to NELVO Handwheel"));
    return;
  }
  // Each slot tests one bit of the decoded value, so a value of 4 means that only slot 2 is down.
  const uint16_t decoded = DecodeCursorKeys(mNHWParams.Keys);
  const bool event = StepCursorKeys(
      mCursorKey, mCursorKeys, [decoded](size_t slot) { return ((decoded >> slot) & 1u) != 0; },
      Now());
  if (event && mEvents.OnCursorKeyChanged) {
    mEvents.OnCursorKeyChanged(*this, mCursorKey);
  }
  mOldCursorKeys = decoded;
}

// Sets the keys idle without raising a release event. Mode picks a row and the column adds to LED
// 3: mode 1 has its true in column 2, so LED 5 lights and LEDs 3 and 4 go dark. Mode 3 darkens all
// three.
int THandWheelDriver::SetJogMode(uint8_t Mode) {
  for (auto& key : mCursorKey) {
    key.TriggerState = ctIdle;
  }
  // LEDs 3, 4 and 5 show the jog step.
  static constexpr std::array<std::array<bool, 3>, 4> Leds{{
      {true, false, false},
      {false, false, true},
      {false, true, false},
      {false, false, false},
  }};
  if (Mode < Leds.size()) {
    for (uint8_t led = 0; led < 3; ++led) {
      SetLed(static_cast<uint8_t>(3 + led), Leds[Mode][led]);
    }
  }
  return 0;
}

// Raises both overrides regardless of hysteresis, using the last values read. They also become the
// new baseline for GetState.
void THandWheelDriver::Pot12Changed() {
  mRaisedFeed = mNHWParams.Feed;
  mRaisedSpeed = mNHWParams.Speed;
  if (mEvents.OnPot1Changed) {
    mEvents.OnPot1Changed(*this, mNHWParams.Feed);
  }
  if (mEvents.OnPot2Changed) {
    mEvents.OnPot2Changed(*this, mNHWParams.Speed);
  }
}

void THandWheelDriver::InitKeys() {
  const int64_t now = Now();
  for (int key = MIN_KEY; key <= MAX_KEY; ++key) {
    THwdKeyEvent& k = mHwdKeys[static_cast<size_t>(key)];
    k.KeyDownTime = now;
    k.KeyState = 0;
    k.Changed = false;
    k.Intervall = mKeyIntervall;
  }
}

// Other event types and key codes that map to no key are dropped without a trace. A key-up only
// sets the changed flag; the key's record is written on key-down alone.
void THandWheelDriver::TakeKeyEvent(const TNHWKeyEvent& event) {
  if (event.EventType != evNHW_KEYUP && event.EventType != evNHW_KEYDOWN) {
    return;
  }
  int key = 0;
  if (KeyCodeToKey(event.Keys, key) < 0) {
    return;
  }
  if (event.EventType == evNHW_KEYDOWN) {
    THwdKeyEvent& k = mHwdKeys[static_cast<size_t>(key)];
    const int64_t now = Now();
    k.KeyDownTime = now;
    k.KeyState = evNHW_KEYDOWN;
    k.NextKeyEvent = now + k.Intervall;
    k.Changed = true;
    if (mEvents.OnKeyDown) {
      // The handler takes the number by reference, so it gets a copy and cannot alter the key used
      // here.
      uint16_t number = static_cast<uint16_t>(key);
      mEvents.OnKeyDown(*this, number);
    }
  }
  mKeyChanged = true;
}

}  // namespace nelvo::machine
