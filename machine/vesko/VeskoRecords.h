#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "machine/vesko/FpgaFormat.h"

// The immediate commands of the Vesko board and the two records it answers
// with: the 80-byte status and the 18-byte device information. Every reply
// starts with the command it answers, which is how the driver tells a reply
// from noise.
namespace nelvo::machine {

inline constexpr uint8_t rCMD_SET_PROCESSING_STATE = 130;
inline constexpr uint8_t rCMD_SET_DIGITAL_OUT = 131;
inline constexpr uint8_t rCMD_SET_FEED = 132;  // not sent
inline constexpr uint8_t rCMD_SET_TOOL_NO = 136;
inline constexpr uint8_t rCMD_READ_CONTROLLER_INFO = 138;
inline constexpr uint8_t rCMD_RESET_AXES = 139;
inline constexpr uint8_t rCMD_GET_DEVICE_INFO = 140;
inline constexpr uint8_t rCMD_SETSPINDLE_SPEED_RATE = 141;
inline constexpr uint8_t rCMD_SET_PROGAM_NO = 142;
inline constexpr uint8_t rCMD_GET_RT_BUF = 145;  // not sent
inline constexpr uint8_t rCMD_SETSPINDLE_SPEED = 148;
inline constexpr uint8_t rCMD_SET_FEED_RATE = 149;
inline constexpr uint8_t rCMD_GET_SEQUENCE_BUF = 18;  // not sent

// The board's output bits.
inline constexpr uint32_t ioM03 = 0x40;   // spindle on
inline constexpr uint32_t ioM08 = 0x100;  // coolant on
inline constexpr uint32_t ioM10 = 0x200;  // chuck closed
inline constexpr uint32_t ioM68 = 0x400;  // tool clamp on

// Position and velocity of one axis in the status.
struct TMotionInfoPkt {
  int64_t Position = 0;  // position units
  VelocityType Velocity{};
};

struct TVeskoControllerDataRec {
  static constexpr size_t kAxisRecordSize = 13;
  static constexpr size_t kHeaderSize = 28;
  static constexpr size_t kSize = kHeaderSize + 4 * kAxisRecordSize;  // 80

  uint8_t Cmd = 0;
  uint8_t DataLen = 0;
  uint32_t DigitalIn = 0;
  uint32_t DigitalOut = 0;          // board bits
  uint16_t SpindleSpeedFactor = 0;  // 16384 = 100 %
  uint16_t SpindleSpeedValue = 0;
  uint16_t ProcessingState = 0;  // sf flags
  int32_t ProgramNo = 0;
  uint32_t BufCount = 0;  // bytes occupied in the FIFO
  uint16_t ToolNo = 0;
  uint16_t Feed = 0;
  std::array<TMotionInfoPkt, 4> Axis{};  // X, Y, Z, A

  // Exactly 80 bytes, else ERangeError.
  static TVeskoControllerDataRec FromBytes(std::span<const uint8_t> bytes);
  std::array<uint8_t, kSize> Bytes() const;
};

struct TVeskoDeviceContextInfo {
  static constexpr size_t kSize = 18;

  uint8_t Cmd = 0;
  std::array<char, 2> ID{};
  std::array<uint8_t, 2> Version{};  // major, minor
  uint8_t AxesCount = 0;
  uint8_t WidthAcceleration = 0;
  uint8_t WidthSpeed = 0;
  uint8_t WidthPosition = 0;
  uint8_t TicksPerStepNumerator = 0;
  uint32_t MainClockRate = 0;  // Hz
  uint32_t SQFifoBufSize = 0;  // bytes

  static TVeskoDeviceContextInfo FromBytes(std::span<const uint8_t> bytes);
  std::array<uint8_t, kSize> Bytes() const;
};

}  // namespace nelvo::machine
