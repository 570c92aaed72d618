#pragma once

#include <cstdint>

// Bits of the board's processing state and of its digital outputs. The board
// reports the state as three bytes; the host joins them into one value
// (byte 0 + 256 x byte 1 + 65536 x byte 2) and every name below is a bit of
// that joined value, so a bit of byte 1 such as V0 reached is 0x100 here even
// though it is 0x01 within its own byte.
namespace nelvo::machine::protocol {

inline constexpr std::uint32_t JoinProcessingState(std::uint8_t state0, std::uint8_t state1,
                                                   std::uint8_t state2) {
  return std::uint32_t{state0} | std::uint32_t{state1} << 8 | std::uint32_t{state2} << 16;
}

// Byte 0: modes.
inline constexpr std::uint32_t mbCNC_CTRL_INT_ENABLED = 0x000001;
inline constexpr std::uint32_t mbCNC_APPLICATION_TIMOUT = 0x000002;
inline constexpr std::uint32_t mbCNC_WAIT = 0x000004;
inline constexpr std::uint32_t mbCNC_AUTOMATIC = 0x000008;
inline constexpr std::uint32_t mbCNC_PROCESSING_RUNNING = 0x000010;
inline constexpr std::uint32_t mbCNC_RUN = 0x000020;
inline constexpr std::uint32_t mbCNC_SIMULATION = 0x000040;
inline constexpr std::uint32_t mbCNC_FEEDBACK = 0x000080;
// Byte 1: events.
inline constexpr std::uint32_t mbCNC_V0_REACHD_Mask = 0x000100;
inline constexpr std::uint32_t mbCNC_APP_TIMEOUT_FLAG = 0x000200;
inline constexpr std::uint32_t mbCNC_TOOLCHUCK_LOCKED = 0x000400;
inline constexpr std::uint32_t mbCNC_WHEEL_LOCKED = 0x000800;
// The same bit: the board sets it when the program paused itself.
inline constexpr std::uint32_t pfCNC_M00S_PAUSED = mbCNC_WHEEL_LOCKED;
inline constexpr std::uint32_t mbCNC_JOG = 0x002000;
inline constexpr std::uint32_t mbCNC_INFO_CHANGED = 0x004000;
// Byte 2: requests.
inline constexpr std::uint32_t mbCNC_R0_REACHED_Mask = 0x010000;
inline constexpr std::uint32_t mbCNC_T0X_REACHED_Mask = 0x020000;
inline constexpr std::uint32_t mbCNC_M30_Mask = 0x040000;
inline constexpr std::uint32_t mbCNC_EMERGENCY_PRESSED = 0x080000;
inline constexpr std::uint32_t mbCNC_TOOL_AVAILABLE_Mask = 0x100000;
inline constexpr std::uint32_t mbCNC_IO_ERROR = 0x200000;
inline constexpr std::uint32_t mbCNC_ABBORT_INTERPOLATION = 0x400000;

// Digital outputs (DOutPort and the masks of the output commands). The
// chuck and coolant outputs are the plain outputs A04 and A05.
inline constexpr std::uint16_t pfCNC_A00_MASK = 0x0001;
inline constexpr std::uint16_t pfCNC_A01_MASK = 0x0002;
inline constexpr std::uint16_t pfCNC_A02_MASK = 0x0004;
inline constexpr std::uint16_t pfCNC_A03_MASK = 0x0008;
inline constexpr std::uint16_t pfCNC_A04_MASK = 0x0010;
inline constexpr std::uint16_t pfCNC_A05_MASK = 0x0020;
inline constexpr std::uint16_t pfCNC_A06_MASK = 0x0040;
inline constexpr std::uint16_t pfCNC_M10_MASK = 0x0010;
inline constexpr std::uint16_t pfCNC_M08_MASK = 0x0020;
inline constexpr std::uint16_t pfCNC_M04_MASK = 0x0100;
inline constexpr std::uint16_t pfCNC_M03_MASK = 0x0200;
inline constexpr std::uint16_t pfCNC_SPDIR_MASK = 0x0400;
inline constexpr std::uint16_t pfCNC_M68_MASK = 0x0800;

// Motor configuration word: enable output active high.
inline constexpr std::uint32_t pfENABLBE_ACTIVE_HIGH = 0x0004;

}  // namespace nelvo::machine::protocol
