#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nelvo::platform {
class TMemoSink;
}

// Small helpers of the ARM7 board driver.
namespace nelvo::machine {

// The upper and lower 16 bits of a 32-bit value.
constexpr uint32_t HiWord(uint32_t x) {
  return (x & 0xFFFF0000u) >> 16;
}
constexpr uint32_t LoWord(uint32_t x) {
  return x & 0xFFFFu;
}
// The two halves exchanged: the board sends its digital inputs this way.
constexpr uint32_t SwapWords(uint32_t Value) {
  return LoWord(Value) << 16 | HiWord(Value);
}

// The characters of Data up to its first zero byte, at most MaxSize - 1 of
// them: the width of a zero-terminated text field of MaxSize bytes.
std::string ByteArrayToStr(std::span<const uint8_t> Data, std::size_t MaxSize);

// Writes s to the memo whatever the debug switch says; nothing without memo.
void MemoAddStr(platform::TMemoSink* Memo, const std::string& s);

}  // namespace nelvo::machine
