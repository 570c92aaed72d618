#pragma once

#include <cstdint>

// The board numbers its limit-switch inputs in the order they are wired
// (END_POS*), while programs and settings number them x, y, z, a minimum
// then maximum (1, 2, 4, ... 128). Limit-switch operations travel in the
// board's order, so every mask crosses between the two here.
namespace nelvo::machine::protocol {

inline constexpr std::uint8_t END_POSX_MIN = 16;
inline constexpr std::uint8_t END_POSY_MIN = 1;
inline constexpr std::uint8_t END_POSZ_MIN = 2;
inline constexpr std::uint8_t END_POSA_MIN = 64;
inline constexpr std::uint8_t END_POSX_MAX = 8;
inline constexpr std::uint8_t END_POSY_MAX = 4;
inline constexpr std::uint8_t END_POSZ_MAX = 32;
inline constexpr std::uint8_t END_POSA_MAX = 128;

// First data byte of a limit-switch request.
inline constexpr std::uint8_t ioREAD = 0;
inline constexpr std::uint8_t ioWRITE = 1;

// Limit-switch operations.
inline constexpr std::uint8_t lsSET_ALL = 0;
inline constexpr std::uint8_t lsSET_CAPTURED = 1;
inline constexpr std::uint8_t lsSET_CAPTURE = 2;
inline constexpr std::uint8_t lsSET_INVERT_MASK = 3;
inline constexpr std::uint8_t lsSET_AXIS_LOCK_POS = 4;
inline constexpr std::uint8_t lsSET_AXIS_LOCKED_POS = 5;
inline constexpr std::uint8_t lsSET_AXIS_LOCK_NEG = 6;
inline constexpr std::uint8_t lsSET_AXIS_LOCKED_NEG = 7;
inline constexpr std::uint8_t lsSET_CAPTURE_VALUE = 8;
inline constexpr std::uint8_t lsINIT_CAPTURE_STD = 9;
inline constexpr std::uint8_t lsCAPTURE_ALL = 10;
inline constexpr std::uint8_t lsSET_CAPUTER_TRIG_EDGE = 11;

// How a byte operation combines its value with the field.
inline constexpr std::uint8_t lsSET_BITS = 0;  // or
inline constexpr std::uint8_t lsCLR_BITS = 1;  // and not
inline constexpr std::uint8_t lsSET_BYTE = 2;  // assign

// The operations that change one byte field with a mode and a value.
bool IsLimitSwitchByteOperation(std::uint8_t operation);

// Board order to program order: 16 -> 1, 1 -> 2, ... each bit on its own.
std::uint8_t LimitSwitchValueToMask(std::uint8_t value);
// Program order to board order, the inverse.
std::uint8_t InputMaskToEMask(std::uint8_t inputMask);

}  // namespace nelvo::machine::protocol
