/*
 * Turns speeds, accelerations and times into the integrator's integers, packs them into motion
 * packets, and works out in whole numbers what a packet does to an axis. The conversions that give
 * integers run in long double and round once at the end, through RoundChecked. The packet sums are
 * formed in 128 bits, and Fit64 brings them back to 64.
 */
#include "machine/vesko/FpgaFormat.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine {

namespace {

constexpr long double kScale = static_cast<long double>(TicksPerStep);
constexpr long double kClock = static_cast<long double>(fIntegrator);

using Wide = __int128;

int64_t Fit64(Wide value) {
  if (value < std::numeric_limits<int64_t>::min() || value > std::numeric_limits<int64_t>::max()) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<int64_t>(value);
}

// Far beyond any move, and small enough that no product below overflows.
constexpr uint64_t kMaxTicks = uint64_t{1} << 48;

Wide Ticks(uint64_t T) {
  if (T > kMaxTicks) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<Wide>(T);
}

}  // namespace

// The layout is time at 0, four accelerations from 4 and four velocities from 12: 4 + 4*2 + 4*5 =
// 32 bytes. FromBytes must read in the same order.
std::array<uint8_t, TAdpkt::kSize> TAdpkt::Bytes() const {
  std::array<uint8_t, kSize> out{};
  protocol::TByteWriter w(out);
  w.DWord(time).Values(Acceleration);
  for (const VelocityType& v : Velocity) {
    w.Bytes(v);
  }
  return out;
}

TAdpkt TAdpkt::FromBytes(std::span<const uint8_t> bytes) {
  auto r = protocol::TByteReader::Exact(bytes, kSize, "TAdpkt");
  TAdpkt pkt;
  pkt.time = r.DWord();
  pkt.Acceleration = r.Values<int16_t, 4>();
  for (VelocityType& v : pkt.Velocity) {
    const auto b = r.Bytes(v.size());
    std::copy(b.begin(), b.end(), v.begin());
  }
  return pkt;
}

// 600 mm/min at 0.01 mm/step is 1000 steps/s; 1000 * 2^44 / 50,000,000 rounds to 351,843,721.
int64_t VeloctitToiVel(long double Velocity, long double Resolution) {
  return RoundChecked<int64_t>(Velocity / 60 / Resolution * kScale / kClock);
}

VelocityType vTovValue(long double Velocity, long double Resolution) {
  return VelToVelType(RoundChecked<int64_t>(Velocity * kScale / Resolution / kClock));
}

// The clock divides twice, as an acceleration is per second squared: 1000 mm/s² at 0.01 mm/step
// gives 703.69, rounded to 704.
int32_t aToaValue(long double a, long double aResolution) {
  return RoundChecked<int32_t>(a * kScale / kClock / (aResolution * kClock));
}

int32_t aToaValue(long double a, long double aResolution, int) {
  return aToaValue(a, aResolution);
}

int32_t CalcAccelleration(long double accelleration, long double Resolution) {
  return RoundChecked<int32_t>(kScale * accelleration / kClock / kClock / Resolution);
}

// 32 bits hold about 85.9 s of ticks; longer times raise ERangeError.
uint32_t tTotVal(long double time) {
  return RoundChecked<uint32_t>(time * kClock);
}

long double sTosValue(long double s, int, long double aResolution) {
  return s * kScale / aResolution;
}

long double sValueTos(long double AValue, int, long double aResolution) {
  return AValue * aResolution / kScale;
}

// The range check makes the dropped upper 24 bits mere copies of the sign, so -1 becomes five 0xFF
// bytes and reads back unchanged.
VelocityType VelToVelType(int64_t Velocity) {
  if (Velocity < kMinVelocityValue || Velocity > kMaxVelocityValue) {
    throw platform::ERangeError("Range check error");
  }
  VelocityType out{};
  const auto raw = static_cast<uint64_t>(Velocity);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(raw >> (8 * i));
  }
  return out;
}

int64_t VelTypeToVelocity(const VelocityType& Vel) {
  uint64_t raw = 0;
  for (size_t i = 0; i < Vel.size(); ++i) {
    raw |= uint64_t{Vel[i]} << (8 * i);
  }
  const auto value = static_cast<int64_t>(raw);
  // Bit 39 is the sign of the wire form; when set, 2^40 is taken off, so 2^40 - 1 becomes -1.
  return (raw & (uint64_t{1} << 39)) != 0 ? value - (int64_t{1} << 40) : value;
}

// With v = 100, a = 10 and T = 4 the ticks add 100, 110, 120 and 130, and the formula gives 400 +
// 10*6 = 460.
int64_t PacketTravel(int64_t v, int64_t a, uint64_t T) {
  const Wide t = Ticks(T);
  // T*(T-1) is even, so the halving is exact.
  return Fit64(Wide{v} * t + Wide{a} * (t * (t - 1) / 2));
}

int64_t PacketEndVelocity(int64_t v, int64_t a, uint64_t T) {
  return Fit64(Wide{v} + Wide{a} * Ticks(T));
}

}  // namespace nelvo::machine
