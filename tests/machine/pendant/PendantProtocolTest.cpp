/*
 * Pins the pendant's wire format and key decoding on plain byte vectors, with no port, driver or
 * clock involved. Requests are compared with complete frames written out in hex, and replies are
 * built with the shared frame builder and then spoiled in one way each. Records are packed,
 * checked at the byte level and unpacked again, so a wrong offset shows even where a round trip
 * would still agree. The key tests go from single key bits to the direction word that the cursor
 * keypad yields.
 */
#include "machine/pendant/PendantProtocol.h"

#include <gtest/gtest.h>

#include "machine/pendant/PendantKeys.h"
#include "machine/pendant/PendantRecords.h"
#include "machine/protocol/SerialFrame.h"
#include "platform/Exceptions.h"
#include "tests/machine/protocol/Hex.h"

namespace nelvo::machine {
namespace {

using protocol::test::Hex;
using protocol::test::ToHex;

// A frame is the start byte, a service byte, a length, the command, a data count, the data and one
// check byte. The length covers the command and the count too, so a request without data has
// length 02 and one with two data bytes has 04.
TEST(PendantProtocolTest, RequestsAreControllerFramesOfCommandLengthAndData) {
  EXPECT_EQ(ToHex(BuildPendantRequest(cmdSTATE, {})), "24 01 02 C8 00 C2");
  EXPECT_EQ(ToHex(BuildPendantRequest(cmdSET_LED, Hex("02 01"))), "24 01 04 CD 02 02 01 24");
  EXPECT_EQ(ToHex(BuildPendantRequest(cmdSET_STATE_FLAGS, Hex("20 00 01"))),
            "24 01 05 DA 03 20 00 01 A1");
  EXPECT_EQ(ToHex(BuildPendantRequest(cmdGET_KEYBUF, Hex("05"))), "24 01 03 C9 01 05 26");
  // With 253 data bytes the length is 253 + 2 = 255, the most its single byte can hold, and the
  // frame is 3 + 255 + 1 = 259 bytes long. One more data byte would need a length of 256, so it
  // throws instead of wrapping.
  EXPECT_EQ(BuildPendantRequest(cmdSET_AXIS, std::vector<uint8_t>(253)).size(), 259u);
  EXPECT_THROW(BuildPendantRequest(cmdSET_AXIS, std::vector<uint8_t>(254)), platform::ERangeError);
}

// A good reply to the hardware-version read ("1.2"), and what each damage
// does to it.
TEST(PendantProtocolTest, ReplyIsTakenOnlyWhenFrameCommandAndLengthMatch) {
  // In this frame the start byte is at index 0, the length (05) at index 2 and the data from index
  // 5. The damaged cases below rely on these positions.
  const std::vector<uint8_t> good = protocol::buildFrame(Hex("D7 03 31 2E 32"));
  const auto parsed = ParsePendantReply(good, cmdGET_HARDWARRE_VER, 3);
  ASSERT_TRUE(parsed);
  // The result keeps the command and the count in front, so the reply's data begins at its index
  // 2.
  EXPECT_EQ(ToHex(*parsed), "D7 03 31 2E 32");

  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    uint8_t command;
    int length;
  };
  // Copies the good frame and changes one byte without working out a new check byte.
  auto damaged = [&](size_t at, uint8_t value) {
    auto bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The expected command and length are arguments of each case, because a sound frame must also be
  // refused when it answers a different question. In "another data length" the frame is built
  // properly, but its count says 2 while three data bytes follow.
  const std::vector<Case> refused{
      {"start byte", damaged(0, 0x23), cmdGET_HARDWARRE_VER, 3},
      {"length byte", damaged(2, 0x06), cmdGET_HARDWARRE_VER, 3},
      {"check byte", damaged(7, good[7] ^ 0x01), cmdGET_HARDWARRE_VER, 3},
      {"one data bit", damaged(5, 0x30), cmdGET_HARDWARRE_VER, 3},
      {"another command", good, cmdSTATE, 3},
      {"another data length", protocol::buildFrame(Hex("D7 02 31 2E 32")), cmdGET_HARDWARRE_VER, 3},
      {"short", {good.begin(), good.end() - 1}, cmdGET_HARDWARRE_VER, 3},
      {"a byte too many",
       [&] {
         // The first nine bytes are still a perfect reply, so this shows that the size must match
         // exactly, not merely suffice.
         auto bytes = good;
         bytes.push_back(0);
         return bytes;
       }(),
       cmdGET_HARDWARRE_VER, 3},
      {"expected length out of range", good, cmdGET_HARDWARRE_VER, -1},
      {"empty", {}, cmdSTATE, 0},
  };
  for (const Case& c : refused) {
    // The case name is printed on failure, since the loop alone would not tell which damage was
    // accepted.
    EXPECT_FALSE(ParsePendantReply(c.reply, c.command, c.length)) << c.what;
  }
  // A bare acknowledgement carries no data.
  EXPECT_TRUE(ParsePendantReply(protocol::buildFrame(Hex("CD 00")), cmdSET_LED, 0));
}

// Multi-byte fields go low byte first. Values such as 0x0201 and 0x0403 pack to 01 02 03 04, so a
// swapped byte or field is visible in the hex text.
TEST(PendantProtocolTest, RecordsLieAtTheirOffsets) {
  TNHWparams state;
  state.Keys = 0x80000001;
  state.Feed = 0x0201;
  state.Speed = 0x0403;
  state.State = pfBUZZER_EN | pfJOGG0_010;
  state.LedState = 0x0605;
  state.KeyEventCount = 7;
  EXPECT_EQ(ToHex(state.pack()), "01 00 00 80 01 02 03 04 22 00 05 06 07");
  EXPECT_EQ(TNHWparams::unpack(state.pack()), state);

  TNHWAxisDescriptor axis;
  axis.JoggMultiplyer = {1, 2, 4, 40};
  axis.CurrentMultiplyer = 4;
  // These two accelerations start at offset 10, after the multipliers. 400000 is 0x00061A80 and
  // packs to 80 1A 06 00; -700000 is 0xFFF551A0 in two's complement and packs to A0 51 F5 FF.
  axis.aI = 400000;
  axis.aII = -700000;
  axis.dvUpMax = 1;
  axis.dvDownMax = -2;
  axis.vI = 11667;
  // The largest and smallest 32-bit values must survive the round trip with their signs.
  // Resolution at 65535 shows that its two bytes are read back as unsigned.
  axis.vII = 0x7FFFFFFF;
  axis.vIII = INT32_MIN;
  axis.Resolution = 65535;
  const auto bytes = axis.pack();
  EXPECT_EQ(ToHex(std::span(bytes).subspan(10, 8)), "80 1A 06 00 A0 51 F5 FF");
  EXPECT_EQ(ToHex(std::span(bytes).subspan(38, 2)), "FF FF");
  EXPECT_EQ(TNHWAxisDescriptor::unpack(bytes), axis);

  const TNHWKeyEvent event{0x00800040, evNHW_KEYDOWN};
  EXPECT_EQ(ToHex(event.pack()), "40 00 80 00 03");
  EXPECT_EQ(TNHWKeyEvent::unpack(event.pack()), event);
  const TNHWWheelDescriptor wheel{512, 120, 121, 513};
  EXPECT_EQ(ToHex(wheel.pack()), "00 02 78 00 79 00 01 02");
  EXPECT_EQ(TNHWWheelDescriptor::unpack(wheel.pack()), wheel);
  EXPECT_EQ(TWheelParams::unpack(TWheelParams{-5}.pack()).Position, -5);
}

// Each size is one byte off the record's own, apart from the empty input at the end: 12 and 14
// around 13, 39 for 40, 4 for 5 and 9 for 8. Input that is too long is refused just like input
// that is too short.
TEST(PendantProtocolTest, RecordsUnpackOnlyFromTheirExactSize) {
  const std::vector<uint8_t> twelve(12), fourteen(14);
  EXPECT_THROW(TNHWparams::unpack(twelve), platform::ERangeError);
  EXPECT_THROW(TNHWparams::unpack(fourteen), platform::ERangeError);
  EXPECT_THROW(TNHWAxisDescriptor::unpack(std::vector<uint8_t>(39)), platform::ERangeError);
  EXPECT_THROW(TNHWKeyEvent::unpack(std::vector<uint8_t>(4)), platform::ERangeError);
  EXPECT_THROW(TNHWWheelDescriptor::unpack(std::vector<uint8_t>(9)), platform::ERangeError);
  EXPECT_THROW(TWheelParams::unpack({}), platform::ERangeError);
}

// Collects the bits in seen, so two keys sharing a bit fail at the second one. KeyCodeToKey must
// invert KeyBit, giving the key both as its return value and through the reference.
TEST(PendantKeysTest, EveryKeyButOneHasItsOwnBit) {
  uint32_t seen = 0;
  for (int key = 2; key <= MAX_KEY; ++key) {
    const uint32_t bit = KeyBit(key);
    EXPECT_EQ(__builtin_popcount(bit), 1) << key;
    EXPECT_EQ(seen & bit, 0u) << key;
    seen |= bit;
    int found = 0;
    EXPECT_EQ(KeyCodeToKey(bit, found), key);
    EXPECT_EQ(found, key);
  }
  // Key 1 and numbers outside the key range map to 0, so OR-ing them into a mask changes nothing.
  // Bit positions don't follow key numbers: key 7 has bit 23 and key 20 has bit 31.
  EXPECT_EQ(KeyBit(1), 0u);
  EXPECT_EQ(KeyBit(0), 0u);
  EXPECT_EQ(KeyBit(24), 0u);
  EXPECT_EQ(KeyBit(7), 1u << 23);
  EXPECT_EQ(KeyBit(20), 1u << 31);
}

TEST(PendantKeysTest, KeyHelpers) {
  EXPECT_EQ(KeyPressed(0x80000000, 20), 1);
  EXPECT_EQ(KeyPressed(0xFFFFFFFF, 1), 0);  // key 1 has no bit
  EXPECT_EQ(KeyPressed(0xFFFFFFFF, 0), 0);
  EXPECT_EQ(KeyPressed(0xFFFFFFFF, 24), 0);
  EXPECT_EQ(KeyPressed(0x7FFFFFFF, 20), 0);

  std::string text;
  // Keys are listed by rising number, whatever order the mask was built in, and each name is
  // followed by two spaces. With no key held, text that is already in the string stays as it was.
  EXPECT_EQ(KeyStringFromKeys(KeyBit(15) | KeyBit(3), text), 0);
  EXPECT_EQ(text, "Key3  Key15  ");
  text = "held: ";
  KeyStringFromKeys(0, text);
  EXPECT_EQ(text, "held: ");

  int key = 99;
  // Without a matching bit the output is overwritten with -1, so a caller can't go on with the old
  // 99. With keys 3 and 15 both held, the lower number is returned.
  EXPECT_EQ(KeyCodeToKey(0, key), -1);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(KeyCodeToKey(KeyBit(15) | KeyBit(3), key), 3);
}

TEST(PendantKeysTest, CursorKeypadDecodesToJogDirections) {
  struct Case {
    std::vector<int> keys;
    uint16_t word;
  };
  // The low bits are x plus 1, x minus 2, y plus 4 and y minus 8, and diagonal keys set two of
  // them: key 8 gives 2 + 8 = 10. Keys 2 and 4 together give both x bits, which cancel, and leave
  // y plus, 4. The pairs 5/11 and 14/12 don't cancel; one key of each pair takes precedence.
  const std::vector<Case> cases{
      {{}, 0},
      {{6, 7}, 0},     // x plus and minus cancel
      {{2, 4}, 4},     // x cancels, y plus stays
      {{5, 11}, 16},   // key 5 wins
      {{14, 12}, 64},  // key 14 wins
      {{11}, 32},
      {{12}, 128},
      {{8}, 10},    // x minus, y minus
      {{10}, 9},    // x plus, y minus
      {{3, 9}, 0},  // y cancels
      {{2, 5, 14}, 2 | 4 | 16 | 64},
      {{1, 13, 15, 16, 23}, 0},  // keys off the keypad
  };
  for (const Case& c : cases) {
    uint32_t bits = 0;
    for (int key : c.keys) {
      bits |= KeyBit(key);
    }
    EXPECT_EQ(DecodeCursorKeys(bits), c.word) << ::testing::PrintToString(c.keys);
  }
}

}  // namespace
}  // namespace nelvo::machine
