#include "machine/vesko/Int64Integrator.h"

#include "machine/vesko/FpgaFormat.h"

namespace nelvo::machine {

bool TIntegrator::Valid() const {
  // -daDn and -daUp must fit a packet's 16 bits as well.
  return mdt >= 1 && daUp > 0 && daDn < 0 && daDn > INT16_MIN && vMaxPos > 0 &&
         vMaxPos <= kMaxVelocityValue && vMaxNeg < 0 && vMaxNeg >= -kMaxVelocityValue;
}

void TIntegrator::Stop() {
  Accel = 0;
  vMotion = 0;
  mvCur = 0;
  mChanged = false;
}

// The acceleration that drives v to limit: toward (of limit's side) while a
// whole step does not pass it, then the last multiple of dt short of it;
// away when v lies beyond the limit, again without passing it.
int64_t TIntegrator::Towards(int64_t limit, int64_t v, int64_t toward, int64_t away) const {
  if (v == limit) {
    return 0;
  }
  const int64_t a = (limit > v) == (toward > 0) ? toward : away;
  const int64_t next = v + a * mdt;
  const bool passes = a > 0 ? next > limit : next < limit;
  return passes ? (limit - v) / mdt : a;
}

int64_t TIntegrator::Released(int64_t v, bool valid) const {
  if (!valid) {
    return mdt < 1 ? 0 : (0 - v) / mdt;  // no safe braking: stop now
  }
  return Towards(0, v, v > 0 ? daDn : -daDn, 0);
}

bool TIntegrator::DoIntegration(bool MovePos, bool MoveNeg) {
  Accel = 0;
  vMotion = 0;
  const int64_t v = mvCur;
  const bool valid = Valid();
  if (valid && MovePos) {
    Accel = Towards(vMaxPosCur, v, daUp, daDn);
  } else if (valid && MoveNeg) {
    Accel = Towards(vMaxNegCur, v, -daUp, -daDn);
  } else if (v != 0) {
    Accel = Released(v, valid);
  } else {
    mChanged = false;
    return false;
  }
  vMotion = v;
  mvCur = v + Accel * mdt;
  mChanged = true;
  return true;
}

}  // namespace nelvo::machine
