#pragma once

#include <cstdint>

namespace nelvo::machine {

// The velocity of one axis under the keyboard, in the board's own units
// (position units per tick, accelerations per tick), so the host's velocity
// and the board's are the same integers.
//
// Each step spans dt ticks. Held in one direction the velocity grows by
// daUp per tick towards the current limit of that direction; released it
// falls by daDn (negative) per tick towards 0. Every change is a whole
// multiple of dt, so the velocity never passes its limit (it stops at the
// last multiple of dt short of it) and comes to rest at exactly 0:
//
//   v
//   P |     ___________
//     |    /           \          held: +daUp*dt per step, capped at P
//     |   /             \         released: +daDn*dt per step, to 0
//   0 +--/---------------\----> steps
//
// A limit lowered below the velocity (a lower feed rate) brings it down at
// daDn. An axis whose settings cannot move it safely (see Valid) is never
// driven; one already moving stops at the next step.
class TIntegrator {
public:
  static constexpr int64_t kDefaultVMax = 10'000'000'000;
  static constexpr int16_t kDefaultUp = 1400;
  static constexpr int16_t kDefaultDn = -2000;
  static constexpr int64_t kDefaultDt = 2'800'000;  // 56 ms

  // One step with the keys of this axis; MovePos wins when both are held.
  // True when the step moves (a packet is due).
  bool DoIntegration(bool MovePos, bool MoveNeg);
  // Acceleration up and down of the right signs and sendable as 16-bit
  // values in both directions, limits of the right signs within 40 bits.
  bool Valid() const;
  // Rest at once, as after a standstill packet.
  void Stop();

  int64_t dt() const { return mdt; }
  bool Changed() const { return mChanged; }

  int64_t vMaxPosCur = kDefaultVMax;   // positive limit, maximum times feed rate
  int64_t vMaxNegCur = -kDefaultVMax;  // negative limit
  int64_t vMaxPos = kDefaultVMax;
  int64_t vMaxNeg = -kDefaultVMax;
  int64_t Accel = 0;    // acceleration of the last step
  int64_t vMotion = 0;  // velocity at the start of the last step
  int64_t mvCur = 0;    // current velocity
  int16_t daUp = kDefaultUp;
  int16_t daDn = kDefaultDn;
  int64_t mdt = kDefaultDt;  // ticks per step, at least 1
  bool mChanged = false;

private:
  int64_t Towards(int64_t limit, int64_t v, int64_t toward, int64_t away) const;
  int64_t Released(int64_t v, bool valid) const;
};

}  // namespace nelvo::machine
