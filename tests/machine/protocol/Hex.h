/*
 * Converts between byte vectors and spaced hex text, so that the tests can state and compare
 * payloads as readable strings.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace nelvo::machine::protocol::test {

// "24 01 F8" -> bytes; keeps the fixtures as they read in a line trace.
inline std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    // std::stoul throws on a pair that does not start with a hex digit.
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  return bytes;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    // Two digits, the space and the terminating zero.
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X ", b);
    text += buf;
  }
  // Empty input gives empty text; pop_back on an empty string would be undefined.
  if (!text.empty()) {
    text.pop_back();
  }
  return text;
}

}  // namespace nelvo::machine::protocol::test
