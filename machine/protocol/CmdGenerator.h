#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

// Builds one sequence block in place: [block code][data length] followed by
// sub-commands [code][data length][little-endian data]. Each Add writes its
// fields in the order of its name (Byte 8, Word 16 unsigned, Long 32
// signed). The nested forms (Byte_Byte first) carry an inner code and data
// length, written as given, after the outer header.
//
// The buffer is fixed: an Add or AddBlock that would pass its last byte
// raises platform::ERangeError and leaves buffer and Index as they were, so
// a block that could not be sent is never damaged by one more sub-command.
class TCmdGenerator {
public:
  static constexpr std::size_t kBufferSize = 1024;

  explicit TCmdGenerator(std::uint8_t startupCmd);

  void ClearBuf();
  const std::uint8_t* GetBufPtr() const { return mBuffer.data(); }
  // Finalises the header and returns the block length; a data length above
  // 255 is a range error and leaves the length byte as it was.
  std::int32_t GetBufSize();
  // The block as it stands, Buffer[0 .. Index - 1].
  std::span<const std::uint8_t> Block() const { return std::span(mBuffer).first(Index()); }
  std::int32_t Index() const { return static_cast<std::int32_t>(mIndex); }
  std::uint8_t StartupCommand() const { return mStartupCommand; }

  // Raw bytes without a sub-command header.
  void AddBlock(std::span<const std::uint8_t> data);

  void Add(std::uint8_t cmd);
  void Add_Byte(std::uint8_t cmd, std::uint8_t p1);
  void Add_Word(std::uint8_t cmd, std::uint16_t p1);
  void Add_Byte_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2);
  void Add_Byte_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::uint16_t p2, std::uint16_t p3);
  void Add_Byte_Byte_Byte(std::uint8_t cmd, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);
  void Add_Byte_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2, std::int32_t p3);
  void Add_Byte_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                    std::uint16_t p3, std::uint16_t p4, std::uint16_t p5);
  void Add_Byte_Long_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                         std::int32_t p3, std::uint16_t p4, std::uint16_t p5,
                                         std::uint16_t p6);
  void Add_Byte_Long_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2, std::int32_t p3,
                               std::int32_t p4);
  void Add_Byte_Long_Long_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                              std::int32_t p3, std::int32_t p4, std::uint16_t p5,
                                              std::uint16_t p6, std::uint16_t p7);
  void Add_Byte_Long_Long_Long_Long(std::uint8_t cmd, std::uint8_t p1, std::int32_t p2,
                                    std::int32_t p3, std::int32_t p4, std::int32_t p5);
  void Add_Byte_Long_Long_Long_LONG_Word_Word_Word(std::uint8_t cmd, std::uint8_t p1,
                                                   std::int32_t p2, std::int32_t p3,
                                                   std::int32_t p4, std::int32_t p5,
                                                   std::uint16_t p6, std::uint16_t p7,
                                                   std::uint16_t p8);
  // These take a wider code and refuse one above 255 with a range error.
  void Add_Long(std::int32_t cmd, std::int32_t p1);
  void Add_Long_Long(std::int32_t cmd, std::int32_t p1, std::int32_t p2);
  void Add_Long_Long_Long(std::int32_t cmd, std::int32_t p1, std::int32_t p2, std::int32_t p3);
  void Add_Word_Word_Byte(std::uint16_t cmd, std::uint16_t p1, std::uint16_t p2, std::uint8_t p3);
  // Nested: p1 goes out widened to an unsigned long.
  void Add_Byte_Byte_Word(std::uint8_t cmd, std::uint8_t cmd2, std::uint8_t dataLen2,
                          std::uint16_t p1);
  void Add_Byte_Byte_Long_Long_Long_Long(std::uint8_t cmd, std::uint8_t cmd2, std::uint8_t dataLen2,
                                         std::uint8_t p1, std::int32_t p2, std::int32_t p3,
                                         std::int32_t p4, std::int32_t p5);
  void Add_Byte_Byte_Long_Long_Long_Long_Word_Word_Word(std::uint8_t cmd, std::uint8_t cmd2,
                                                        std::uint8_t dataLen2, std::uint8_t p1,
                                                        std::int32_t p2, std::int32_t p3,
                                                        std::int32_t p4, std::int32_t p5,
                                                        std::uint16_t p6, std::uint16_t p7,
                                                        std::uint16_t p8);

private:
  // One sub-command with its header; nothing is written unless all fits.
  template <typename... Fields>
  void Append(std::uint8_t cmd, Fields... fields) {
    constexpr std::size_t dataLen = (std::size_t{0} + ... + sizeof(Fields));
    static_assert(dataLen <= 255);
    TByteWriter w(Reserve(2 + dataLen));
    w.Byte(cmd).Byte(static_cast<std::uint8_t>(dataLen));
    (w.Value(fields), ...);
  }
  // The next count bytes of the buffer, Index moved past them, or a range
  // error with nothing changed.
  std::span<std::uint8_t> Reserve(std::size_t count);

  std::array<std::uint8_t, kBufferSize> mBuffer{};
  std::size_t mIndex = 2;
  std::uint8_t mStartupCommand;
};

}  // namespace nelvo::machine::protocol
