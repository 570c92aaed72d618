/*
 * Keeps the limit-switch record in the board state. Configure edits it by sub-command, and Scan
 * turns the raw inputs into switch states, axis locks and captured positions. In the masks each
 * bit stands for one switch. A switch is captured once: its bit in Captured has to be cleared
 * before Scan captures it again.
 */
#include "simulator/LimitSwitches.h"

#include <array>

#include "machine/protocol/LimitSwitchBits.h"
#include "simulator/Board.h"
#include "simulator/PaddedData.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr std::uint8_t kZeroPositions = 12;
constexpr std::int32_t kStandardCapture = 0xFFFFFF;

// Switch bit to the axis it belongs to.
std::size_t SwitchAxis(std::uint8_t bit) {
  switch (bit) {
    case END_POSX_MIN:
    case END_POSX_MAX:
      return 0;
    case END_POSY_MIN:
    case END_POSY_MAX:
      return 1;
    case END_POSZ_MIN:
    case END_POSZ_MAX:
      return 2;
    // The remaining bits fall to the fourth axis, so the result is always a valid index.
    default:
      return 3;
  }
}

// With field 0x0F and value 0x05, setting leaves 0x0F, clearing gives 0x0A and a byte write gives
// 0x05. An unknown operation returns false and leaves the field alone.
bool ApplyByteOperation(std::uint8_t& field, std::uint8_t operation, std::uint8_t value) {
  switch (operation) {
    case lsSET_BITS:
      field |= value;
      return true;
    case lsCLR_BITS:
      field = static_cast<std::uint8_t>(field & ~value);
      return true;
    case lsSET_BYTE:
      field = value;
      return true;
    default:
      return false;
  }
}

}  // namespace

void TLimitSwitches::SetDefaults() {
  TLimitSwitchParams& ls = mBoard.State.LimitSwitches;
  // All inputs are inverted, so a low input counts as an active switch and inputs of 0xFF mean
  // none is active.
  ls.Invert = 0xFF;
  ls.InputState = 0;
  // The two lock masks share no bit and together cover all eight, so each switch locks exactly one
  // direction.
  ls.AxisLockPos = 0xAC;
  ls.AxisLockNeg = 0x53;
  ls.AxisLockedPos = 0;
  ls.AxisLockedNeg = 0;
  ls.Capture = 0;
  ls.Captured = 0;
  ls.CaptureTrigEdge = 0x2C;
  ls.CapturedPosition = {};
}

bool TLimitSwitches::Configure(std::span<const std::uint8_t> bytes) {
  const TPaddedData command(bytes);
  TLimitSwitchParams& ls = mBoard.State.LimitSwitches;
  // Byte 1 is an operation only for the mask sub-commands; others start their data there or use it
  // as an axis number.
  const std::uint8_t operation = command.Byte(1);
  const std::uint8_t value = command.Byte(2);
  switch (command.Byte(0)) {
    case lsSET_ALL: {
      std::array<std::uint8_t, TLimitSwitchParams::kSize> record{};
      command.Copy(1, record);
      // The whole record is replaced, including the State that the next Scan looks for changes
      // against.
      ls = TLimitSwitchParams::unpack(record);
      return false;
    }
    case lsSET_CAPTURED:
      ApplyByteOperation(ls.Captured, operation, value);
      return false;
    case lsSET_CAPTURE:
      // Only writing the whole mask wipes the captured positions; setting or clearing single bits
      // keeps them.
      if (ApplyByteOperation(ls.Capture, operation, value) && operation == lsSET_BYTE) {
        ls.CapturedPosition = {};
      }
      return false;
    case lsSET_INVERT_MASK:
      ApplyByteOperation(ls.Invert, operation, value);
      return false;
    case lsSET_AXIS_LOCK_POS:
      ApplyByteOperation(ls.AxisLockPos, operation, value);
      return false;
    case lsSET_AXIS_LOCKED_POS:
      ApplyByteOperation(ls.AxisLockedPos, operation, value);
      return false;
    case lsSET_AXIS_LOCK_NEG:
      ApplyByteOperation(ls.AxisLockNeg, operation, value);
      return false;
    case lsSET_AXIS_LOCKED_NEG:
      ApplyByteOperation(ls.AxisLockedNeg, operation, value);
      return false;
    case lsSET_CAPTURE_VALUE:
      // A number from 0 to 3 sets that one axis. Any larger one sets all four, from the longs at
      // bytes 2, 6, 10 and 14.
      if (operation < kAxisCount) {
        ls.CapturedPosition[operation] = command.Long(2);
      } else {
        for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
          ls.CapturedPosition[axis] = command.Long(2 + 4 * axis);
        }
      }
      return false;
    case lsINIT_CAPTURE_STD:
      ls.Capture = 0xAC;
      // 0x53 is the complement of 0xAC, so exactly the switches armed above lose their captured
      // mark and can be captured anew.
      ls.Captured &= 0x53;
      ls.CapturedPosition.fill(kStandardCapture);
      ls.Dummy0 = 0;
      ls.Invert = 0xFF;
      ls.CaptureTrigEdge = 0xAC;
      return false;
    case lsCAPTURE_ALL:
      ls.Capture = 0xAC;
      // Marking the switches as captured keeps Scan from overwriting the positions taken here.
      ls.Captured = 0xAC;
      ls.CapturedPosition = mBoard.State.M0;
      return false;
    case lsSET_CAPUTER_TRIG_EDGE:
      ApplyByteOperation(ls.CaptureTrigEdge, operation, value);
      return false;
    case kZeroPositions: {
      TAxes& m0 = mBoard.State.M0;
      // One bit per axis in the order x, y, z, a: value 0x12 zeroes x and z.
      constexpr std::array<std::uint8_t, kAxisCount> kBits{0x10, 0x01, 0x02, 0x40};
      for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
        if (value & kBits[axis]) {
          m0[axis] = 0;
        }
      }
      return false;
    }
    default:
      return true;
  }
}

void TLimitSwitches::Capture(std::uint8_t bit, std::size_t axis) {
  TLimitSwitchParams& ls = mBoard.State.LimitSwitches;
  ls.Captured |= bit;
  // Switches of the same axis share one position, so a later capture by the other switch replaces
  // it.
  ls.CapturedPosition[axis] = mBoard.State.M0[axis];
  ++ls.Dummy0;
}

void TLimitSwitches::Scan(std::uint8_t inputs) {
  TLimitSwitchParams& ls = mBoard.State.LimitSwitches;
  ls.InputState = inputs;
  // With Invert 0xFF, inputs of 0xFE give state 0x01: only the switch at bit 0 is active.
  const auto state = static_cast<std::uint8_t>(inputs ^ ls.Invert);
  if (state == ls.State) {
    return;
  }
  for (unsigned shift = 0; shift < 8; ++shift) {
    const auto bit = static_cast<std::uint8_t>(1u << shift);
    const bool now = state & bit;
    const bool before = ls.State & bit;
    if (now == before) {
      continue;
    }
    // The switch has to be armed and not yet captured.
    const bool capturable = (ls.Capture & bit) && !(ls.Captured & bit);
    const bool risingEdge = ls.CaptureTrigEdge & bit;
    if (now) {
      // An active switch takes over its configured lock bit for each direction; once it is
      // released, both locks are lifted.
      ls.AxisLockedPos =
          static_cast<std::uint8_t>((ls.AxisLockedPos & ~bit) | (ls.AxisLockPos & bit));
      ls.AxisLockedNeg =
          static_cast<std::uint8_t>((ls.AxisLockedNeg & ~bit) | (ls.AxisLockNeg & bit));
    } else {
      ls.AxisLockedPos &= static_cast<std::uint8_t>(~bit);
      ls.AxisLockedNeg &= static_cast<std::uint8_t>(~bit);
    }
    // A set edge bit captures when the switch becomes active, a clear one when it is released.
    // With the default 0x2C, bit 0x04 captures on activation and 0x80 on release.
    if (capturable && risingEdge == now) {
      Capture(bit, SwitchAxis(bit));
    }
  }
  // Stored only after the loop, which compares every bit with the old state.
  ls.State = state;
}

}  // namespace nelvo::sim
