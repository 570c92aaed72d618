/*
 * Translates the pendant's 32-bit key word into key numbers, text and jog direction bits. A single
 * table assigns bits to keys; KeyBit turns an entry into a mask, and the other functions test keys
 * through it, so a changed bit assignment is a change to the table alone. Nothing is kept between
 * calls.
 */
#include "machine/pendant/PendantKeys.h"

#include <array>

namespace nelvo::machine {

namespace {

constexpr int NoBit = -1;

// Bit number of each key, index = key number; key 1 has no bit.
constexpr std::array<int, MAX_KEY + 1> KeyBitNumber{
    NoBit, NoBit, 4, 6, 7, 12, 3, 23, 0, 20, 18, 11, 1, 26, 25, 8, 24, 27, 10, 14, 31, 17, 15, 2};

constexpr uint16_t XPlus = 1;
constexpr uint16_t XMinus = 2;
constexpr uint16_t YPlus = 4;
constexpr uint16_t YMinus = 8;
constexpr uint16_t ZPlus = 16;
constexpr uint16_t ZMinus = 32;
constexpr uint16_t APlus = 64;
constexpr uint16_t AMinus = 128;

struct KeypadEntry {
  int key;
  uint16_t adds;
};

constexpr std::array<KeypadEntry, 8> XyKeypad{{
    {2, XMinus | YPlus},
    {3, YPlus},
    {4, XPlus | YPlus},
    {6, XMinus},
    {7, XPlus},
    {8, XMinus | YMinus},
    {9, YMinus},
    {10, XPlus | YMinus},
}};

bool Down(uint32_t keys, int key) {
  return (keys & KeyBit(key)) != 0;
}

// Opposite directions of one axis cancel each other.
uint16_t CancelOpposite(uint16_t word, uint16_t both) {
  return (word & both) == both ? static_cast<uint16_t>(word & ~both) : word;
}

}  // namespace

uint32_t KeyBit(int key) {
  // The range test must come first, since it guards the table index.
  if (key < MIN_KEY || key > MAX_KEY || KeyBitNumber[static_cast<size_t>(key)] == NoBit) {
    return 0;
  }
  // The shift is done on an unsigned 32-bit one because key 20 uses bit 31, giving 0x80000000.
  return uint32_t{1} << KeyBitNumber[static_cast<size_t>(key)];
}

int KeyPressed(uint32_t KeyFlags, uint16_t KeyNo) {
  return (KeyFlags & KeyBit(KeyNo)) != 0 ? 1 : 0;
}

int KeyCodeToKey(uint32_t Value, int& Key) {
  Key = -1;
  for (int key = MIN_KEY; key <= MAX_KEY; ++key) {
    if (Down(Value, key)) {
      Key = key;
      break;
    }
  }
  return Key;
}

int KeyStringFromKeys(uint32_t Value, std::string& Key) {
  for (int key = MIN_KEY; key <= MAX_KEY; ++key) {
    if (Down(Value, key)) {
      Key += "Key" + std::to_string(key) + "  ";
    }
  }
  return 0;
}

uint16_t DecodeCursorKeys(uint32_t Keys) {
  uint16_t word = 0;
  for (const KeypadEntry& entry : XyKeypad) {
    if (Down(Keys, entry.key)) {
      word |= entry.adds;
    }
  }
  if (Down(Keys, 5)) {
    word |= ZPlus;
  } else if (Down(Keys, 11)) {
    word |= ZMinus;
  }
  // Tested apart from z, so that both axes can move at once.
  if (Down(Keys, 14)) {
    word |= APlus;
  } else if (Down(Keys, 12)) {
    word |= AMinus;
  }
  // Cancelling waits until all keys are merged. Keys 2 and 4 together give 2 | 4 | 1 = 7; the x
  // pair drops out and 4, plain y plus, remains.
  word = CancelOpposite(word, XPlus | XMinus);
  return CancelOpposite(word, YPlus | YMinus);
}

}  // namespace nelvo::machine
