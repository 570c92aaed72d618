// The Vesko driver's construction, link and status poll.
#include "machine/vesko/VeskoController.h"

#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/StateBits.h"
#include "platform/ErrorReport.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

// Kept as long double so that the divisions by them in the status decoding do not truncate to
// whole numbers.
constexpr long double kScale = static_cast<long double>(TicksPerStep);
constexpr long double kClock = static_cast<long double>(fIntegrator);

// Board bits and the information bits they stand for.
struct TBitMap {
  uint32_t board;
  uint32_t info;
};
constexpr std::array<TBitMap, 4> kStateBits{{{sfRUN, protocol::mbCNC_RUN},
                                             {sfAUTO, protocol::mbCNC_AUTOMATIC},
                                             {sfM30, protocol::mbCNC_M30_Mask},
                                             {sfT0X_REACHED, protocol::mbCNC_T0X_REACHED_Mask}}};
constexpr std::array<TBitMap, 4> kOutputBits{{{ioM03, protocol::pfCNC_M03_MASK},
                                              {ioM08, protocol::pfCNC_M08_MASK},
                                              {ioM10, protocol::pfCNC_M10_MASK},
                                              {ioM68, protocol::pfCNC_M68_MASK}}};

// Sets or clears each mapped information bit after its board bit; the
// other bits of info stay.
uint32_t Remap(uint32_t info, uint32_t board, const std::array<TBitMap, 4>& map) {
  // A clear board bit actively clears its information bit, so a state the board has left does not
  // linger in the old value passed in.
  for (const TBitMap& entry : map) {
    info = (board & entry.board) != 0 ? info | entry.info : info & ~entry.info;
  }
  return info;
}

}  // namespace

VeskoController::VeskoController(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                                 platform::Clock& clock)
    : TNelvoController(scheduler),
      mClock(clock),
      mSTATimer(std::make_unique<platform::Timer>(scheduler, stVeskoControllerTimerInterval, false,
                                                  [this](platform::Timer&) { onStaTimer(); })),
      mIODriver(std::make_unique<TIOEp4MiniDriver>()),
      mTicksOld(clock.TickCount()),
      mPktBuffer(std::make_unique<TPktBuffer>()),
      mVeskoCursor(std::make_unique<TManualCursor>(scheduler, keys, clock)) {
  SetHardwareVersionStr("0.0");
  ControllerInfo().SetBufSize(FIFO_BUF_SIZE);
  SetControllerDriverVersion("1.0");
  mIODriver->SetProductName("NELVO Vesko V1.0");
  for (int axis = 0; axis < 4; ++axis) {
    // Starting values, 0.001 for the first axis and 0.005 for the others, which hold until
    // settings replace them.
    ControllerInfo().SetResolution(axis, cResolution[static_cast<size_t>(axis)]);
  }
  mVeskoCursor->SetOnCursorEvent(
      [this](TManualCursor& sender, const TAdpkt& pkt) { return CursorOutputEvent(sender, pkt); });
  SetCompilationDateTime("30th Of November 2018");
}

VeskoController::~VeskoController() {
  shutdown();
  // The timer is declared before the transport and the cursor, so by default it would be destroyed
  // after them, although its callback uses both. Resetting it here reverses that order.
  mSTATimer.reset();
  mVeskoCursor.reset();
}

int VeskoController::SetIODriver(std::unique_ptr<TIOEp4MiniDriver> AIODriver) {
  // Polling stops before the swap so that no status request reaches the new transport until
  // Connect has run on it. A null transport is accepted and counts as a closed link.
  mSTATimer->SetEnabled(false);
  SetConnected(false);
  mIODriver = std::move(AIODriver);
  if (mIODriver) {
    mIODriver->SetProductName("NELVO Vesko V1.0");
  }
  return 0;
}

void VeskoController::SetConfigurationDialog(std::unique_ptr<TVeskoConfigurationDialog> dialog) {
  mFrmConfiguration = std::move(dialog);
}

double VeskoController::Resolution(int axis) const {
  return ControllerInfo().Resolution().GetItem(axis);
}

// --- Link ---------------------------------------------------------------------

bool VeskoController::mGetConnected() const {
  // Connect sends its first requests while the base flag is still false, which is why the commands
  // here test LinkOpen instead of this stricter answer.
  return TNelvoController::mGetConnected() && LinkOpen();
}

// Shared by every way the link goes down. It raises no disconnect event and keeps the firmware
// text; Disconnect and LinkLost see to those themselves.
void VeskoController::CloseLink() {
  mSTATimer->SetEnabled(false);
  if (mIODriver) {
    mIODriver->Disconnect();
  }
  SetConnected(false);
}

int VeskoController::Connect() {
  SetHardwareVersionStr("?.?");
  mSTATimer->SetEnabled(false);
  mOldState.reset();
  mOldDigitalOut.reset();
  mFailedPolls = 0;
  mCurrentInfo = 0;
  try {
    if (!mIODriver || !mIODriver->Connect()) {
      RaiseError(99, platform::tr("No answer from USB device"));
      return -123;
    }
    // Bytes left over from an earlier exchange would otherwise be taken for the reply to the next
    // request.
    mIODriver->ClearInputBuffers();
    // The result is not looked at; the firmware request that follows decides whether the board
    // answers.
    SetSpeed(1, platform::roundEven(ControllerInfo().MaxSpeed()));
    std::string firmware;
    if (GetFirmwareVersion(firmware) != 0) {
      CloseLink();
      RaiseError(129, platform::tr("No Or wrong answer from NELVO controller"));
      return -123;
    }
    TVeskoControllerDataRec record;
    // Must follow GetFirmwareVersion, which sets the axis count from which ReadControllerInfo
    // computes its reply length.
    const int status = ReadControllerInfo(rCMD_READ_CONTROLLER_INFO, record);
    if (status < 0) {
      CloseLink();
      RaiseError(129, platform::tr("USB ready but error on data trasmission"));
      return status;
    }
    mControllerDataRec = record;
    mCurrentDigitalOut = record.DigitalOut;
    // The board's position anchors every later move.
    core::TCVector c0;
    for (int axis = 0; axis < 4; ++axis) {
      c0.SetItem(
          axis, static_cast<double>(sValueTos(
                    static_cast<long double>(record.Axis[static_cast<size_t>(axis)].Position), axis,
                    Resolution(axis))));
    }
    SetC0Last(c0);
    mCurrentSpeed = 0;
    // Set once the position is anchored and before the event, so that listeners of RaiseConnected
    // find a link they can already use.
    SetConnected(true);
    AddDebug("Establish connection to NELVO Controller");
    RaiseConnected();
    mVeskoCursor->Enable();
    mSTATimer->SetEnabled(true);
    SetManualMode();
    return 0;
  } catch (const std::exception& e) {
    CloseLink();
    RaiseError(129, e.what());
    return -123;
  }
}

int VeskoController::Disconnect() {
  // Read before CloseLink, which ends both conditions. A second Disconnect therefore raises no
  // further event.
  const bool wasUp = TNelvoController::mGetConnected() || LinkOpen();
  SetFirmwareVersion("");
  CloseLink();
  if (wasUp) {
    RaiseDisConnected();
  }
  return 0;
}

// A dead board would cost a time-out and two errors every 50 ms forever;
// after a few in a row the link counts as lost.
void VeskoController::LinkLost() {
  mVeskoCursor->Halt();
  SetFirmwareVersion("");
  // Closed before the queue is stopped, so that any command sent while stopping answers -1 at once
  // instead of waiting for another time-out.
  CloseLink();
  const std::string text = platform::tr("No answer on reading controller info");
  // The text goes one way or the other, so the operator gets a single report whether or not work
  // was pending.
  if (!ExecQueue().empty() || !mPktBuffer->Empty()) {
    stopQueue(-1, text);
  } else {
    platform::ReportError(text);
  }
  RaiseDisConnected();
  // The window learns of the lost link as of any transport failure.
  RaiseIoDriverError(text);
}

int VeskoController::GetFirmwareVersion(std::string& s) {
  if (!LinkOpen()) {
    return -1;
  }
  std::array<uint8_t, TVeskoDeviceContextInfo::kSize> reply{};
  // A reply counts when its first byte repeats the command code; otherwise s and the device
  // context stay as they were.
  if (mIODriver->SendRT_CmdSY_RD(rCMD_GET_DEVICE_INFO, 0, {}, static_cast<int>(reply.size()),
                                 reply) != 0 ||
      reply[0] != rCMD_GET_DEVICE_INFO) {
    return -1;
  }
  const auto info = TVeskoDeviceContextInfo::FromBytes(reply);
  TNelvoDeviceContext& adc = ADC();
  adc.DeviceID = std::string(info.ID.begin(), info.ID.end());
  adc.HardwareVersionStr = "V1.0";
  // Version bytes 1 and 4 after an ID of "AB" would give "AB 1.4".
  adc.FirmwareVersion =
      adc.DeviceID + " " + std::to_string(info.Version[0]) + "." + std::to_string(info.Version[1]);
  adc.AxisCount = info.AxesCount;
  adc.WidthAcceleration = info.WidthAcceleration;
  adc.WidthSpeed = info.WidthSpeed;
  adc.WidthPosition = info.WidthPosition;
  adc.MainClockRate = info.MainClockRate;
  adc.TicksPerStepNumerator = info.TicksPerStepNumerator;
  adc.SQFifoBufSize = info.SQFifoBufSize;
  adc.CompilationDateTime = "16.1.2019";
  adc.CPUName = "EP4CE";
  adc.FirmwareName = "NELVO CNC";
  // The status is always read for four axes, whatever the board says.
  adc.AxisCount = 4;
  s = adc.FirmwareVersion;
  return 0;
}

// --- Status -------------------------------------------------------------------

void VeskoController::onStaTimer() {
  try {
    // Cycles through 0 to 3, as 3 + 1 = 4 and 4 & 3 = 0. Connect resets it to 0, so the first poll
    // asks for 1.
    mCurrentInfo = static_cast<uint8_t>((mCurrentInfo + 1) & 3);
    TVeskoControllerDataRec record;
    const int result = ReadControllerInfo(mCurrentInfo, record);
    if (result >= 0) {
      mControllerDataRec = record;
      mFailedPolls = 0;
      return;
    }
    RaiseError(result, platform::tr("No answer on reading controller info"));
    // Failures must be consecutive: two failed polls, a good one and two more failed ones leave
    // the link up, because the good poll sets the count back to 0.
    if (++mFailedPolls >= kFailedPollsToDisconnect) {
      LinkLost();
    }
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

int VeskoController::ReadControllerInfo(uint16_t ID, TVeskoControllerDataRec& record) {
  if (!LinkOpen()) {
    return -1;
  }
  std::array<uint8_t, 2> data{};
  protocol::TByteWriter(data).Word(ID);
  std::array<uint8_t, TVeskoControllerDataRec::kSize> reply{};
  const int length = ADC().AxisCount * static_cast<int>(TVeskoControllerDataRec::kAxisRecordSize) +
                     static_cast<int>(TVeskoControllerDataRec::kHeaderSize);
  // The length is compared first, so nothing is sent unless the expected reply fills the fixed
  // buffer exactly.
  if (length != static_cast<int>(reply.size()) ||
      mIODriver->SendRT_CmdSY_RD(rCMD_READ_CONTROLLER_INFO, 2, data, length, reply) != 0 ||
      reply[0] != rCMD_READ_CONTROLLER_INFO) {
    RaiseError(-1, platform::tr("No answer on reading controller information"));
    return -1;
  }
  record = TVeskoControllerDataRec::FromBytes(reply);
  // Decoding comes before the event so that its listeners read the new status, not the one from
  // the previous poll.
  DecodeStatus(record);
  RaiseControllerInfo();
  return 0;
}

// Works on a copy of the status and hands it over in one updateStatus call, with fields naming the
// parts that were refreshed.
void VeskoController::DecodeStatus(const TVeskoControllerDataRec& rec) {
  TControllerInfo& info = ControllerInfo();
  TControllerStatus status = info.Status();
  TStatusFields fields = csDigitalIn0 | csProgramNo | csToolNo | csFeed | csVelocity | csM0 |
                         csFreeBuf | csSpindleSpeedFactor | csSpindleSpeedValue;
  // An empty optional differs from every value, so the first decode after a connect takes this
  // branch even for a state of 0. Later, an unchanged state leaves its field flag out.
  if (mOldState != rec.ProcessingState) {
    mOldState = rec.ProcessingState;
    status.ProcessingState = Remap(status.ProcessingState, rec.ProcessingState, kStateBits);
    fields |= csProcessingState;
  }
  if (mOldDigitalOut != rec.DigitalOut) {
    mOldDigitalOut = rec.DigitalOut;
    status.DigitalOut[0] = Remap(status.DigitalOut[0], rec.DigitalOut, kOutputBits);
    fields |= csDigitalOut0;
  }
  status.DigitalIn[0] = rec.DigitalIn;
  status.ProgramNo = rec.ProgramNo;
  status.ToolNo = rec.ToolNo;
  status.Feed = rec.Feed;
  for (int axis = 0; axis < 4; ++axis) {
    const TMotionInfoPkt& a = rec.Axis[static_cast<size_t>(axis)];
    // Dividing by kScale turns board counts into steps and r turns steps into mm: at 0.005
    // mm/step, a position of 1000 * TicksPerStep reads as 5 mm. The velocity is also multiplied by
    // the clock, from per tick to per second.
    const long double r = Resolution(axis);
    status.Velocity.SetItem(
        axis, static_cast<double>(r * VelTypeToVelocity(a.Velocity) * kClock / kScale));
    // The raw count is kept beside the mm value, free of the rounding the conversion brings.
    iC0[static_cast<size_t>(axis)] = a.Position;
    status.M0.SetItem(axis, static_cast<double>(a.Position * r / kScale));
  }
  // The subtraction is unsigned: a count one above FIFO_BUF_SIZE would wrap to 4294967295 free
  // bytes and make a full buffer look empty.
  status.FreeBuf = rec.BufCount > static_cast<uint32_t>(FIFO_BUF_SIZE)
                       ? 0
                       : static_cast<uint32_t>(FIFO_BUF_SIZE) - rec.BufCount;
  // The result is in tenths of a percent: 16384 gives 1000, which is 100 %, and 8192 gives 500.
  status.SpindleSpeedFactor = rec.SpindleSpeedFactor / 163.84 * 10;
  status.SpindleSpeedValue = rec.SpindleSpeedValue;
  info.updateStatus(status, fields);
}

}  // namespace nelvo::machine
