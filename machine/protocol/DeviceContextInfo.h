#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nelvo::machine::protocol {

// The board's identity, the data of the reply to the device-information
// read. Text fields hold at most their width; the board need not end them
// with a zero.
struct TDeviceContextInfo {
  static constexpr std::size_t kSize = 62;
  static constexpr std::size_t kCpuNameWidth = 12;
  static constexpr std::size_t kCompilationDateTimeWidth = 22;
  static constexpr std::size_t kFirmwareNameWidth = 11;

  std::array<std::uint16_t, 2> HardwareVersion{};  // major, minor
  std::array<std::uint16_t, 2> FirmwareVersion{};  // major, minor
  std::uint8_t AxesCount = 0;
  std::uint32_t CpuClockRate = 0;  // Hz
  std::string CPUName;
  std::uint32_t SQFifoBufSize = 0;  // bytes of the sequence buffer
  std::string CompilationDateTime;
  std::string FirmwareName;

  std::array<std::uint8_t, kSize> pack() const;
  static TDeviceContextInfo unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TDeviceContextInfo&) const = default;
};

}  // namespace nelvo::machine::protocol
