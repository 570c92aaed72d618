/*
 * Pins the number formats that motion data takes on its way to the board. Physical values are
 * scaled, rounded and range-checked into raw integers, velocities are packed into five bytes, and
 * both go into a 32-byte packet. The last test covers the integer sums that predict where such a
 * packet leaves an axis. The constants checked here recur as expected values in the cursor and
 * controller tests.
 */
#include "machine/vesko/FpgaFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(const VelocityType& v) {
  return Bytes(v.begin(), v.end());
}

TEST(FpgaFormatTest, ConversionsRoundOnceInExtendedPrecision) {
  EXPECT_EQ(VeloctitToiVel(6000, 0.005), 7036874418);
  EXPECT_EQ(aToaValue(100, 0.005), 141);
  EXPECT_EQ(aToaValue(-100, 0.005), -141);
  EXPECT_EQ(aToaValue(100, 0.001), 704);
  EXPECT_EQ(aToaValue(100, 0.001, 3), 704);
  EXPECT_EQ(CalcAccelleration(100, 0.005), 141);
  // The result fixes the scale at 50,000,000 ticks per unit of time. By that scale 86 would need
  // 4,300,000,000 ticks, which no longer fits 32 bits.
  EXPECT_EQ(tTotVal(0.056), 2800000u);
  EXPECT_EQ(tTotVal(0), 0u);
  EXPECT_EQ(Of(vTovValue(1.0, 0.001)), (Bytes{0x89, 0xB5, 0xF8, 0x14, 0x00}));
  // EXPECT_NEAR compares doubles, and near 1.76e16 neighbouring doubles lie 2 apart, so a
  // tolerance of 4 allows two such steps.
  EXPECT_NEAR(sTosValue(1.0, 0, 0.001), 1000.0L * TicksPerStep, 4);
  EXPECT_NEAR(sValueTos(1000.0L * TicksPerStep, 2, 0.001), 1.0L, 1e-15);
}

TEST(FpgaFormatTest, RoundingTakesHalvesToEven) {
  EXPECT_EQ(RoundChecked<int32_t>(2.5L), 2);
  EXPECT_EQ(RoundChecked<int32_t>(3.5L), 4);
  EXPECT_EQ(RoundChecked<int32_t>(-2.5L), -2);
  // The range applies to the rounded value: the input lies above the largest uint32_t but rounds
  // down onto it.
  EXPECT_EQ(RoundChecked<uint32_t>(4294967295.4L), 4294967295u);
}

TEST(FpgaFormatTest, ValuesOutsideTheirIntegerRaise) {
  EXPECT_THROW(tTotVal(86), platform::ERangeError);
  EXPECT_THROW(tTotVal(-0.001), platform::ERangeError);
  // NaN compares false with both limits, so a plain test for too small or too large would let it
  // through.
  EXPECT_THROW(tTotVal(std::numeric_limits<long double>::quiet_NaN()), platform::ERangeError);
  EXPECT_THROW(PktAcceleration(40000), platform::ERangeError);
  EXPECT_EQ(PktAcceleration(-32768), -32768);
  EXPECT_THROW(aToaValue(100, 0), platform::ERangeError);  // no resolution
  EXPECT_THROW(aToaValue(1e9, 0.001), platform::ERangeError);
  EXPECT_THROW(VeloctitToiVel(1e30, 0.001), platform::ERangeError);
  EXPECT_THROW(VelToVelType(kMaxVelocityValue + 1), platform::ERangeError);
  EXPECT_THROW(VelToVelType(kMinVelocityValue - 1), platform::ERangeError);
}

TEST(FpgaFormatTest, VelocitiesTravelAsFortyBitTwosComplement) {
  EXPECT_EQ(Of(VelToVelType(-1)), Bytes(5, 0xFF));
  EXPECT_EQ(VelTypeToVelocity({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1);
  EXPECT_EQ(VelTypeToVelocity({0, 0, 0, 0, 0x80}), kMinVelocityValue);
  for (int64_t v : {int64_t{0}, int64_t{9998800000}, kMaxVelocityValue, kMinVelocityValue,
                    int64_t{-4398800000}}) {
    EXPECT_EQ(VelTypeToVelocity(VelToVelType(v)), v) << v;
  }
}

TEST(FpgaFormatTest, AMotionPacketIsThirtyTwoBytesInItsFieldOrder) {
  TAdpkt pkt;
  pkt.time = 0x04030201;
  pkt.Acceleration = {-1, 2, 0x0102, 0};
  pkt.Velocity[0] = VelToVelType(1);
  pkt.Velocity[3] = VelToVelType(-2);
  const auto bytes = pkt.Bytes();
  Bytes expected{1, 2, 3, 4, 0xFF, 0xFF, 2, 0, 2, 1, 0, 0};         // time, accelerations
  expected.insert(expected.end(), {1, 0, 0, 0, 0});                 // X velocity at 12
  expected.insert(expected.end(), 10, 0);                           // Y, Z
  expected.insert(expected.end(), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF});  // A velocity at 27
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(TAdpkt::FromBytes(bytes), pkt);
  EXPECT_THROW(TAdpkt::FromBytes(Bytes(31)), platform::ERangeError);
}

TEST(FpgaFormatTest, PacketTravelIsExactInSixtyFourBits) {
  constexpr uint64_t tMax = 4080000000;
  // The travel is v*t + a*t*(t-1)/2, because the velocity grows after each tick: 4080001000 *
  // 4080000999 / 2 gives this value. A double could not hold it exactly.
  EXPECT_EQ(PacketTravel(0, 1, tMax + 1000), 8323204077960499500);
  // Splitting the same motion in two must not change the sum. The second part starts at tMax
  // because acceleration 1 over tMax ticks ends at that velocity.
  EXPECT_EQ(PacketTravel(0, 1, tMax) + PacketTravel(tMax, 1, 1000), 8323204077960499500);
  EXPECT_EQ(PacketTravel(-5, 3, 0), 0);
  EXPECT_EQ(PacketTravel(7, -2, 1), 7);
  EXPECT_EQ(PacketEndVelocity(3920000000, -2000, 2800000), -1680000000);
  EXPECT_THROW(PacketTravel(kMaxVelocityValue, 0, uint64_t{1} << 32), platform::ERangeError);
  EXPECT_THROW(PacketTravel(0, 1, uint64_t{1} << 60), platform::ERangeError);
}

}  // namespace
}  // namespace nelvo::machine
