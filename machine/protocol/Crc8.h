#pragma once

#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The check byte of a serial frame: CRC-8 of the Dallas/Maxim 1-Wire kind
// (polynomial x^8 + x^5 + x^4 + 1, least significant bit first, start 0,
// no final inversion). "123456789" gives 0xA1. The data must be 1 to 255
// bytes, the payload sizes a frame can carry; otherwise a range error.
std::uint8_t GetCrc8Bit(std::span<const std::uint8_t> data);

// One step of the same CRC, for receivers that check byte by byte.
std::uint8_t Crc8Step(std::uint8_t crc, std::uint8_t byte);

}  // namespace nelvo::machine::protocol
