#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "platform/Exceptions.h"

// The number formats of the Vesko board's motion integrator and the
// conversions from millimetre units into them.
//
// The board runs a hardware integrator at 50 MHz. Positions are signed
// 64-bit counts of 1/2^44 step; a velocity is position units per tick and an
// acceleration velocity units per tick. A motion packet gives a number of
// ticks T and per axis a start velocity v and an acceleration a; on every
// tick the position grows by the velocity, then the velocity by a, so after
// the packet the axis has moved
//
//     v*T + a*T*(T-1)/2   and runs at   v + a*T.
//
// The host keeps its own position in the same integers, so it always knows
// where the board ends. Everything is computed in extended precision in the
// order the formulas are written, rounded once to nearest with halves to
// even; a rounded value that does not fit its integer raises ERangeError,
// it is never cut down.
namespace nelvo::machine {

inline constexpr int64_t fIntegrator = 50'000'000;  // Hz, one tick is 20 ns
inline constexpr int64_t cF_INTEGRATOR = fIntegrator;
inline constexpr int64_t TicksPerStep = int64_t{1} << 44;  // position units per step
inline constexpr int64_t cTICKS_PER_STEP = TicksPerStep;
inline constexpr int cVesko_MAX_AXES = 4;
inline constexpr int TPKT_DATA_SIZE = 34;  // type, length, up to 32 data bytes
inline constexpr int FIFO_BUF_SIZE = 16384;

// Board state flags: processing-state packet, state command and status.
inline constexpr uint16_t sfRUN = 1;  // cleared: pause
inline constexpr uint16_t sfAUTO = 2;
inline constexpr uint16_t sfFIFO_CLR = 4;  // the FIFO stays clear while set
inline constexpr uint16_t sfM30 = 8;
inline constexpr uint16_t sfT0X_REACHED = 16;

// Packet types of the sequence stream; a packet is [type][length][data].
inline constexpr uint8_t sCMD_SEQ_MOTION = 1;            // one TAdpkt
inline constexpr uint8_t sCMD_SET_PROCESSING_STATE = 2;  // flag, enable: 16-bit each
inline constexpr uint8_t sCMD_SET_DIGITAL_OUT = 3;       // value, mask: 32-bit each
inline constexpr uint8_t sCMD_SET_FEED = 4;              // 16-bit
inline constexpr uint8_t sCMD_SET_TOOL_NO = 8;           // 16-bit
inline constexpr uint8_t sCMD_SETSPINDLE_SPEED_RATE = 13;
inline constexpr uint8_t sCMD_SET_PROGAM_NO = 14;  // 32-bit, not negative
// All outputs at once (32-bit); only the queue rebuild sends it.
inline constexpr uint8_t sCMD_SET_DIGITAL_OUT_VALUE = 16;
inline constexpr uint8_t sCMD_SETSPINDLE_SPEED = 20;  // 16-bit
inline constexpr uint8_t sCMD_SET_FEED_RATE = 21;

// A velocity on the wire: the low 40 bits, two's complement, little-endian.
using VelocityType = std::array<uint8_t, 5>;
inline constexpr int64_t kMaxVelocityValue = (int64_t{1} << 39) - 1;
inline constexpr int64_t kMinVelocityValue = -(int64_t{1} << 39);

// The 32-byte motion packet.
struct TAdpkt {
  static constexpr size_t kSize = 32;

  uint32_t time = 0;                       // ticks
  std::array<int16_t, 4> Acceleration{};   // X, Y, Z, A
  std::array<VelocityType, 4> Velocity{};  // start velocities, X, Y, Z, A

  std::array<uint8_t, kSize> Bytes() const;
  // Exactly 32 bytes, else ERangeError.
  static TAdpkt FromBytes(std::span<const uint8_t> bytes);
  friend bool operator==(const TAdpkt&, const TAdpkt&) = default;
};

// Rounds to nearest, halves to even, and refuses what T cannot hold (and
// anything not a number).
template <typename T>
T RoundChecked(long double value) {
  const long double r = std::nearbyint(value);
  if (!(r >= static_cast<long double>(std::numeric_limits<T>::min()) &&
        r <= static_cast<long double>(std::numeric_limits<T>::max()))) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<T>(r);
}

// A value narrowed to T, or ERangeError.
template <typename T, typename V>
T Narrow(V value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<T>(value);
}

// mm/min at mm/step into position units per tick.
int64_t VeloctitToiVel(long double Velocity, long double Resolution);
// mm/s at mm/step into the wire velocity.
VelocityType vTovValue(long double Velocity, long double Resolution);
// mm/s² at mm/step into velocity units per tick; the axis is not used.
int32_t aToaValue(long double a, long double aResolution);
int32_t aToaValue(long double a, long double aResolution, int axis);
int32_t CalcAccelleration(long double accelleration, long double Resolution);
// Seconds into ticks.
uint32_t tTotVal(long double time);
// mm into position units and back, not rounded; the axis is not used.
long double sTosValue(long double s, int axis, long double aResolution);
long double sValueTos(long double AValue, int axis, long double aResolution);
// The 40-bit wire form; a velocity outside 40 bits raises ERangeError, as
// the board would run its cut-off bits as a different speed.
VelocityType VelToVelType(int64_t Velocity);
int64_t VelTypeToVelocity(const VelocityType& Vel);

// The acceleration field of a motion packet: 16 bits, else ERangeError.
inline int16_t PktAcceleration(int64_t a) {
  return Narrow<int16_t>(a);
}

// What one axis travels during T ticks from velocity v at acceleration a,
// v*T + a*T*(T-1)/2, and the velocity it ends at, v + a*T; ERangeError when
// either leaves 64 bits.
int64_t PacketTravel(int64_t v, int64_t a, uint64_t T);
int64_t PacketEndVelocity(int64_t v, int64_t a, uint64_t T);

}  // namespace nelvo::machine
