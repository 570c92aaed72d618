#pragma once

#include <array>
#include <cstdint>

#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/WorkPieceRecords.h"

namespace nelvo::sim {

inline constexpr std::size_t kAxisCount = 4;
// One value per axis x, y, z, a.
using TAxes = std::array<std::int32_t, kAxisCount>;

// The sequence-hold bit (state byte 1, 0x80): the ring is not read while a
// probing move is pending; the host has no name for it.
inline constexpr std::uint32_t kSequenceHold = 0x008000;

// Difference and sum of step positions, wrapping as the board's 32-bit
// registers do.
inline std::int32_t StepDelta(std::int32_t to, std::int32_t from) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}
inline std::int32_t StepSum(std::int32_t position, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) +
                                   static_cast<std::uint32_t>(delta));
}

// The registers of the simulated board that the host can see or set. The
// first block is what the status record reports, field by field; the rest
// are the settings the real-time commands write.
struct TBoardState {
  // Reported in the status record.
  std::uint8_t ProcessingState = 0;   // mode bits (state bits 0-7)
  std::uint8_t ProcessingState1 = 0;  // event bits (state bits 8-15)
  std::uint8_t ProcessingState2 = 0;  // request bits (state bits 16-23)
  std::uint8_t CurrentTool = 0;
  TAxes M0{};                         // machine position, steps
  std::uint16_t Feed = 0;             // programmed feed, mm/min
  std::uint16_t SpindleSpeed = 0;     // programmed speed, 1/min
  std::int32_t CurrentProgramNo = 0;  // program number of the running item
  std::uint16_t FeedFactor = 0;       // feed override, full scale = MaxFeed
  std::uint16_t SpeedFactor = 0;      // spindle override, full scale = MaxSpindleSpeed
  std::uint16_t DOutPort = 0;         // digital outputs, pfCNC_* bits
  std::uint32_t DInPort = 0;          // digital inputs; nothing is wired

  // Settings.
  std::uint16_t MaxFeed = 10000;          // mm/min, never 0
  std::uint16_t MaxSpindleSpeed = 10000;  // 1/min
  std::uint16_t EffectiveOverride = 0;    // ramped towards FeedFactor
  std::uint8_t AxisByte = 0x80;           // hand-wheel axis; bit 7: automatic mode allowed
  TAxes PlannerPos{};                     // end of the last planned line, steps
  machine::protocol::TG92OfsInfo G92;
  machine::protocol::TWorkPiece WorkPiece;
  machine::protocol::TLimitSwitchParams LimitSwitches;
  std::int32_t a1 = 100000;                       // acceleration, µm/s², > 0
  std::int32_t a2 = -100000;                      // deceleration, µm/s², < 0
  TAxes Resolution{5000, 5000, 5000, 5000};       // nm per step, > 0
  TAxes GearNumerator{1, 1, 1, 1};                // never 0
  TAxes GearDenominator{1000, 1000, 1000, 1000};  //
  machine::protocol::TLpcManualFeed ManualFeed;   // vMax, a1, a2, vMin per axis
  std::uint8_t JogKeys = 0;                       // bit i: axis i moves, bit i + 4: negatively
  std::int32_t JogKeyCounter = 0;                 // watchdog checks since the last jog command
  std::int32_t JogKeyTimeout = 1;                 // watchdog checks

  // Bits are given as the host names them, bits of the joined state value
  // (machine/protocol/StateBits.h); a bit reaches its own byte here.
  bool Has(std::uint32_t bits) const { return (Joined() & bits) != 0; }
  void Set(std::uint32_t bits) { Store(Joined() | bits); }
  void Clear(std::uint32_t bits) { Store(Joined() & ~bits); }
  void Put(std::uint32_t bits, bool on) { on ? Set(bits) : Clear(bits); }
  std::uint32_t Joined() const;

  // The status record with the ring's free bytes in BufCount.
  machine::protocol::TControllerDataRec StatusRecord(std::uint16_t freeBytes) const;

private:
  void Store(std::uint32_t joined);
};

}  // namespace nelvo::sim
