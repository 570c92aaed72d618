#pragma once

#include <cstdint>
#include <string>

// The pendant's keys, numbered 1..23, and the bit each has in the key word
// of the pendant state and of its key events.
namespace nelvo::machine {

inline constexpr int MIN_KEY = 1;
inline constexpr int MAX_KEY = 23;

inline constexpr int hwdKEY_JOG_RELAY = 15;
inline constexpr int hwdKEY_TOOL = 16;
inline constexpr int hwdKEY_W0X_R0X = 17;
inline constexpr int hwdKEY_START = 18;
inline constexpr int hwdKEY_STOP_RELOAD = 19;
inline constexpr int hwdKEY_SPINDLE = 20;
inline constexpr int hwdKEY_ESC_FILE = 21;
inline constexpr int hwdKEY_ESC = 21;
inline constexpr int hwdKEY_FN = 22;
inline constexpr int hwdKEY_ENTER = 23;

// The bit of a key in the key word; 0 for key 1, which has none, and for
// numbers outside 1..23.
uint32_t KeyBit(int key);

// 1 when KeyNo is 1..23 and its bit is set in KeyFlags, else 0.
int KeyPressed(uint32_t KeyFlags, uint16_t KeyNo);
// The lowest key number whose bit is set in Value, or -1; stored in Key
// and returned.
int KeyCodeToKey(uint32_t Value, int& Key);
// For each key whose bit is set, in order of number, "Key", the number and
// two spaces appended to Key. 0.
int KeyStringFromKeys(uint32_t Value, std::string& Key);

// Cursor bits of the jog directions: per axis i, bit 2i plus, bit 2i + 1
// minus (x 1 and 2, y 4 and 8, z 16 and 32, a 64 and 128).
//
// The keypad: keys 2 to 10 (but 5) are eight directions in the xy plane,
// keys 5 and 11 move z, keys 14 and 12 move a:
//
//     2  3  4        x-y+   y+   x+y+
//     6     7        x-          x+
//     8  9  10       x-y-   y-   x+y-
//
// Key 5 wins over key 11, key 14 over key 12; opposite x or y directions
// held together cancel.
uint16_t DecodeCursorKeys(uint32_t Keys);

}  // namespace nelvo::machine
