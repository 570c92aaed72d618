// The Vesko driver's motion and sequence processing: execution records into
// packets of the board's integrator, packets into blocks for its FIFO.
#include <optional>

#include "interpreter/MotionCalc.h"
#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/vesko/VeskoController.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

// Integrator ticks per second, used to turn a segment's seconds into ticks. At this rate the
// 2,400,000 ticks of kStepTicks last 48 ms, which makes 50 million ticks per second.
constexpr long double kClock = static_cast<long double>(fIntegrator);
constexpr uint32_t kStepTicks = 2'400'000;  // 48 ms
// Longer than the 48 ms a step packet lasts, so repeated calls of Step cannot queue packets faster
// than the board works them off.
constexpr uint64_t kStepSpacingMs = 99;
// Ten times kStepTicks, so 480 ms.
constexpr uint32_t kTestTicks = 24'000'000;
// With the 200 ms pause in WaitUntilFifoReady this limits the wait to about 10 s, plus the time of
// the status reads.
constexpr int kFifoPolls = 50;

// A record's value when it is not negative; the records publish no other.
std::optional<uint32_t> NonNegative(const TExecN& record) {
  try {
    return record.Value();
  } catch (const platform::ERangeError&) {
    // The callers then queue nothing and return 0, so process() drops the record and goes on
    // instead of stopping the queue.
    return std::nullopt;
  }
}

std::string FaultText(const std::exception& e) {
  return platform::tr("Fehler ") + e.what();
}

// Clears a flag however the scope ends.
class TReentryGuard {
public:
  // The flag must be false on entry. The destructor clears it rather than restoring it, so a
  // nested guard would release the outer one too early; process() therefore tests the flag first.
  explicit TReentryGuard(bool& flag) : mFlag(flag) { mFlag = true; }
  ~TReentryGuard() { mFlag = false; }
  TReentryGuard(const TReentryGuard&) = delete;
  TReentryGuard& operator=(const TReentryGuard&) = delete;

private:
  bool& mFlag;
};

}  // namespace

// --- Packets ---------------------------------------------------------------------

void VeskoController::QueuePacket(uint8_t type, std::span<const uint8_t> data) {
  // The length travels in one byte, so a payload may have at most 255 bytes.
  mPktBuffer->Add(type, static_cast<uint8_t>(data.size()), data);
}

template <typename... Values>
void VeskoController::QueueValues(uint8_t type, Values... values) {
  // The argument types fix the layout on the wire: a uint16_t takes two bytes, an int32_t four.
  // Callers therefore cast or narrow to the exact type the command expects, and a changed type
  // changes the packet.
  std::array<uint8_t, (sizeof(Values) + ... + 0)> data{};
  protocol::TByteWriter w(data);
  (w.Value(values), ...);
  QueuePacket(type, data);
}

int VeskoController::SendMotionCommand(const TAdpkt& Package) {
  // In simulation the packet is dropped but 0 is still returned, so callers carry on and book
  // positions as if it had been queued.
  if (!Simulation()) {
    QueuePacket(sCMD_SEQ_MOTION, Package.Bytes());
  }
  return 0;
}

int VeskoController::MovePkt(const TAdpkt& Pkt) {
  // Sends at once through the link, past mPktBuffer, so the packet can overtake moves still
  // waiting there. The travel is not booked in iC0Last.
  if (!LinkOpen()) {
    return -1;
  }
  const auto bytes = Pkt.Bytes();
  return mIODriver->SendSQ_Cmd(sCMD_SEQ_MOTION, static_cast<int>(bytes.size()), bytes);
}

bool VeskoController::CursorOutputEvent(TManualCursor&, const TAdpkt& MotionPackage) {
  return MovePkt(MotionPackage) == 0;
}

int VeskoController::ProcessDOut(uint8_t, uint32_t Value, uint32_t Mask) {
  // Mask names the bits concerned and Value their new state: M03 passes ioM03 for both, M05 passes
  // 0 with the same mask.
  QueueValues(sCMD_SET_DIGITAL_OUT, Value, Mask);
  return 0;
}

int VeskoController::sSetProcessingState(uint32_t Value, uint32_t EnableFlag) {
  QueueValues(sCMD_SET_PROCESSING_STATE, Narrow<uint16_t>(Value), Narrow<uint16_t>(EnableFlag));
  return 0;
}

// --- Queue -------------------------------------------------------------------------

int VeskoController::AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd) {
  // Null is refused here because process() dereferences the front record without a test.
  if (!aExecCmd) {
    return -1;
  }
  ExecQueue().push_back(std::move(aExecCmd));
  return 0;
}

// One step: up to 101 records become packets while the board reported more
// than 200 free bytes, then blocks go out. A record that cannot be
// converted stops the queue and stays at its front. Nothing happens while
// the link is down, nor in a step entered from within another.
int VeskoController::process() {
  if (mInProcess || !mGetConnected()) {
    return 0;
  }
  TReentryGuard guard(mInProcess);
  TExecQueue& queue = ExecQueue();
  // Converting only fills mPktBuffer and leaves FreeBuf as it was, so the free space alone would
  // not stop the loop. The round limit and the size of the packet queue are the other two brakes.
  for (int round = 0; round < kProcessRounds && !queue.empty(); ++round) {
    // The packet queue holding a FIFO's worth already is enough to wait on.
    if (ControllerInfo().FreeBuf() <= kConvertThreshold ||
        mPktBuffer->Size() >= static_cast<size_t>(FIFO_BUF_SIZE)) {
      break;
    }
    // The record stays owned by the queue during the conversion and is popped only after success.
    // On failure the step ends here, before any block is sent.
    const int result = ConvertOrStop(*queue.front(), false);
    if (result < 0) {
      return result;
    }
    queue.pop_front();
  }
  // Runs with an empty record queue too, so packets left from earlier steps still go out. Its
  // result can be dropped because a failed block has already stopped the queue inside.
  ProcessPackets();
  return 0;
}

int VeskoController::ConvertOrStop(const TExecCmdBase& record, bool rebuild) {
  int result = 0;
  try {
    // An exception and a negative result both end in stopQueue. An exception becomes -1 with its
    // own text, while a negative result keeps its code for the caller.
    result = Convert(record, rebuild);
  } catch (const std::exception& e) {
    stopQueue(-1, FaultText(e));
    return -1;
  }
  if (result < 0) {
    stopQueue(result, platform::tr("No answer on processing output"));
  }
  return result;
}

int VeskoController::Convert(const TExecCmdBase& record, bool rebuild) {
  // With rebuild set, as CalcPktBuf does, a pause queues nothing and a Dout record queues its
  // output value; in normal processing it is the other way round. Kinds without a case return 0,
  // so process() pops them without effect.
  switch (record.kind()) {
    case TExecKind::G00:
    case TExecKind::G01:
      return ProcessG00G01(static_cast<const TExecG00&>(record));
    case TExecKind::N:
      if (const auto value = NonNegative(static_cast<const TExecN&>(record))) {
        QueueValues(sCMD_SET_PROGAM_NO, static_cast<int32_t>(*value));
      }
      return 0;
    case TExecKind::Paus:
      return rebuild ? 0 : sSetProcessingState(sfRUN, 0);
    case TExecKind::T:
      return ProcessTool(static_cast<const TExecT&>(record));
    case TExecKind::F:
      return ProcessFeed(static_cast<const TExecF&>(record));
    case TExecKind::S:
      return ProcessSpeed(static_cast<const TExecS&>(record));
    case TExecKind::Dout:
      if (rebuild) {
        QueueValues(sCMD_SET_DIGITAL_OUT_VALUE, static_cast<const TExecDout&>(record).Value());
      }
      return 0;
    case TExecKind::M:
      break;
    default:
      return 0;
  }
  // Only M records get here. Each on/off pair shares one output bit, and a code without a case
  // counts as done.
  switch (record.Code()) {
    case 3:
      return ProcessDOut(0, ioM03, ioM03);
    case 5:
      return ProcessDOut(0, 0, ioM03);
    case 8:
      return ProcessDOut(0, ioM08, ioM08);
    case 9:
      return ProcessDOut(0, 0, ioM08);
    case 10:
      return ProcessDOut(0, ioM10, ioM10);
    case 11:
      return ProcessDOut(0, 0, ioM10);
    case 30:
      return sSetProcessingState(sfM30, 1);
    case 68:
      return ProcessDOut(0, ioM68, ioM68);
    case 69:
      return ProcessDOut(0, 0, ioM68);
    default:
      return 0;
  }
}

int VeskoController::ProcessG00G01(const TExecG00& Cmd) {
  // Written as a negated comparison so that NaN is refused as well. The exception reaches
  // ConvertOrStop, which stops the queue with this text.
  if (!(Cmd.vII() > 0.001)) {
    throw platform::Exception("vMax = 0");
  }
  // The record's speeds are per minute and QueueMove wants them per second: 600 becomes 10.
  return QueueMove(Cmd.P2(), ControllerInfo().aI(), ControllerInfo().aII(), Cmd.vI() / 60.0L,
                   Cmd.vII() / 60.0L, Cmd.vIII() / 60.0L);
}

int VeskoController::ProcessTool(const TExecT& Cmd) {
  if (const auto value = NonNegative(Cmd)) {
    QueueValues(sCMD_SET_TOOL_NO, Narrow<uint16_t>(*value));
    sSetProcessingState(sfT0X_REACHED, 1);
  }
  return 0;
}

int VeskoController::ProcessFeed(const TExecF& Cmd) {
  if (const auto value = NonNegative(Cmd)) {
    QueueValues(sCMD_SET_FEED, Narrow<uint16_t>(*value));
  }
  return 0;
}

int VeskoController::ProcessSpeed(const TExecS& Cmd) {
  if (const auto value = NonNegative(Cmd)) {
    QueueValues(sCMD_SETSPINDLE_SPEED, Narrow<uint16_t>(*value));
  }
  return 0;
}

// The 1024-byte reserve and the 200-byte threshold keep the host from
// overrunning the FIFO between status polls; each block reply tells the free
// space at once, so blocks may follow each other within one step.
int VeskoController::ProcessPackets() {
  uint32_t free = ControllerInfo().FreeBuf();
  // Comparing with the reserve first also keeps the unsigned subtraction below from wrapping
  // around.
  if (mPktBuffer->Empty() || free <= kFifoReserve || !LinkOpen()) {
    return 0;
  }
  const uint32_t blockSize = static_cast<uint32_t>(mIODriver->MaxSQBlockSize());
  // Only whole blocks above the reserve count. With 4096 bytes free and blocks of 512, (4096 -
  // 1024) / 512 allows 6; with 1500 free the remaining 476 allow none. The number is fixed before
  // the loop and not raised when replies report more space.
  const uint32_t blocks = (free - kFifoReserve) / blockSize;
  int result = 0;
  std::vector<uint8_t> block(blockSize);
  for (uint32_t n = 0; n < blocks; ++n) {
    int length = 0;
    mPktBuffer->GetBlock(static_cast<int>(blockSize), length, block);
    // The block count is only an upper limit; an empty block ends the loop before anything is
    // sent.
    if (length == 0) {
      break;
    }
    std::array<uint8_t, kBlockReplyLength> reply{};
    result = mIODriver->SendSQBuf_RD(length, block, kBlockReplyLength, reply);
    // The reply must begin with sCMD_SEQ_MOTION whatever packets the block held; another first
    // byte counts as a failure even if the transfer itself returned 0.
    if (result != 0 || reply[0] != sCMD_SEQ_MOTION) {
      // The block's packets are gone and the board may have run part of
      // them: resending could move twice, going on would move from the wrong
      // place.
      result = result != 0 ? result : -1;
      AddDebug(platform::tr("USB communication error"));
      stopQueue(result, platform::tr("No answer on sending motion command r"));
      return result;
    }
    protocol::TByteReader r(reply);
    r.Skip(2);
    const uint32_t count = r.DWord();
    // The board reports occupied bytes. A count above the FIFO size is taken as no space, since
    // the unsigned difference would otherwise wrap to a huge free size.
    free = count > static_cast<uint32_t>(FIFO_BUF_SIZE) ? 0 : FIFO_BUF_SIZE - count;
    ControllerInfo().SetFreeBuf(free);
    Sleep(kBlockPauseMs);
  }
  return result;
}

int VeskoController::WaitUntilFifoReady(int FreeBuf) {
  // A negative request means no waiting at all and succeeds even without a link.
  if (FreeBuf < 0) {
    return 0;
  }
  for (int poll = 0; poll < kFifoPolls; ++poll) {
    if (ControllerInfo().FreeBuf() >= static_cast<uint32_t>(FreeBuf)) {
      return 0;
    }
    if (!mGetConnected()) {
      return -1;
    }
    Sleep(200);
    TVeskoControllerDataRec record;
    // Read into a local record, so mControllerDataRec is replaced only after a successful read.
    if (ReadControllerInfo(mCurrentInfo, record) != 0) {
      return -1;
    }
    mControllerDataRec = record;
  }
  // The loop tests before it reads, so the status from the last poll still has to be checked here.
  return ControllerInfo().FreeBuf() >= static_cast<uint32_t>(FreeBuf) ? 0 : -1;
}

int VeskoController::CalcPktBuf() {
  // Rebuilds the packets from the whole queue. The records are only read, not popped, so they
  // remain for later processing. A failure returns at once and leaves the packets converted so far
  // in the buffer.
  mPktBuffer->Clear();
  for (const auto& record : ExecQueue()) {
    const int result = ConvertOrStop(*record, true);
    if (result < 0) {
      return result;
    }
  }
  return 0;
}

// --- Moves -------------------------------------------------------------------------

std::vector<TAdpkt> VeskoController::SegmentPackets(uint64_t T, const std::array<int16_t, 4>& a,
                                                    const std::array<int64_t, 4>& v) {
  std::vector<TAdpkt> packets;
  // Cuts T ticks into packets of at most tMax, the last one taking the rest: 2.5 times tMax gives
  // three. Each start velocity is computed from the segment's own v and the ticks already done,
  // not from the previous packet, so rounding in the packed velocity does not add up. T of 0 gives
  // no packets.
  for (uint64_t done = 0; done < T;) {
    const uint64_t ticks = std::min(T - done, tMax);
    TAdpkt pkt;
    pkt.time = static_cast<uint32_t>(ticks);
    pkt.Acceleration = a;
    for (size_t i = 0; i < 4; ++i) {
      pkt.Velocity[i] = VelToVelType(PacketEndVelocity(v[i], a[i], done));
    }
    packets.push_back(pkt);
    done += ticks;
  }
  return packets;
}

// Each segment of the profile becomes packets whose integers travel as
// close to the segment as they can: the acceleration rounded, then the start
// velocity chosen so that v*T + a*T*(T-1)/2 meets the distance. What the
// board will really travel is booked, so the next move starts from where the
// board ends. The move is queued whole or not at all.
int VeskoController::QueueMove(const core::TCVector& Xnew, long double aI, long double aII,
                               long double vStart, long double vMax, long double vEnd) {
  core::TCVector from;
  for (int axis = 0; axis < 4; ++axis) {
    // The move starts at the booked end of the moves queued before it, not at the position the
    // axes have reached by now.
    from.SetItem(axis, C0Last(axis));
  }
  interp::TMotionCalc calc(4);
  interp::TMotionPktList segments;
  calc.CalcSpeedProfile(from, Xnew, vStart, vMax, vEnd, aI, aII, segments);
  // A working copy: if a later conversion raises, the booked position is untouched and no packet
  // has been queued.
  TExtVec position = iC0Last;
  std::vector<TAdpkt> packets;
  for (const auto& segment : segments) {
    segment->CalcMotionVec();
    const int64_t T = segment->ms > 0 ? RoundChecked<int64_t>(kClock * segment->mt) : 0;
    // Segments that round to no ticks must be skipped, because T is the divisor below.
    if (T <= 0) {
      continue;
    }
    std::array<int16_t, 4> a{};
    std::array<int64_t, 4> v{};
    for (int axis = 0; axis < 4; ++axis) {
      const auto i = static_cast<size_t>(axis);
      const long double r = Resolution(axis);
      a[i] = PktAcceleration(aToaValue(segment->mAccelleration.GetItem(axis), r));
      const long double s = sTosValue(segment->mdX.GetItem(axis), axis, r);
      const auto t = static_cast<long double>(T);
      // Solves the travel formula for v. For s = 1000, T = 10 and a = 4 it gives 100 - 4 * 9 / 2 =
      // 82, and 82 * 10 + 4 * 45 is 1000 again. When v has to be rounded, the travel misses s by
      // up to half a unit per tick, which is why PacketTravel is booked and not s.
      v[i] = RoundChecked<int64_t>(s / t - a[i] * (t - 1) / 2);
      position[i] += static_cast<long double>(PacketTravel(v[i], a[i], static_cast<uint64_t>(T)));
    }
    const auto pieces = SegmentPackets(static_cast<uint64_t>(T), a, v);
    packets.insert(packets.end(), pieces.begin(), pieces.end());
  }
  if (packets.empty()) {
    return 0;
  }
  core::TCVector reached;
  for (int axis = 0; axis < 4; ++axis) {
    // Converted back from the booked units, so C0Last holds what the packets travel, which may
    // differ slightly from Xnew.
    reached.SetItem(axis, static_cast<double>(sValueTos(position[static_cast<size_t>(axis)], axis,
                                                        Resolution(axis))));
  }
  SetC0Last(reached);
  // Assigned after SetC0Last, so the unrounded sum in position units is what remains for the next
  // move.
  iC0Last = position;
  mCurrentSpeed = vEnd;
  for (const TAdpkt& pkt : packets) {
    SendMotionCommand(pkt);
  }
  return 0;
}

int VeskoController::MoveTo(const core::TCVector& Xnew, double vStart, double vMax, double vEnd) {
  // Takes the controller's own accelerations. The speeds are per second, unlike those in the G00
  // and G01 records.
  return MoveTo(Xnew, ControllerInfo().aI(), ControllerInfo().aII(), vStart, vMax, vEnd);
}

int VeskoController::MoveTo(const core::TCVector& Xnew, double aI, double aII, double vStart,
                            double vMax, double vEnd) {
  // There is no queue to stop on this path, so a failure is reported directly and returned as -1.
  // QueueMove queues nothing before its last conversion, so no part of the move is left behind.
  try {
    return QueueMove(Xnew, aI, aII, vStart, vMax, vEnd);
  } catch (const std::exception& e) {
    platform::ReportError(FaultText(e));
    return -1;
  }
}

int VeskoController::Jog(uint16_t, const core::TCVector& JogStep) {
  if (!mGetConnected()) {
    return -1;
  }
  core::TCVector target;
  for (int axis = 0; axis < 4; ++axis) {
    // Relative to the booked end, so several jogs in a row add up even while the first is still
    // running.
    target.SetItem(axis, C0Last(axis) + JogStep.GetItem(axis));
  }
  return MoveTo(target, 0, kJogSpeed, 0);
}

int VeskoController::Step(uint16_t Direction, uint16_t AccDeAcc, uint16_t Axis) {
  if (!mGetConnected()) {
    return -1;
  }
  const uint64_t now = mClock.TickCount();
  // mTicksOld holds the earliest time for the next step, not the time of the last one. After a
  // step at 1000 a call at 1050 returns 0 and queues nothing; from 1099 on the next is accepted.
  if (now < mTicksOld) {
    return 0;
  }
  mTicksOld = now + kStepSpacingMs;
  TAdpkt pkt;
  bool selected = false;
  for (int axis = 0; axis < 4; ++axis) {
    // Axis, Direction and AccDeAcc are bit masks with bit 0 for axis 0, so Axis = 5 selects axes 0
    // and 2. A selected axis without its AccDeAcc bit keeps acceleration 0.
    const uint16_t bit = static_cast<uint16_t>(1u << axis);
    if ((Axis & bit) == 0) {
      continue;
    }
    selected = true;
    if ((AccDeAcc & bit) != 0) {
      const long double a = (Direction & bit) != 0 ? 100 : -100;
      pkt.Acceleration[static_cast<size_t>(axis)] = PktAcceleration(aToaValue(a, Resolution(axis)));
    }
  }
  if (selected) {
    pkt.time = kStepTicks;
    SendMotionCommand(pkt);
  }
  return 0;
}

int VeskoController::Step(const core::TCVector&) {
  return 0;
}

int VeskoController::Motion(int aAxis, double a, double v, double t) {
  if (aAxis < 0 || aAxis > 3) {
    return -1;
  }
  const uint32_t T = tTotVal(t);
  // A time that rounds to no ticks is no error; nothing is queued or booked.
  if (T == 0) {
    return 0;
  }
  const auto i = static_cast<size_t>(aAxis);
  TAdpkt pkt;
  pkt.time = T;
  pkt.Acceleration[i] = PktAcceleration(aToaValue(a, Resolution(aAxis)));
  // Packed here and unpacked again for the booking below, so iC0Last follows the velocity the
  // packet really carries, not the requested v.
  pkt.Velocity[i] = vTovValue(v, Resolution(aAxis));
  int result = 0;
  if (mGetConnected()) {
    result = SendMotionCommand(pkt);
    // Booked only when it goes to the board.
    iC0Last[i] += static_cast<long double>(
        PacketTravel(VelTypeToVelocity(pkt.Velocity[i]), pkt.Acceleration[i], T));
  }
  AddDebug("hier noch prüfen");
  return result;
}

int VeskoController::Motion(const core::TCVector& vOld, const core::TCVector& vNew, double t) {
  // The end speed depends on t. Going from 2 to 5 mm/s gives 3 mm/s², which reaches 5 after one
  // second but only 3.5 when t is 0.5.
  const uint32_t T = tTotVal(t);
  if (T == 0) {
    return 0;
  }
  TAdpkt pkt;
  pkt.time = T;
  for (int axis = 0; axis < 4; ++axis) {
    const auto i = static_cast<size_t>(axis);
    // The difference in mm/s taken as mm/s²: the new speed after a second.
    pkt.Acceleration[i] =
        PktAcceleration(aToaValue(vNew.GetItem(axis) - vOld.GetItem(axis), Resolution(axis)));
    pkt.Velocity[i] = vTovValue(vOld.GetItem(axis), Resolution(axis));
  }
  MovePkt(pkt);
  return 0;
}

int VeskoController::MotionUpTest() {
  // Both packets start at velocity 0, so the second does not brake the first but travels the same
  // distance back.
  for (int16_t a : {int16_t{50}, int16_t{-50}}) {
    TAdpkt pkt;
    pkt.time = kTestTicks;
    pkt.Acceleration.fill(a);
    SendMotionCommand(pkt);
  }
  return 0;
}

void VeskoController::Test() {
  // The int32_t loop variable matters: it gives the four-byte payload that Convert also queues for
  // an N record.
  for (int32_t number : {100, 200, 300, 400}) {
    QueueValues(sCMD_SET_PROGAM_NO, number);
  }
}

}  // namespace nelvo::machine
