/*
 * Assembles a sequence block in a fixed buffer whose first two bytes are kept for the block
 * header. Every addition, raw or with its own header, claims space through Reserve, which moves
 * the write index. The block's length byte is not kept up to date on the way: GetBufSize fills it
 * in, so it has to be called after the last addition and before the bytes are used. ClearBuf then
 * starts the next block with the same block code.
 */
#include "machine/protocol/CmdGenerator.h"

#include <algorithm>
#include <string>

#include "machine/protocol/CheckedSpan.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

// A plain cast would keep only the low byte, so 300 would go out as 44, a different code. The
// check runs before Append is entered, so a refused code leaves the block unchanged.
std::uint8_t CheckedCode(std::int32_t cmd) {
  if (cmd < 0 || cmd > 255) {
    throw platform::ERangeError("Sub-command code " + std::to_string(cmd) + " is outside 0..255");
  }
  return static_cast<std::uint8_t>(cmd);
}

}  // namespace

TCmdGenerator::TCmdGenerator(std::uint8_t startupCmd) : mStartupCommand(startupCmd) {
  ClearBuf();
}

void TCmdGenerator::ClearBuf() {
  mBuffer.fill(0);
  mBuffer[0] = mStartupCommand;
  // The first sub-command starts after the block code and the length byte, which stays zero until
  // GetBufSize.
  mIndex = 2;
}

std::int32_t TCmdGenerator::GetBufSize() {
  // Counts everything after the block header, including the two header bytes of each sub-command.
  // One Add_Byte_Long takes 2 + 1 + 4 = 7 bytes, so the index is 9, the length byte 7 and the
  // returned size 9.
  const std::size_t dataLen = mIndex - 2;
  // The buffer holds more than one length byte can express, and additions test only the buffer's
  // end. A block with over 255 data bytes is therefore refused here and not while it is being
  // built.
  if (dataLen > 255) {
    throw platform::ERangeError("Block data length " + std::to_string(dataLen) +
                                " does not fit its length byte");
  }
  mBuffer[0] = mStartupCommand;
  mBuffer[1] = static_cast<std::uint8_t>(dataLen);
  return Index();
}

std::span<std::uint8_t> TCmdGenerator::Reserve(std::size_t count) {
  // Throws before the index moves, which is what leaves the block intact when an addition does not
  // fit.
  auto bytes = CheckedSubspan(std::span<std::uint8_t>(mBuffer), mIndex, count, "add");
  mIndex += count;
  return bytes;
}

// The bytes count towards the block's data length like any others; empty data changes nothing.
void TCmdGenerator::AddBlock(std::span<const std::uint8_t> data) {
  std::ranges::copy(data, Reserve(data.size()).begin());
}

// With no fields the sub-command is just its code and a data length of 0, two bytes in all.
void TCmdGenerator::Add(std::uint8_t cmd) {
  Append(cmd);
}

void TCmdGenerator::Add_Byte(std::uint8_t cmd, std::uint8_t p1) {
  Append(cmd, p1);
}

void TCmdGenerator::Add_Word(std::uint8_t cmd, std::uint16_t p1) {
  Append(cmd, p1);
}

// The parameter types set the wire format, because Append takes each field's size from its type:
// here 1 + 4 = 5 data bytes. Widening a parameter would change what is sent.
void TCmdGenerator::Add_Byte_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2) {
  Append(cmd, p1, p2);
}

void TCmdGenerator::Add_Byte_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::uint16_t p2,
                                       std::uint16_t p3) {
  Append(cmd, p1, p2, p3);
}

void TCmdGenerator::Add_Byte_Byte_Byte(std::uint8_t cmd, std::uint8_t p1, std::uint8_t p2,
                                       std::uint8_t p3) {
  Append(cmd, p1, p2, p3);
}

void TCmdGenerator::Add_Byte_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                       std::int32_t p3) {
  Append(cmd, p1, p2, p3);
}

void TCmdGenerator::Add_Byte_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                                 std::uint16_t p3, std::uint16_t p4,
                                                 std::uint16_t p5) {
  Append(cmd, p1, p2, p3, p4, p5);
}

void TCmdGenerator::Add_Byte_Long_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1,
                                                      std::int32_t p2, std::int32_t p3,
                                                      std::uint16_t p4, std::uint16_t p5,
                                                      std::uint16_t p6) {
  Append(cmd, p1, p2, p3, p4, p5, p6);
}

void TCmdGenerator::Add_Byte_Long_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                            std::int32_t p3, std::int32_t p4) {
  Append(cmd, p1, p2, p3, p4);
}

void TCmdGenerator::Add_Byte_Long_Long_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1,
                                                           std::int32_t p2, std::int32_t p3,
                                                           std::int32_t p4, std::uint16_t p5,
                                                           std::uint16_t p6, std::uint16_t p7) {
  Append(cmd, p1, p2, p3, p4, p5, p6, p7);
}

void TCmdGenerator::Add_Byte_Long_Long_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                                 std::int32_t p3, std::int32_t p4,
                                                 std::int32_t p5) {
  Append(cmd, p1, p2, p3, p4, p5);
}

void TCmdGenerator::Add_Byte_Long_Long_Long_LONG_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1,
                                                                std::int32_t p2, std::int32_t p3,
                                                                std::int32_t p4, std::int32_t p5,
                                                                std::uint16_t p6, std::uint16_t p7,
                                                                std::uint16_t p8) {
  Append(cmd, p1, p2, p3, p4, p5, p6, p7, p8);
}

// Only p1 is sent as a long. The code still takes one byte, so the data length is 4.
void TCmdGenerator::Add_Long(std::int32_t cmd, std::int32_t p1) {
  Append(CheckedCode(cmd), p1);
}

void TCmdGenerator::Add_Long_Long(std::int32_t cmd, std::int32_t p1, std::int32_t p2) {
  Append(CheckedCode(cmd), p1, p2);
}

void TCmdGenerator::Add_Long_Long_Long(std::int32_t cmd, std::int32_t p1, std::int32_t p2,
                                       std::int32_t p3) {
  Append(CheckedCode(cmd), p1, p2, p3);
}

void TCmdGenerator::Add_Word_Word_Byte(std::uint16_t cmd, std::uint16_t p1, std::uint16_t p2,
                                       std::uint8_t p3) {
  Append(CheckedCode(cmd), p1, p2, p3);
}

// The outer data length is 6: inner code, inner length and the four bytes of p1. A p1 of 0x0102
// goes out as 02 01 00 00.
void TCmdGenerator::Add_Byte_Byte_Word(std::uint8_t cmd, std::uint8_t cmd2, std::uint8_t dataLen2,
                                       std::uint16_t p1) {
  Append(cmd, cmd2, dataLen2, std::uint32_t{p1});
}

void TCmdGenerator::Add_Byte_Byte_Long_Long_Long_Long(std::uint8_t cmd, std::uint8_t cmd2,
                                                      std::uint8_t dataLen2, std::uint8_t p1,
                                                      std::int32_t p2, std::int32_t p3,
                                                      std::int32_t p4, std::int32_t p5) {
  Append(cmd, cmd2, dataLen2, p1, p2, p3, p4, p5);
}

// The outer data length is 25: two bytes of inner header, one byte, four longs and three words.
// The inner fields alone make 23.
void TCmdGenerator::Add_Byte_Byte_Long_Long_Long_Long_Word_Word_Word(
    std::uint8_t cmd, std::uint8_t cmd2, std::uint8_t dataLen2, std::uint8_t p1, std::int32_t p2,
    std::int32_t p3, std::int32_t p4, std::int32_t p5, std::uint16_t p6, std::uint16_t p7,
    std::uint16_t p8) {
  Append(cmd, cmd2, dataLen2, p1, p2, p3, p4, p5, p6, p7, p8);
}

}  // namespace nelvo::machine::protocol
