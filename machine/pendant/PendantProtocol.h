#pragma once

// The hand-wheel pendant's serial protocol. The PC is always the master:
// one request, one reply of a length fixed by the command. Both travel in
// the controller's serial frame with the payload [command][n][n data bytes]:
//
//   +------+------+-------+-----+---+--------+-------+
//   | 0x24 | 0x01 | n + 2 | cmd | n | data   | CRC-8 |
//   +------+------+-------+-----+---+--------+-------+
//
// A reply is taken only when the frame checks out and its header repeats
// the request's command and the data length that command answers with;
// a key bit flipped on the line must never become a jog move.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nelvo::machine {

// Command codes.
inline constexpr uint8_t cmdSTATE = 200;
inline constexpr uint8_t cmdGET_KEYBUF = 201;
inline constexpr uint8_t cmdSETWHEELLOCK = 202;
inline constexpr uint8_t cmdSETJOGMODE = 203;  // named, never sent
inline constexpr uint8_t cmdSET_AUTOMATIC = 204;
inline constexpr uint8_t cmdSET_LED = 205;
inline constexpr uint8_t cmdSET_BUZZER = 206;
inline constexpr uint8_t cmdSET_AXIS_DESCRIPTOR = 207;
inline constexpr uint8_t cmdGET_AXIS_DESCRIPTOR = 208;
inline constexpr uint8_t cmdSET_WHEEL_DESCRIPTOR = 209;
inline constexpr uint8_t cmdGET_WHEEL_DESCRIPTOR = 210;
inline constexpr uint8_t cmdGET_WHEEL_PARAMS = 211;
inline constexpr uint8_t cmdCPU = 212;  // named, never sent
inline constexpr uint8_t cmdGET_FIRMWARE_VER = 213;
inline constexpr uint8_t cmdCOMPILATION = 214;
inline constexpr uint8_t cmdGET_HARDWARRE_VER = 215;
inline constexpr uint8_t cmdSET_DEFAULT_WHEEL_VALUES = 216;
inline constexpr uint8_t cmdSET_STATE_FLAGS = 218;
inline constexpr uint8_t cmdSET_AXIS_LED = 219;
inline constexpr uint8_t cmdSET_AXIS = 220;
inline constexpr uint8_t cmdWRITEEE_WHEEL_DESCRIPTOR = 223;  // named, never sent
inline constexpr uint8_t cmdREADEE_WHEEL_DESCRIPTOR = 224;   // named, never sent
inline constexpr uint8_t cdmGET_KEY_EVENT = 228;             // named, never sent

// Storage selector of the descriptor commands.
inline constexpr uint8_t rwRAM = 0;
inline constexpr uint8_t rwEEPROM = 1;

// Key events asked for at most in one key-buffer read.
inline constexpr uint8_t MAX_KEYEVENT_RD = 5;

// Request data one frame can carry: its length byte holds n + 2.
inline constexpr size_t MaxPendantRequestData = 253;
// The bytes a frame adds around its data: start, service, length, command,
// n, check byte.
inline constexpr size_t PendantFrameOverhead = 6;
// Reply data lengths fixed by their commands.
inline constexpr int StateReplyLength = 13;
inline constexpr int AxisDescriptorReplyLength = 42;
inline constexpr int WheelDescriptorReplyLength = 9;
inline constexpr int WheelParamsReplyLength = 4;
inline constexpr int VersionTextLength = 38;
inline constexpr int HardwareVersionLength = 3;
inline constexpr int StatusReplyLength = 1;

// The reply data length of a key-buffer read of count events: the count
// byte, the events and one byte more.
constexpr int KeyBufReplyLength(int count) {
  return 5 * count + 2;
}

// The request frame of a command; more than 253 data bytes is a range error.
std::vector<uint8_t> BuildPendantRequest(uint8_t command, std::span<const uint8_t> data);

// The reply's header and data (dataLength + 2 bytes, a view into reply), or
// nothing when reply is not exactly the frame that answers command with
// dataLength data bytes.
std::optional<std::span<const uint8_t>> ParsePendantReply(std::span<const uint8_t> reply,
                                                          uint8_t command, int dataLength);

}  // namespace nelvo::machine
