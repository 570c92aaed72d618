// The ARM7 driver's link: construction, transports, connecting and
// disconnecting, the board identity and the status reads.
#include "machine/arm7/LPCController.h"

#include <algorithm>

#include "machine/arm7/LPCTimerThread.h"
#include "machine/arm7/LpcWords.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/ReplySize.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/transport/IOLpcUsbDriver.h"
#include "machine/transport/IORS232Driver.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Thread.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

using platform::tr;
namespace wire = protocol;

constexpr const char* kDebugPrefix = "LPCDRV: ";
constexpr const char* kEstablishText = "Establish connection to NELVO Controller";
constexpr uint32_t kConnectPause = 50;  // ms

// Every serial driver of this class is built here, so the default port and those chosen later open
// with the same settings. The port itself is opened only in ConnectSteps.
std::unique_ptr<TIORS232Driver> SerialDriver(const std::string& ComPort,
                                             platform::TMemoSink* memo) {
  auto driver = std::make_unique<TIORS232Driver>(br115200, ComPort, memo);
  driver->SetmeDebug(memo);
  driver->CommPortDriver1().SetEnableDTROnOpen(false);
  return driver;
}

std::string VersionText(const std::array<uint16_t, 2>& version) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]);
}

// The identity record carries 16-bit version numbers, the device context keeps bytes. A value of
// 256 is held at 255; the cast alone would turn it into 0.
uint8_t VersionByte(uint16_t value) {
  return static_cast<uint8_t>(std::min<uint16_t>(value, 255));
}

}  // namespace

TLPCController::TLPCController(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                               platform::Clock& clock, bool keepAliveThread)
    : TNelvoController(scheduler),
      mStaTimer(std::make_unique<platform::Timer>(scheduler, kStatusTimerInterval, false,
                                                  [this](platform::Timer&) { onStaTimer(); })),
      mCmdGen(wire::CNC_SEQ),
      mClock(clock) {
  SetHardwareVersionStr("0.0");
  SetControllerDriverVersion("1.0");
  mIODriver = SerialDriver(kDefaultComPort, nullptr);
  mTT = std::make_unique<TLPCTimerThread>(*this, clock);
  // Disconnect switches off mStaTimer and mTT and sends through mIODriver, so all three must exist
  // before this call.
  Disconnect();
  SetupParams();
  mLpcCursor = std::make_unique<TLpcCursor>(scheduler, keys, clock);
  mLpcCursor->SetOnCursorChanged([this](TLpcCursor& sender, const TCursorKeys& cursorKeys) {
    CursorEvent(&sender, cursorKeys);
  });
  // Enabled, it still reads nothing until the link is up.
  mTT->mSetEnabled(true);
  // Without the flag the thread object still exists, so the other methods can call mSetEnabled on
  // it without testing for null.
  if (keepAliveThread) {
    mTT->Start();
  }
}

// The queue goes first, while this driver's ResetExecBuf can still run; the
// keep-alive ends before the transport it reads goes.
TLPCController::~TLPCController() {
  shutdown();
  mFrmConfiguration.reset();
  mTT.reset();
  mStaTimer.reset();
  mIODriver.reset();
  mLpcCursor.reset();
}

void TLPCController::SetupParams() {
  // A resolution must stand from the start, because TakeStatus multiplies each raw axis position
  // by it.
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    ControllerInfo().SetResolution(axis, 0.001);
  }
  mCursorTimeOut = 300;
}

// --- Transport ---------------------------------------------------------------

int TLPCController::ReplaceDriver(std::unique_ptr<TIODriverBase> driver) {
  // A connected link keeps its transport: the driver passed in is then destroyed and the current
  // one stays in place.
  if (Connected()) {
    return kLinkDown;
  }
  // Declared before the hold so that it outlives it: locals go in reverse order, so the old driver
  // is destroyed only after the hold on the link has ended.
  std::unique_ptr<TIODriverBase> old;
  AcquireLink();
  const TLinkHold hold(Locked());
  old = std::exchange(mIODriver, std::move(driver));
  return 0;
}

int TLPCController::SetComParams(const std::string& ComPort, platform::TMemoSink* mDebug) {
  return ReplaceDriver(SerialDriver(ComPort, mDebug));
}

int TLPCController::SetIODriverRS232(const std::string& ComPort) {
  auto driver = SerialDriver(ComPort, Debug());
  driver->CommPortDriver1().ToggleRTS(true);
  return ReplaceDriver(std::move(driver));
}

int TLPCController::SetIODriverUSB() {
  return ReplaceDriver(std::make_unique<TIOLpcUsbDriver>(Debug()));
}

int TLPCController::SetIODriverUSB(std::unique_ptr<TUsbLibrary> library) {
  return ReplaceDriver(std::make_unique<TIOLpcUsbDriver>(Debug(), std::move(library)));
}

int TLPCController::SetIODriver(std::unique_ptr<TIODriverBase> driver) {
  return ReplaceDriver(std::move(driver));
}

void TLPCController::mSetComPort(const std::string& Value) {
  // With a transport that is not serial, or with none, the call has no effect.
  if (auto* serial = dynamic_cast<TIORS232Driver*>(mIODriver.get())) {
    serial->CommPortDriver1().SetComPort(Value);
  }
}

// --- Link lock and transactions ----------------------------------------------

// The keep-alive holds the lock for one status read at most.
void TLPCController::AcquireLink() {
  // Returns with the lock taken. The callers here put a TLinkHold on it in the next statement, so
  // that it is given back on every way out.
  while (!Locked().tryAcquire()) {
    platform::Sleep(1);
  }
}

// Raised here, with the lock free, on the thread of the caller: the
// user-interface thread, since the keep-alive never calls it.
void TLPCController::RaiseTransportErrors() {
  if (mIODriver) {
    mIODriver->RaiseHeldErrors();
  }
}

bool TLPCController::LinkUp() const {
  return mIODriver && mIODriver->connected();
}

int TLPCController::Request(const wire::TPayload& payload, std::span<uint8_t> reply) {
  // payload[0] is the command and the data starts at index 2, so a payload needs at least two
  // bytes. {CNC_MANR, 1, 0} goes out as the command CNC_MANR with the single data byte 0.
  const auto data = std::span(payload).subspan(2);
  if (reply.empty()) {
    return Transact([&](TIODriverBase& io) { return io.SendRT_Cmd_Buf(payload[0], data); });
  }
  const auto expected = static_cast<int>(wire::ReplyPayloadSize(payload));
  // Tested before anything is sent, so the board never acts on a command whose answer would not
  // fit the caller's buffer.
  if (reply.size() < static_cast<size_t>(expected)) {
    throw platform::ERangeError("The reply buffer cannot hold " + std::to_string(expected) +
                                " bytes");
  }
  return Transact([&](TIODriverBase& io) {
    int received = 0;
    return io.SendRT_Cmd_Buf_RD(payload[0], data, expected, reply, received);
  });
}

// Adds to Request the tests for a present and open transport. LinkUp asks the transport itself,
// not the Connected() flag, which is set only partway through ConnectSteps.
int TLPCController::Command(const wire::TPayload& payload, std::span<uint8_t> reply) {
  if (!mIODriver) {
    return kNoTransport;
  }
  if (!LinkUp()) {
    return kLinkDown;
  }
  return Request(payload, reply);
}

void TLPCController::LinkLost() {
  // Makes the loss count once: the first call clears the flag below, so a second one, even from
  // within the disconnect event, returns here. Nothing is sent to the board and the transport is
  // not closed, unlike in Disconnect.
  if (!Connected()) {
    return;
  }
  mStaTimer->SetEnabled(false);
  mTT->mSetEnabled(false);
  SetQueueTimerEnabled(false);
  SetConnected(false);
  RaiseDisConnected();
}

void TLPCController::AddDebug(const std::string& aValue) {
  TNelvoController::AddDebug(kDebugPrefix + aValue);
}

// --- Connect and disconnect --------------------------------------------------

int TLPCController::Connect() {
  SetHardwareVersionStr("?.?");
  MemoAddStr(Debug(), tr(kEstablishText));
  // No periodic read may fall between the steps of the handshake. ConnectSteps enables both again
  // at its end; after a failure they stay off.
  mStaTimer->SetEnabled(false);
  mTT->mSetEnabled(false);
  if (!mIODriver) {
    return kNoTransport;
  }
  int result = 0;
  try {
    result = ConnectSteps();
  } catch (...) {
    // An exception must close the transport just as an error code does, or the port would stay
    // open with no connection using it.
    CloseAfterFailedConnect();
    throw;
  }
  if (result != 0) {
    CloseAfterFailedConnect();
  }
  return result;
}

int TLPCController::ConnectSteps() {
  if (!mIODriver->Connect()) {
    RaiseError(kErrorNotOpened, tr(kEstablishText));
    return kNotOpened;
  }
  if (mIODriver->DriverName() == "RS232") {
    if (auto* serial = dynamic_cast<TIORS232Driver*>(mIODriver.get())) {
      serial->CommPortDriver1().ToggleRTS(true);
    }
  }
  uint16_t bufSpace = 0;
  const int identity = GetDeviceInfo(bufSpace);
  if (identity != 0) {
    RaiseError(kErrorNoIdentity, tr(kEstablishText));
    return identity;
  }
  // The masks and the limits of the status check depend on the identity just read, and the first
  // status read below needs both: ReadStatus tests the reply with mStatusCheck, TakeStatus picks
  // the switch bits with mSwitchMasks.
  mSwitchMasks = LimitSwitchMasksFor(ADC().HardwareVersion[0]);
  mStatusCheck.SetMachineSpace(MachineInfo().MachineMax(), ControllerInfo().Resolution());
  mStatusCheck.SetBufferSize(ADC().SQFifoBufSize);
  SetLimitSwitchConfig();
  ControllerInfo().SetBufSize(ADC().SQFifoBufSize);
  Delay(kConnectPause);
  // Starts the time allowed without a usable status. A tick left from an earlier connection could
  // make CheckUsableStatus report a timeout at once.
  mLastUsableStatus = mClock.TickCount();
  // Set before the remaining steps because LinkLost ignores a link that is not connected. A loss
  // during them clears the flag again, which the test further down relies on.
  SetConnected(true);
  wire::TControllerDataRec status;
  ReadControllerInfo(status);
  SetupController();
  DetectHardware();
  Delay(kConnectPause);
  GetLimitSwitchState();
  Delay(kConnectPause);
  SetG92Ofs(ControllerInfo().ActG92Ofs());
  GetW0Info();
  if (!Connected()) {
    return kLinkDown;  // lost on the way; the owner has been told
  }
  // The first timed read is due one kStatusPeriod from here, and the time spent connecting does
  // not enter the longest cycle time.
  mTD.LastTrigger = static_cast<double>(mClock.TickCount());
  mStaTimer->SetEnabled(true);
  RaiseConnected();
  mTT->mSetEnabled(true);
  return 0;
}

// Sends the board nothing and raises no disconnected event: the caller of Connect learns of the
// failure from the result or the exception. CloseTransport uses mIODriver untested, so a transport
// must be present.
void TLPCController::CloseAfterFailedConnect() {
  mStaTimer->SetEnabled(false);
  mTT->mSetEnabled(false);
  SetConnected(false);
  CloseTransport();
}

void TLPCController::CloseTransport() {
  {
    // The inner block ends the hold before RaiseTransportErrors runs, since the error events must
    // be raised with the lock free.
    AcquireLink();
    const TLinkHold hold(Locked(), mIODriver.get());
    mIODriver->Disconnect();
  }
  RaiseTransportErrors();
}

// Nothing here may count as a lost link: the link goes down on purpose.
int TLPCController::Disconnect() {
  ADC().FirmwareVersion.clear();
  ADC().CompilationDateTime.clear();
  mStaTimer->SetEnabled(false);
  mTT->mSetEnabled(false);
  // Cleared before the requests below, so that LinkLost returns at once if one of them fails and
  // the disconnected event comes only from the end of this method.
  SetConnected(false);
  if (mIODriver) {
    // The results of these four requests are dropped on purpose: a board that no longer answers
    // must not keep the transport from being closed.
    Request(wire::TPayload{wire::CNC_M05R, 0});
    Request(wire::TPayload{wire::CNC_DISCONNECT, 0});
    Request(wire::TPayload{wire::CNC_MANR, 1, 0});
    Request(wire::TPayload{wire::CNC_RUNR, 0});
    CloseTransport();
  }
  RaiseDisConnected();
  return 0;
}

// --- Identity -----------------------------------------------------------------

int TLPCController::GetDeviceInfo(uint16_t& BufSpace) {
  // Two bytes precede the record in the reply, hence the larger buffer and the subspan(2) before
  // unpacking. The device context is changed only after the whole request has succeeded.
  std::array<uint8_t, 2 + wire::TDeviceContextInfo::kSize> reply{};
  const int result = Request(wire::DeviceInfoRequest(), reply);
  if (result != 0) {
    RaiseError(result, tr("IO Error"));
    return result;
  }
  const auto info = wire::TDeviceContextInfo::unpack(std::span(reply).subspan(2));
  TNelvoDeviceContext& adc = ADC();
  adc.HardwareVersion = {VersionByte(info.HardwareVersion[0]), VersionByte(info.HardwareVersion[1]),
                         0, 0};
  adc.HardwareVersionStr = VersionText(info.HardwareVersion);
  adc.FirmwareVersion = VersionText(info.FirmwareVersion);
  // A board that reports more axes than this driver handles is held to MaxAxes().
  adc.AxisCount = std::min<uint8_t>(info.AxesCount, MaxAxes());
  adc.MainClockRate = info.CpuClockRate;
  adc.SQFifoBufSize = info.SQFifoBufSize;
  // Capped, not cut: a buffer of 70000 bytes gives 65535, where a plain cast would give 4464. The
  // device context keeps the full size.
  BufSpace = static_cast<uint16_t>(std::min<uint32_t>(info.SQFifoBufSize, 0xFFFF));
  const auto text = [](const std::string& field, size_t width) {
    return ByteArrayToStr(std::span(reinterpret_cast<const uint8_t*>(field.data()), field.size()),
                          width);
  };
  adc.CPUName = text(info.CPUName, wire::TDeviceContextInfo::kCpuNameWidth);
  adc.CompilationDateTime =
      text(info.CompilationDateTime, wire::TDeviceContextInfo::kCompilationDateTimeWidth);
  adc.FirmwareName = text(info.FirmwareName, wire::TDeviceContextInfo::kFirmwareNameWidth);
  return 0;
}

// Asks the board nothing: it reports what the last GetDeviceInfo stored, so the identity must have
// been read before. The returned text joins the firmware name and the hardware version.
std::string TLPCController::DetectHardware() {
  const TNelvoDeviceContext& adc = ADC();
  AddDebug(tr("Controller ") + adc.FirmwareName + tr(" detected"));
  AddDebug(tr("Firmware build: ") + adc.CompilationDateTime);
  AddDebug(tr("Hardware version NCB V") + adc.HardwareVersionStr);
  AddDebug(tr("CPU-type ") + adc.CPUName);
  return adc.FirmwareName + " " + adc.HardwareVersionStr;
}

int TLPCController::GetFirmwareVersion(std::string& s) {
  s = DetectHardware();
  return 0;
}

int TLPCController::GetFirmwareInfo(TFirmwareInfo& info) {
  if (!LinkUp()) {
    return -2;
  }
  Transact([&](TIODriverBase& io) { return io.SendDebug(wire::CNC_GETVER, info.Data); });
  return Transact(
      [&](TIODriverBase& io) { return io.SendDebug(wire::CNC_COMPILATION, info.CompilationDate); });
}

// --- Status --------------------------------------------------------------------

int TLPCController::ReadStatus(TIODriverBase& io, wire::TControllerDataRec& rec,
                               std::string& dropped) {
  // Takes no lock itself, because it serves two callers: ReadControllerInfo runs it inside
  // Transact, the keep-alive's TestRCI calls it directly.
  const wire::TPayload request = wire::StatusRequest();
  std::array<uint8_t, 2 + wire::TControllerDataRec::kSize> reply{};
  // Bytes left over from an earlier reply would otherwise be taken for the start of this one.
  io.ClearInputBuf();
  int received = 0;
  const int result = io.SendRT_Cmd_Buf_RD(request[0], std::span(request).subspan(2),
                                          static_cast<int>(reply.size()), reply, received);
  if (result != 0) {
    return result;
  }
  // A reply can arrive whole and still be refused. The reason then goes into dropped and rec keeps
  // its old content, so no caller works with implausible values.
  dropped = mStatusCheck.Fault(reply);
  if (!dropped.empty()) {
    return kUnusableStatus;
  }
  rec = wire::TControllerDataRec::unpack(std::span(reply).subspan(2));
  return 0;
}

TControllerStatus TLPCController::DecodeStatus(const wire::TControllerDataRec& rec) {
  // The axis positions are not filled in here. TakeStatus adds them before its update; TestRCI
  // passes the status on without them, marked csKeepAliveQuery.
  TControllerStatus status;
  status.SpindleSpeedValue = rec.SpindleSpeed;
  status.SpindleSpeedFactor = rec.SpeedFactor;
  status.FeedFactor = rec.FeedFactor;
  status.ProgramNo = rec.CurrentProgramNo;
  status.CurrentTool = rec.CurrentTool;
  status.FreeBuf = rec.BufCount;
  status.DigitalOut[0] = rec.DOutPort;
  status.DigitalIn[0] = rec.DigitalInputs();
  status.Feed = rec.Feed;
  status.ProcessingState = rec.JoinedState();
  return status;
}

// A switch reads active when its input differs from its invert flag.
void TLPCController::TakeStatus(const wire::TControllerDataRec& rec) {
  TControllerInfo& info = ControllerInfo();
  TControllerStatus status = DecodeStatus(rec);
  // Starts from the known positions, so that an axis outside the loop keeps its value instead of
  // being reset.
  status.M0 = info.M0();
  for (int axis = 0; axis < MaxAxes(); ++axis) {
    // The board reports counts: 12500 at a resolution of 0.001 becomes 12.5.
    status.M0.SetItem(axis, info.Resolution().GetItem(axis) * rec.M0[static_cast<size_t>(axis)]);
  }
  info.updateStatus(status, csStatusRead);
  const uint32_t inputs = status.DigitalIn[0];
  for (int axis = 0; axis < MaxAxes(); ++axis) {
    TAxisIO& io = info.AxisIOGroup().GetAxis(axis);
    const auto i = static_cast<size_t>(axis);
    // With Invert off, a set input bit reads active; with Invert on, the same bit reads inactive
    // and a cleared one active.
    io.LimitMin().SetState(((inputs & mSwitchMasks.Min[i]) != 0) != io.LimitMin().Invert());
    io.LimitMax().SetState(((inputs & mSwitchMasks.Max[i]) != 0) != io.LimitMax().Invert());
  }
}

int TLPCController::ReadControllerInfo(wire::TControllerDataRec& ControllerDataRec) {
  if (!mIODriver) {
    return 0;
  }
  std::string dropped;
  const int result =
      Transact([&](TIODriverBase& io) { return ReadStatus(io, ControllerDataRec, dropped); });
  if (!dropped.empty()) {
    // Written here and not in ReadStatus, which the keep-alive shares.
    AddDebug(dropped);
  }
  if (result == 0) {
    // Only a status that passed the check renews the tick. Failed and refused reads let it age
    // until CheckUsableStatus acts.
    mLastUsableStatus = mClock.TickCount();
    TakeStatus(ControllerDataRec);
  }
  // Raised after a failed read too, in which case the listeners find the values of the last usable
  // status.
  if (Connected()) {
    RaiseControllerInfo();
  }
  // A result of 3 is passed on as 0, although no status was taken from that read.
  return result == 3 ? 0 : result;
}

int TLPCController::UpdateControllerInfo() {
  wire::TControllerDataRec scratch;
  return ReadControllerInfo(scratch);
}

int TLPCController::TestRCI() {
  TIODriverBase* io = mIODriver.get();
  if (io == nullptr) {
    return 0;
  }
  wire::TControllerDataRec rec;
  std::string dropped;  // the keep-alive writes no diagnostics
  if (ReadStatus(*io, rec, dropped) == 0) {
    mLastUsableStatus = mClock.TickCount();
    ControllerInfo().updateStatus(DecodeStatus(rec), csKeepAliveQuery);
  } else if (!io->connected()) {
    // Only noted, because LinkLost stops timers and raises events, which is left to the next tick
    // of onStaTimer.
    mLinkLostNoted = true;
  }
  return 0;
}

// The tick raises what the keep-alive's reads have left: their link-error
// events, then the loss of the link.
void TLPCController::onStaTimer() {
  RaiseTransportErrors();
  // Reads and clears the note in one step, so a loss is handled once and one noted by the other
  // thread at this moment is not wiped out unseen.
  if (mLinkLostNoted.exchange(false)) {
    LinkLost();
    return;
  }
  const auto now = static_cast<double>(mClock.TickCount());
  mTD.CurrentCycleTime = static_cast<int64_t>(now - mTD.LastTrigger);
  // While the keep-alive reads, the next tick reads instead of waiting.
  if (mTD.CurrentCycleTime < kStatusPeriod || Locked().isSet()) {
    return;
  }
  // Moved only when a read is really made, so ticks that were skipped count towards the next
  // measured cycle.
  mTD.LastTrigger = now;
  // The debug line shows the longest cycle so far, not the latest: cycles of 400, 900 and 500
  // print 400, 900 and 900.
  mTD.MaxCycleTime = std::max(mTD.MaxCycleTime, mTD.CurrentCycleTime);
  AddDebug(tr("Controller update time ") +
           platform::FormatFloat("#.0", static_cast<double>(mTD.MaxCycleTime)));
  if (LinkUp()) {
    TimingDebug() = mIODriver->TimingDebug();
  }
  wire::TControllerDataRec status;
  const int result = ReadControllerInfo(status);
  // Only negative results are raised as errors. After any other failure it is left to
  // CheckUsableStatus to notice that usable replies have stopped.
  if (result < 0) {
    RaiseError(result, tr("Fehler bei Datenübertragung"));
  }
  CheckUsableStatus();
}

void TLPCController::CheckUsableStatus() {
  if (!Connected() || !LinkUp()) {
    return;
  }
  // The keep-alive may store a newer tick at any moment: the stored tick is
  // read before the clock, and one at or past the clock is fresh (unsigned,
  // the difference would wrap).
  const uint64_t lastUsable = mLastUsableStatus.load();
  const uint64_t now = mClock.TickCount();
  // If the stored tick is 1005 and the clock was read as 1000, the unsigned difference would be
  // close to 2^64 and pass for a timeout; the first test catches that.
  if (now <= lastUsable || now - lastUsable < kUsableStatusTimeout) {
    return;
  }
  // Stopped before the error is raised, so that no further tick reports the same silence again.
  // This method neither closes the transport nor calls LinkLost.
  mStaTimer->SetEnabled(false);
  mTT->mSetEnabled(false);
  RaiseIoDriverError(tr(kNoUsableReplyText));
}

}  // namespace nelvo::machine
