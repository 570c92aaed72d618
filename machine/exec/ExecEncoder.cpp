/*
 * Encodes one execution record as one sub-command of a sequence block. encodeExecCmd picks a
 * helper by the record's kind, the helper converts and range-checks the values, and a single call
 * on the block appends them. Since the conversions run before that call, a value that is refused
 * leaves the block as it was. encodedLength takes the same path on a block of its own, so a new
 * kind needs its encoding added in one place only.
 */
#include "machine/exec/ExecEncoder.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <limits>

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/LineCommand.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Rounding.h"

namespace nelvo::machine {
namespace {

namespace wire = protocol;

// Searched by M number, so each number may appear once. Codes may repeat: M2 and M30 both send
// CNC_M30S and differ only in their diagnostic.
constexpr std::array<TMSubCommand, 14> kMSubCommands{{
    {0, wire::CNC_PAUS, "PAUS"},
    {2, wire::CNC_M30S, "M02"},
    {3, wire::CNC_M03S, "M03"},
    {4, wire::CNC_M04S, "M04"},
    {5, wire::CNC_M05S, "M05"},
    {8, wire::CNC_M08S, "M08"},
    {9, wire::CNC_M09S, "M09"},
    {10, wire::CNC_M10S, "M10"},
    {11, wire::CNC_M11S, "M11"},
    {30, wire::CNC_M30S, "M30 program end"},
    {51, wire::CNC_MANS, "MANS"},
    {53, wire::CNC_M53S, "M53S auto tool measurement"},
    {68, wire::CNC_M68S, "M68 lock tool"},
    {69, wire::CNC_M69S, "M69 unlock tool"},
}};

// Equal to kMexWaitInput, but checked on another record class; both routes end in CNC_WAIT_IOS.
constexpr std::int32_t kWaitIOCode = 100;
constexpr std::int32_t kMexWaitInput = 100;
constexpr std::int32_t kMexLimitSwitch = 101;
constexpr std::int32_t kMexDigitalOut = 102;
constexpr std::int32_t kG92_1 = 921;
constexpr std::int32_t kG92_2 = 922;

// The record as the class its kind names. The kind decides, so a record
// whose kind and class disagree is refused rather than misread.
template <typename T>
const T& As(const TExecCmdBase& cmd) {
  // A reference cast throws std::bad_cast on a mismatch. It accepts derived classes, so it
  // confirms the kind but cannot replace the switch on it.
  return dynamic_cast<const T&>(cmd);
}

// Takes 64 bits so that the value is compared before it is cut down: 70000 for a 16-bit field
// raises an error, where a bare cast would send 4464.
template <std::integral T>
T Narrow(std::int64_t value, std::string_view what) {
  constexpr std::int64_t lo = std::numeric_limits<T>::min();
  constexpr std::int64_t hi = std::numeric_limits<T>::max();
  if (value < lo || value > hi) {
    throw platform::ERangeError(std::string(what) + " " + std::to_string(value) + " is outside " +
                                std::to_string(lo) + ".." + std::to_string(hi));
  }
  return static_cast<T>(value);
}

// A rounded real in the range of T; NaN and infinities are outside.
template <std::integral T>
T RoundedTo(double value, std::string_view what) {
  const double rounded = platform::roundEven(value);
  // Written as a negated "inside" test because each comparison with NaN is false; a plain
  // "outside" test would let NaN through to the cast. The rounded value is what counts: 65535.4
  // fits 16 bits, 65535.5 becomes 65536 and is refused.
  if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
    throw platform::ERangeError(std::string(what) + " " + platform::FloatToStr(value) +
                                " does not fit its field");
  }
  return static_cast<T>(rounded);
}

// 10 mm at 0.005 mm per step gives 2000 steps. A resolution of zero yields an infinity or NaN,
// which RoundedTo refuses.
std::int32_t Steps(const core::TCVector& pointMm, const core::TCVector& resolution, int axis) {
  return RoundedTo<std::int32_t>(pointMm.GetItem(axis) / resolution.GetItem(axis),
                                 std::string("Steps of axis ") + core::cDimName[axis]);
}

// For records that send all four axes: one coordinate out of range fails the whole record.
std::array<std::int32_t, 4> AllSteps(const core::TCVector& pointMm,
                                     const core::TCVector& resolution) {
  std::array<std::int32_t, 4> steps{};
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    steps[axis] = Steps(pointMm, resolution, axis);
  }
  return steps;
}

std::array<double, 4> Mm(const core::TCVector& v) {
  return {v.x(), v.y(), v.z(), v.a()};
}

// Only the moved axes travel, so only they are converted: an axis that
// stays put cannot fail a move.
TEncodeOutcome EncodeMove(wire::TCmdGenerator& block, const TExecG00& move, bool feedMove,
                          const core::TCVector& resolution) {
  wire::TLineCommand line;
  line.Axes = wire::MovedAxes(Mm(move.P1()), Mm(move.P2()));
  // Returns before the speeds are looked at, so a move that goes nowhere raises no error even if
  // its speeds would not fit.
  if (line.Axes == 0) {
    return TEncodeOutcome::Nothing;
  }
  // The board reads the flag only on lines that move the a axis.
  line.Flag = (line.Axes & wire::kAxisA) && feedMove ? 1 : 0;
  // Bit n of the mask is axis n: a mask of 5 converts axes 0 and 2 and leaves the other targets at
  // their initial value.
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    if (line.Axes & (1u << axis)) {
      line.Target[axis] = Steps(move.P2(), resolution, axis);
    }
  }
  line.vI = RoundedTo<std::uint16_t>(move.vI(), "Speed vI");
  line.vII = RoundedTo<std::uint16_t>(move.vII(), "Speed vII");
  line.vIII = RoundedTo<std::uint16_t>(move.vIII(), "Speed vIII");
  // The block is first touched here, after each conversion that can throw.
  wire::AddLine(block, line);
  return TEncodeOutcome::Appended;
}

TEncodeOutcome EncodeBare(wire::TCmdGenerator& block, wire::TCode code) {
  block.Add(code);
  return TEncodeOutcome::Appended;
}

// Also serves G92, whose record is built like a W0; only the code differs.
TEncodeOutcome EncodePoint(wire::TCmdGenerator& block, wire::TCode code, const TExecW0& cmd,
                           const core::TCVector& resolution) {
  const auto s = AllSteps(cmd.P1(), resolution);
  block.Add_Byte_Long_Long_Long_Long(code, cmd.Number(), s[0], s[1], s[2], s[3]);
  return TEncodeOutcome::Appended;
}

// The class name goes into the error text, so a spindle speed of 70000 reads "TExecS 70000 is
// outside 0..65535".
TEncodeOutcome EncodeWord(wire::TCmdGenerator& block, wire::TCode code, const TExecN& cmd) {
  block.Add_Word(code, Narrow<std::uint16_t>(cmd.Value(), cmd.className()));
  return TEncodeOutcome::Appended;
}

TEncodeOutcome EncodeM(wire::TCmdGenerator& block, const TExecM& cmd) {
  const TMSubCommand* m = FindMSubCommand(cmd.Code());
  if (m == nullptr) {
    throw platform::Exception("Unknown M-Command M" + std::to_string(cmd.Code()));
  }
  return EncodeBare(block, m->Code);
}

// The casts to signed keep the bit pattern: a mask of 0xFFFFFFFF is passed as -1 and still has all
// 32 bits set.
TEncodeOutcome EncodeWaitIO(wire::TCmdGenerator& block, const TExecWaitIO& cmd) {
  if (cmd.Code() != kWaitIOCode) {
    throw platform::Exception("Unknown DIO-Command M" + std::to_string(cmd.Code()));
  }
  // The three values travel as they are; only their bits matter.
  block.Add_Long_Long_Long(wire::CNC_WAIT_IOS, static_cast<std::int32_t>(cmd.Mask()),
                           static_cast<std::int32_t>(cmd.StartValue()),
                           static_cast<std::int32_t>(cmd.EndValue()));
  return TEncodeOutcome::Appended;
}

// Param1 to Param3 are signed 32-bit values. The wait passes them on unchanged, while the other
// two codes narrow them to bytes or words, so a negative value raises an error there.
TEncodeOutcome EncodeMex(wire::TCmdGenerator& block, const TExecMex& cmd) {
  switch (cmd.Code()) {
    case kMexWaitInput:
      block.Add_Long_Long_Long(wire::CNC_WAIT_IOS, cmd.Param1(), cmd.Param2(), cmd.Param3());
      return TEncodeOutcome::Appended;
    case kMexLimitSwitch: {
      // The program numbers the switches x, y, z, a min then max; the
      // board in the order they are wired.
      const auto mask = wire::InputMaskToEMask(Narrow<std::uint8_t>(cmd.Param3(), "M101 P3"));
      block.Add_Byte_Byte_Byte(wire::CNC_SET_LIMIT_SWITCH_CONFIGS,
                               Narrow<std::uint8_t>(cmd.Param1(), "M101 P1"),
                               Narrow<std::uint8_t>(cmd.Param2(), "M101 P2"), mask);
      return TEncodeOutcome::Appended;
    }
    case kMexDigitalOut:
      block.Add_Word_Word_Byte(wire::CNC_SET_DIGITAL_OUTS,
                               Narrow<std::uint16_t>(cmd.Param1(), "M102 P1"),
                               Narrow<std::uint16_t>(cmd.Param2(), "M102 P2"),
                               Narrow<std::uint8_t>(cmd.Param3(), "M102 P3"));
      return TEncodeOutcome::Appended;
    default:
      throw platform::Exception("Unknown Mex-Command Mex" + std::to_string(cmd.Code()));
  }
}

// An unknown code is returned as an outcome and not thrown, unlike an unknown M or Mex code, so
// the caller can report it and carry on.
TEncodeOutcome EncodeG(wire::TCmdGenerator& block, const TExecG& cmd) {
  switch (cmd.Code()) {
    case kG92_1:
      return EncodeBare(block, wire::CNC_G92_1S);
    case kG92_2:
      return EncodeBare(block, wire::CNC_G92_2S);
    default:
      return TEncodeOutcome::UnknownG;
  }
}

}  // namespace

std::span<const TMSubCommand> MSubCommands() {
  return kMSubCommands;
}

// The pointer refers to the static table and stays valid for the whole run; M7, for example, gives
// nullptr.
const TMSubCommand* FindMSubCommand(std::int32_t m) {
  const auto it = std::ranges::find(kMSubCommands, m, &TMSubCommand::M);
  return it == kMSubCommands.end() ? nullptr : &*it;
}

// There is no default label, so a compiler can warn when a new kind is not handled. The kinds
// listed last leave the block unchanged and return Nothing.
TEncodeOutcome encodeExecCmd(protocol::TCmdGenerator& block, const TExecCmdBase& cmd,
                             const core::TCVector& resolution) {
  switch (cmd.kind()) {
    case TExecKind::G00:
      return EncodeMove(block, As<TExecG00>(cmd), false, resolution);
    case TExecKind::G01:
      return EncodeMove(block, As<TExecG01>(cmd), true, resolution);
    // The line number gets a 32-bit field; F, S and T go through EncodeWord and are limited to 16
    // bits.
    case TExecKind::N:
      block.Add_Long(wire::CNC_SET_PROGRAM_NO,
                     Narrow<std::int32_t>(As<TExecN>(cmd).Value(), "TExecN"));
      return TEncodeOutcome::Appended;
    case TExecKind::F:
      return EncodeWord(block, wire::CNC_F00S, As<TExecF>(cmd));
    case TExecKind::S:
      return EncodeWord(block, wire::CNC_S00S, As<TExecS>(cmd));
    case TExecKind::T:
      return EncodeWord(block, wire::CNC_T0XS, As<TExecT>(cmd));
    case TExecKind::M:
      return EncodeM(block, As<TExecM>(cmd));
    case TExecKind::WaitIO:
      return EncodeWaitIO(block, As<TExecWaitIO>(cmd));
    case TExecKind::Mex:
      return EncodeMex(block, As<TExecMex>(cmd));
    case TExecKind::R0:
      return EncodeBare(block, wire::CNC_R00S);
    case TExecKind::ManS:
      return EncodeBare(block, wire::CNC_MANS);
    case TExecKind::Paus:
      return EncodeBare(block, wire::CNC_PAUS);
    case TExecKind::G04:
      block.Add_Long(wire::CNC_G04S, As<TExecG04>(cmd).P());
      return TEncodeOutcome::Appended;
    case TExecKind::W0:
      return EncodePoint(block, wire::CNC_G54S, As<TExecW0>(cmd), resolution);
    case TExecKind::G92:
      return EncodePoint(block, wire::CNC_G92S, As<TExecG92>(cmd), resolution);
    case TExecKind::G:
      return EncodeG(block, As<TExecG>(cmd));
    case TExecKind::CmdBase:
    case TExecKind::G10:
    case TExecKind::DIO:
    case TExecKind::Dout:
    case TExecKind::Point:
    case TExecKind::ExtIO:
    case TExecKind::G02:
    case TExecKind::G03:
      break;
  }
  return TEncodeOutcome::Nothing;
}

std::int32_t encodedLength(const TExecCmdBase& cmd, const core::TCVector& resolution) {
  // Measured on a scratch block, so length and bytes come from one table
  // and cannot disagree.
  protocol::TCmdGenerator scratch(protocol::CNC_SEQ);
  // Subtracted below so that bytes already in a fresh block are not counted.
  const std::int32_t before = scratch.Index();
  // The outcome can be ignored: Nothing and UnknownG append no bytes, so the difference is 0.
  encodeExecCmd(scratch, cmd, resolution);
  return scratch.Index() - before;
}

std::string UnknownGCommandText(std::int32_t code) {
  return "Unknown G-Command with code " + std::to_string(code);
}

}  // namespace nelvo::machine
