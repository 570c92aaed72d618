#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nelvo::machine {

// Identity of the connected board, filled by the drivers when they connect.
// The controller base gives the version texts their presets.
struct TNelvoDeviceContext {
  std::string DeviceID;
  std::string HardwareVersionStr;
  std::array<uint8_t, 4> HardwareVersion{};
  uint8_t AxisCount = 0;
  uint8_t WidthAcceleration = 0;  // bits of an acceleration value on the board
  uint8_t WidthSpeed = 0;         // bits of a speed value
  uint8_t WidthPosition = 0;      // bits of a position value
  uint8_t TicksPerStepNumerator = 0;
  uint32_t MainClockRate = 0;  // Hz
  uint32_t SQFifoBufSize = 0;  // bytes of the sequence buffer
  uint8_t DigitalOutputCount = 0;
  uint8_t DigitalInputCount = 0;
  std::string FirmwareVersion;
  std::string CompilationDateTime;
  std::string ControllerDriverVersion;
  std::string CPUName;
  std::string FirmwareName;
};

}  // namespace nelvo::machine
