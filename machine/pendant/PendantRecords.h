#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The records that travel inside the pendant's frames, little-endian and
// without padding. Each packs to and unpacks from its exact wire size; an
// unpack of any other size is a range error, never a partial record.
namespace nelvo::machine {

// State flags of TNHWparams::State: the jog step selection in the low two
// bits, then single flags.
inline constexpr uint16_t pfJOGG_OFF = 0;
inline constexpr uint16_t pfJOGG0_001 = 1;
inline constexpr uint16_t pfJOGG0_010 = 2;
inline constexpr uint16_t pfJOGG0_100 = 3;
inline constexpr uint16_t pfAXIS_LOCKED = 4;  // wheel locked
inline constexpr uint16_t pfTIMEOUT = 8;
inline constexpr uint16_t pfRUN_AUTO = 16;   // automatic mode shown
inline constexpr uint16_t pfBUZZER_EN = 32;  // buzzer enabled

// The pendant state.
struct TNHWparams {
  static constexpr size_t kSize = 13;

  uint32_t Keys = 0;   // one bit per key held (PendantKeys.h)
  uint16_t Feed = 0;   // potentiometer 1
  uint16_t Speed = 0;  // potentiometer 2
  uint16_t State = 0;  // pf flags
  uint16_t LedState = 0;
  uint8_t KeyEventCount = 0;  // key events waiting in the pendant

  std::array<uint8_t, kSize> pack() const;
  static TNHWparams unpack(std::span<const uint8_t> bytes);
  bool operator==(const TNHWparams&) const = default;
};

// Event types of TNHWKeyEvent.
inline constexpr uint8_t evNHW_KEYNOTHING = 0;
inline constexpr uint8_t evNHW_KEYPRESS = 1;
inline constexpr uint8_t evNHW_KEYUP = 2;
inline constexpr uint8_t evNHW_KEYDOWN = 3;

// One key event queued in the pendant.
struct TNHWKeyEvent {
  static constexpr size_t kSize = 5;

  uint32_t Keys = 0;  // key bits of the event
  uint8_t EventType = evNHW_KEYNOTHING;

  std::array<uint8_t, kSize> pack() const;
  static TNHWKeyEvent unpack(std::span<const uint8_t> bytes);
  bool operator==(const TNHWKeyEvent&) const = default;
};

// The jog parameters of one axis. The settings file keeps accelerations in
// mm/s2 (the value / 1000) and speeds in mm/min (the value / 1000 x 60).
struct TNHWAxisDescriptor {
  static constexpr size_t kSize = 40;

  std::array<uint16_t, 4> JoggMultiplyer{};  // wheel multipliers of the four jog steps
  uint16_t CurrentMultiplyer = 0;
  int32_t aI = 0;         // acceleration, um/s2
  int32_t aII = 0;        // deceleration, um/s2
  int32_t dvUpMax = 0;    // speed step up, um/s
  int32_t dvDownMax = 0;  // speed step down, um/s
  int32_t vI = 0;         // speeds I to III, um/s
  int32_t vII = 0;
  int32_t vIII = 0;
  uint16_t Resolution = 0;

  std::array<uint8_t, kSize> pack() const;
  static TNHWAxisDescriptor unpack(std::span<const uint8_t> bytes);
  bool operator==(const TNHWAxisDescriptor&) const = default;
};

// The potentiometer limits of the wheel.
struct TNHWWheelDescriptor {
  static constexpr size_t kSize = 8;

  uint16_t ValMinRight = 0;
  uint16_t ValMaxRight = 0;
  uint16_t ValMinLeft = 0;
  uint16_t ValMaxLeft = 0;

  std::array<uint8_t, kSize> pack() const;
  static TNHWWheelDescriptor unpack(std::span<const uint8_t> bytes);
  bool operator==(const TNHWWheelDescriptor&) const = default;
};

// The wheel's position.
struct TWheelParams {
  static constexpr size_t kSize = 4;

  int32_t Position = 0;

  std::array<uint8_t, kSize> pack() const;
  static TWheelParams unpack(std::span<const uint8_t> bytes);
  bool operator==(const TWheelParams&) const = default;
};

}  // namespace nelvo::machine
