/*
 * Carries out one host request at a time on the board and builds its reply. Dispatch splits the
 * payload into code and data and offers it first to DataReply, which serves the requests whose
 * reply carries data; what that declines goes to Act, which changes the board and leaves the bare
 * acknowledgement as the reply. Both work on the shared board state and its parts, such as ring,
 * engine, outputs and feed ramp. Data is read through TPaddedData, so a short request counts as
 * filled up with zeros, and several handlers refuse a zero for that reason or because it would
 * later be a divisor.
 */
#include "simulator/RtDispatcher.h"

#include <algorithm>
#include <array>
#include <string>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

using TDirection = TOutputs::TDirection;

constexpr std::uint8_t kDeviceInfoRead = 1;
constexpr std::uint8_t kResolutions = 1;
constexpr std::uint8_t kGearTable = 2;
constexpr std::uint8_t kManualFeedRead = 1;
constexpr std::uint8_t kManualFeedAccepted = 1;
constexpr std::uint8_t kG92BitsSet = 0;
constexpr std::uint8_t kG92BitsClear = 1;
constexpr std::uint8_t kG92BitsCopy = 2;
constexpr std::size_t kZ = 2;

// Lays out a reply as [code][length][data]. The length is a single byte, so data must not exceed
// 255 bytes.
TReplyPayload Reply(std::uint8_t code, std::span<const std::uint8_t> data = {}) {
  TReplyPayload reply(2 + data.size());
  reply[0] = code;
  reply[1] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), reply.begin() + 2);
  return reply;
}

// Lowest byte first, the order in which TPaddedData::Long reads: -2 becomes FE FF FF FF.
std::array<std::uint8_t, 4> LongBytes(std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
          static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24)};
}

TAxes Longs(const TPaddedData& d, std::size_t offset) {
  TAxes values{};
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    values[i] = d.Long(offset + 4 * i);
  }
  return values;
}

std::array<std::uint8_t, 16> AxesBytes(const TAxes& axes) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    const auto value = LongBytes(axes[i]);
    std::copy(value.begin(), value.end(), bytes.begin() + 4 * i);
  }
  return bytes;
}

// Takes each value that passes the check; the others keep their old one.
template <typename Check>
void TakeUsable(TAxes& into, const TAxes& values, Check usable) {
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    if (usable(values[i])) {
      into[i] = values[i];
    }
  }
}

}  // namespace

const char* TRtDispatcher::VersionText() {
  return "NELVO CNC V2.1, simulated ARM7 board";
}

// The data starts at offset 2; the byte after the code is not looked at. Each request restarts the
// watchdog, even one with an unknown code, which changes nothing else and still gets the empty
// acknowledgement.
TReplyPayload TRtDispatcher::Dispatch(std::span<const std::uint8_t> payload) {
  mBoard.Watchdog.Restart();
  const TPaddedData p(payload);
  const std::uint8_t code = p.Byte(0);
  const TPaddedData d(p.From(2));
  TReplyPayload reply = Reply(code);
  if (!DataReply(code, d, reply)) {
    Act(code, d);
  }
  return reply;
}

// The reply has the same size for any text: shorter text is followed by zeros, longer text is cut
// and then has no closing zero.
TReplyPayload TRtDispatcher::Text(std::uint8_t code, const std::string& text) const {
  std::array<std::uint8_t, kTextReplySize> data{};
  std::copy_n(text.begin(), std::min(text.size(), data.size()), data.begin());
  return Reply(code, data);
}

// Returns true when it has handled the code and set the reply. On false the reply is untouched and
// nothing has been done, so Dispatch can hand the code to Act without carrying it out twice.
bool TRtDispatcher::DataReply(std::uint8_t code, const TPaddedData& d, TReplyPayload& reply) {
  const TBoardState& state = mBoard.State;
  switch (code) {
    case CNC_SET_G92OFSR:
      reply = SetG92(code, d);
      return true;
    case CNC_GET_G92OFSR:
      reply = Reply(code, state.G92.pack());
      return true;
    case CNC_GET_DEVICE_INFO:
      reply = DeviceInfo(code, d);
      return true;
    case CNC_SET_LIMIT_SWITCH_CONFIGR:
      reply = LimitSwitches(code, d);
      return true;
    case CNC_READ_FAST_CONTROLLLER_INFO: {
      TFastControllerDataRec fast;
      fast.ProcessingState = state.ProcessingState;
      fast.ProcessingState1 = state.ProcessingState1;
      fast.ProcessingState2 = state.ProcessingState2;
      // The field carries the free bytes of the ring, not the used ones.
      fast.BufCount = mBoard.Ring.FreeBytes();
      reply = Reply(code, fast.pack());
      return true;
    }
    case CNC_READ_EXTIO_CMD:
      reply = Reply(code, mBoard.ExtIo.Read());
      return true;
    case CNC_SET_MANUAL_FEED_CONFIG:
      reply = ManualFeedConfig(code, d);
      return true;
    case CNC_COMPILATION:
      reply = Text(code, mBoard.BuildStamp + ", Nelvo simulator");
      return true;
    case CNC_GETVER:
      reply = Text(code, VersionText());
      return true;
    case CNC_SETW:
      reply = SetWorkZeroAxis(code, d);
      return true;
    case CNC_SETACTW:
      reply = SetActiveWorkPiece(code, d);
      return true;
    case CNC_GETW:
      reply = Reply(code, state.WorkPiece.pack());
      return true;
    case CNC_GET_TOTAL_STATER:
      reply = Reply(code, state.StatusRecord(mBoard.Ring.FreeBytes()).pack());
      return true;
    case kGetMachinePosition:
      reply = Reply(code, AxesBytes(state.M0));
      return true;
    default:
      return false;
  }
}

void TRtDispatcher::Act(std::uint8_t code, const TPaddedData& d) {
  TBoardState& state = mBoard.State;
  TOutputs& out = mBoard.Outputs;
  switch (code) {
    case CNC_M68R:
    case CNC_M69R:
      out.ToolClamp(code == CNC_M68R);
      break;
    case CNC_SET_DIGITAL_OUTR:
      out.SetOutputs(d.Word(2), d.Byte(4));
      break;
    case CNC_SET_JOG_MODE:
      state.Put(mbCNC_JOG, d.Byte(0) != 0);
      break;
    case CNC_SET_JOG_VALUER:
      // An axis number out of range is dropped here because SetJogStep indexes with it directly;
      // the key counter restarts all the same.
      if (d.Byte(0) < kAxisCount) {
        mBoard.ManualFeed.SetJogStep(d.Byte(0), d.Short(1));
      }
      state.JogKeyCounter = 0;
      break;
    case CNC_JOGCLRR:
    case CNC_ENABLE_STEPPERS:
      state.JogKeyCounter = 0;
      break;
    case CNC_JOGCR:
    case CNC_JOGR:
      mBoard.ManualFeed.JogStepTargets(d.Byte(0));
      state.JogKeyCounter = 0;
      break;
    case CNC_SET_FEEDRATE_CONFIGR:
      SetFeedRateConfig(d);
      break;
    case CNC_SETACCELLERATION:
      SetAcceleration(d);
      break;
    case CNC_SET_AXISR:
      // Only the low three bits come from the host. The others stay, among them bit 7, which
      // Automatic tests: 0x83 with a data byte of 0x0C becomes 0x84.
      state.AxisByte = static_cast<std::uint8_t>((state.AxisByte & ~0x07) | (d.Byte(0) & 0x07));
      break;
    case CNC_WRITE_EXTIO_CMD: {
      const std::span<const std::uint8_t> data = d.From(6);
      // The announced count is cut to what was received: a count of 10 with 4 bytes following
      // passes on 4.
      mBoard.ExtIo.Start(d.Byte(0), d.Long(1),
                         data.first(std::min<std::size_t>(d.Byte(5), data.size())));
      break;
    }
    case CNC_SET_DEVICE_INFO:
      SetDeviceInfo(d);
      break;
    case CNC_INITCMDCORR:
      // Makes the next line's deltas count from where the machine stands, not from the last
      // planned target.
      state.PlannerPos = state.M0;
      break;
    case CNC_SETMAXSPEED:
      // A value of 0 sets the current speed to 0 but keeps the maximum, which SpindleOn uses for
      // the next start.
      if (d.Word(0) != 0) {
        state.MaxSpindleSpeed = d.Word(0);
      }
      out.SetSpindleSpeed(d.Word(0));
      break;
    case CNC_STPR:
      state.JogKeys = d.Byte(0);
      // Releasing all keys leaves the counter as it is; only a held key restarts it, here and in
      // CNC_SIMPLE_STEP.
      if (state.JogKeys != 0) {
        state.JogKeyCounter = 0;
      }
      break;
    case CNC_F00R:
      SetFeedOverride(d.Word(0));
      break;
    case CNC_S00R:
      state.SpeedFactor = d.Word(0);
      break;
    case CNC_M03R:
      out.SpindleOn(TDirection::Clockwise);
      break;
    case CNC_M04R:
      out.SpindleOn(TDirection::CounterClockwise);
      break;
    case CNC_M05R:
      out.SpindleOff();
      break;
    case CNC_M08R:
    case CNC_M09R:
      out.Coolant(code == CNC_M08R);
      break;
    case CNC_M10R:
    case CNC_M11R:
      out.Vacuum(code == CNC_M10R);
      break;
    case CNC_M30R:
      mBoard.ProgramStop();
      break;
    case CNC_COLDBOOTR:
      mBoard.ColdBoot();
      break;
    case CNC_WARMBOOTR:
      mBoard.WarmBoot();
      break;
    case CNC_TIMR:
      state.JogKeyTimeout = JogKeyTimeoutChecks(d.Word(0));
      break;
    case CNC_PAUR:
      // With the run bit cleared, a later CNC_RUNR passes the check in Run and starts the feed
      // ramp again.
      state.Clear(mbCNC_RUN);
      break;
    case CNC_AUTR:
      Automatic();
      break;
    case CNC_RUNR:
      Run();
      break;
    case CNC_MANR:
      mBoard.ManualMode(d.Byte(0) != 0);
      break;
    case CNC_APPTIMEOUTR:
      mBoard.Watchdog.SetTimeout(d.DWord(0));
      break;
    case CNC_SIMULATIONR:
    case CNC_REALMODE:
      state.Put(mbCNC_SIMULATION, code == CNC_SIMULATIONR);
      break;
    case CNC_FEEDBACKOFF:
    case CNC_FEEDBACKON:
      state.Put(mbCNC_FEEDBACK, code == CNC_FEEDBACKON);
      break;
    case CNC_SETM0:
      SetMachinePosition(d);
      break;
    case RS_RESET_PROGRAMFILER:
      ResetProgram();
      break;
    case RS_SET_FLAGSR:
      SetFlag(d);
      break;
    case CNC_SETMAXFEED:
      SetMaxFeed(d.Word(0));
      break;
    case CNC_SIMPLE_STEP:
      if (state.JogKeys != 0) {
        state.JogKeyCounter = 0;
      }
      break;
    default:
      break;
  }
}

// Changes the G92 offsets or flags according to the first data byte. The reply is the resulting
// flags byte in each case, also when the operation is unknown and nothing changed.
TReplyPayload TRtDispatcher::SetG92(std::uint8_t code, const TPaddedData& d) {
  TG92OfsInfo& g92 = mBoard.State.G92;
  switch (d.Byte(0)) {
    case aiSET_G92OFS_ALL:
      g92.Ofs = Longs(d, 2);
      break;
    case aiSET_G92OFS_AXES: {
      // The values are packed: the offset moves on only for a selected axis. With mask 0x05 axis 0
      // is read at offset 2 and axis 2 at offset 6.
      std::size_t offset = 2;
      for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
        if (d.Byte(1) & (1u << axis)) {
          g92.Ofs[axis] = d.Long(offset);
          offset += 4;
        }
      }
      break;
    }
    case aiSET_G92OFS_FLAGS: {
      const std::uint8_t value = d.Byte(1);
      const std::uint8_t mask = d.Byte(2);
      // Setting and clearing use only the mask; the value byte counts for copying alone. Copying
      // 0x0F through mask 0x3C into flags 0xF0 gives 0xCC.
      switch (d.Byte(3)) {
        case kG92BitsSet:
          g92.Flags |= mask;
          break;
        case kG92BitsClear:
          g92.Flags = static_cast<std::uint8_t>(g92.Flags & ~mask);
          break;
        case kG92BitsCopy:
          g92.Flags = static_cast<std::uint8_t>((g92.Flags & ~mask) | (value & mask));
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  const std::array<std::uint8_t, 1> flags{g92.Flags};
  return Reply(code, flags);
}

TReplyPayload TRtDispatcher::DeviceInfo(std::uint8_t code, const TPaddedData& d) const {
  if (d.Byte(0) != kDeviceInfoRead) {
    return Reply(code);
  }
  TDeviceContextInfo info;
  info.HardwareVersion = {2, 0};
  info.FirmwareVersion = {1, 854};
  info.AxesCount = kAxisCount;
  info.CpuClockRate = 120000000;
  info.CPUName = "WIN";
  info.SQFifoBufSize = TSequenceRing::kSize;
  info.CompilationDateTime =
      mBoard.BuildStamp.substr(0, TDeviceContextInfo::kCompilationDateTimeWidth);
  info.FirmwareName = "NELVO CNC";
  return Reply(code, info.pack());
}

TReplyPayload TRtDispatcher::LimitSwitches(std::uint8_t code, const TPaddedData& d) {
  // A first byte of 0 only reads. The reply holds the configuration after the command, so the host
  // sees what is in force even if Configure did not know the command.
  if (d.Byte(0) != 0) {
    mBoard.LimitSwitches.Configure(d.From(1));
  }
  return Reply(code, mBoard.State.LimitSwitches.pack());
}

TReplyPayload TRtDispatcher::ManualFeedConfig(std::uint8_t code, const TPaddedData& d) {
  TLpcManualFeed& feed = mBoard.State.ManualFeed;
  if (d.Byte(0) == kManualFeedRead) {
    return Reply(code, feed.packSent());
  }
  // The table is replaced as a whole; entries the host did not send become 0.
  std::array<std::uint8_t, TLpcManualFeed::kSentSize> table{};
  d.Copy(1, table);
  feed = TLpcManualFeed::unpackSent(table);
  // The new table has replaced the old one, so the limit for the current feed is applied again.
  mBoard.Jog.LimitTo(mBoard.State.Feed);
  const std::array<std::uint8_t, 1> accepted{kManualFeedAccepted};
  return Reply(code, accepted);
}

// Sets one axis's work zero relative to the machine position and returns it. Z subtracts the value
// where the other axes add it: at position 5000 a value of 200 gives 4800 for Z and 5200 for the
// others. The axis number is masked to 0 to 3, so 4 means axis 0.
TReplyPayload TRtDispatcher::SetWorkZeroAxis(std::uint8_t code, const TPaddedData& d) {
  TBoardState& state = mBoard.State;
  const std::size_t axis = d.Byte(0) & 3;
  const std::int32_t value = d.Long(1);
  state.WorkPiece.W0[axis] =
      axis == kZ ? StepDelta(state.M0[axis], value) : StepSum(state.M0[axis], value);
  if (mBoard.OnWorkZeroChanged) {
    mBoard.OnWorkZeroChanged();
  }
  return Reply(code, LongBytes(state.WorkPiece.W0[axis]));
}

// Replaces the work piece number and the zeros of all axes together; axes missing from a short
// command get 0.
TReplyPayload TRtDispatcher::SetActiveWorkPiece(std::uint8_t code, const TPaddedData& d) {
  TBoardState& state = mBoard.State;
  state.WorkPiece.ActWorkPieceNumber = d.Byte(0);
  state.WorkPiece.W0 = Longs(d, 1);
  state.Set(mbCNC_INFO_CHANGED);
  const std::array<std::uint8_t, 1> number{state.WorkPiece.ActWorkPieceNumber};
  return Reply(code, number);
}

// d = [1][dvUp][dvDn][interval][full scale]; a step of 0 would never end a
// pause, and a full scale of 0 stands for the maximum feed.
void TRtDispatcher::SetFeedRateConfig(const TPaddedData& d) {
  // Starting from the settings in force lets a step sent as 0 keep its old value. The interval is
  // taken as sent.
  TFeedRamp::TSettings settings = mBoard.FeedRamp.Settings();
  if (d.Word(1) != 0) {
    settings.StepUp = d.Word(1);
  }
  if (d.Word(3) != 0) {
    settings.StepDown = d.Word(3);
  }
  settings.IntervalMs = d.DWord(5);
  settings.FullScale = d.DWord(9) != 0 ? d.DWord(9) : mBoard.State.MaxFeed;
  mBoard.FeedRamp.Configure(settings);
}

void TRtDispatcher::SetAcceleration(const TPaddedData& d) {
  const std::int32_t a1 = d.Long(0);
  const std::int32_t a2 = d.Long(4);
  // The pair is taken or refused as a whole. These signs are what CalcSegmentProfile relies on: it
  // divides by a1, by a2 and by a2 - a1, none of which can then be 0.
  if (a1 <= 0 || a2 >= 0) {
    return;
  }
  mBoard.State.a1 = a1;
  mBoard.State.a2 = a2;
  mBoard.ManualFeed.SetAcceleration(a1, a2);
}

void TRtDispatcher::SetDeviceInfo(const TPaddedData& d) {
  TBoardState& state = mBoard.State;
  if (d.Byte(0) == kResolutions) {
    TakeUsable(state.Resolution, Longs(d, 1), [](std::int32_t r) { return r > 0; });
  } else if (d.Byte(0) == kGearTable) {
    // TManualFeed::Step divides by the numerator, so a 0 keeps the old one. The denominators
    // follow the selector and four numerators, at 1 + 4 x 4 = 17.
    TakeUsable(state.GearNumerator, Longs(d, 1), [](std::int32_t n) { return n != 0; });
    state.GearDenominator = Longs(d, 17);
  }
}

// In automatic mode the value is an override measured against MaxFeed: with Feed 1200 and MaxFeed
// 3000, a value of 1500 scales the feed to 600. Otherwise the value is the feed itself, and both
// factors go to MaxFeed so that it applies unscaled.
void TRtDispatcher::SetFeedOverride(std::uint16_t value) {
  TBoardState& state = mBoard.State;
  if (state.Has(mbCNC_AUTOMATIC)) {
    state.FeedFactor = value;
  } else {
    state.FeedFactor = state.MaxFeed;
    state.EffectiveOverride = state.MaxFeed;
    state.Feed = value;
  }
  // In automatic mode Feed has not changed, but the call still has the engine asked for a rate
  // with the new factor.
  mBoard.Outputs.SetFeed(state.Feed);
}

void TRtDispatcher::SetMaxFeed(std::uint16_t value) {
  // MaxFeed is a divisor in TOutputs::SetFeed, so 0 must not get into the state.
  if (value == 0) {
    return;
  }
  // Stored before the SetFeed call below, which scales by it.
  mBoard.State.MaxFeed = value;
  mBoard.FeedRamp.SetFullScale(value);
  mBoard.Outputs.SetFeed(value);
  // From mm/min to µm/s, as in the planner: 3000 becomes 50000.
  mBoard.ManualFeed.SetTopSpeed(std::int32_t{value} * 1000 / 60);
}

// Sets or clears one bit of ProcessingState1 or ProcessingState2, chosen by the third byte; any
// other choice does nothing. The number is taken modulo 32 but the targets have 8 bits, so numbers
// 8 to 31 leave them unchanged, while 33 means bit 1.
void TRtDispatcher::SetFlag(const TPaddedData& d) {
  const std::uint32_t bit = std::uint32_t{1} << (d.Byte(0) % 32);
  const bool set = d.Byte(1) != 0;
  std::uint8_t* target = nullptr;
  if (d.Byte(2) == 2) {
    target = &mBoard.State.ProcessingState2;
  } else if (d.Byte(2) == 1) {
    target = &mBoard.State.ProcessingState1;
  }
  if (target != nullptr) {
    *target = static_cast<std::uint8_t>(set ? *target | bit : *target & ~bit);
  }
}

void TRtDispatcher::Automatic() {
  TBoardState& state = mBoard.State;
  mBoard.Engine.Select(true);
  state.Clear(kSequenceHold);
  // Only the automatic bit depends on bit 7 of the axis byte; the other changes here take place
  // either way.
  if (state.AxisByte & 0x80) {
    state.Set(mbCNC_AUTOMATIC);
  }
  state.EffectiveOverride = 0;
  mBoard.Timer.Stop();
}

void TRtDispatcher::Run() {
  TBoardState& state = mBoard.State;
  // A repeated run command must not start the feed ramp a second time.
  if (state.Has(mbCNC_RUN)) {
    return;
  }
  state.Set(mbCNC_RUN);
  state.Clear(mbCNC_WHEEL_LOCKED);
  mBoard.FeedRamp.Start();
}

// Drops the commands waiting in the ring as well as the engine's execution, so nothing of the old
// program is left in the ring to follow the reset.
void TRtDispatcher::ResetProgram() {
  mBoard.Ring.Clear();
  mBoard.Engine.ResetExecution();
  mBoard.State.CurrentProgramNo = 0;
  mBoard.FeedRamp.SetTimerStopped();
}

// The engine and the planner start from the new position too: a line after
// it must end at its target, not at the target plus the position's jump.
void TRtDispatcher::SetMachinePosition(const TPaddedData& d) {
  TBoardState& state = mBoard.State;
  // Comes first because the engine references and the planner position below are copied from it.
  // The G92 offsets are zeroed, but the G92 flags stay.
  state.M0 = Longs(d, 0);
  state.G92.Ofs = {};
  state.Set(mbCNC_INFO_CHANGED);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    mBoard.Engine.SetReference(axis, state.M0[axis]);
  }
  state.PlannerPos = state.M0;
}

}  // namespace nelvo::sim
