/*
 * Turns sampled key states into motion packets for a four-axis board. The timer calls
 * ProcessTimer, which either steps one integrator per axis and sends a shared packet, or collects
 * jog distances and sends them as an accelerate and a brake packet. Both paths send through
 * Output, whose outcome decides whether a standstill is still owed. The setters feed two sets of
 * values, millimetre units for the jog profile and board integers for the integrators, so an
 * axis's resolution has to be set before its accelerations and speeds.
 */
#include "machine/vesko/ManualCursor.h"

#include <charconv>
#include <cmath>

#include "machine/settings/SettingsReport.h"
#include "platform/ErrorReport.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

constexpr std::array<char, 4> kAxisNames{'X', 'Y', 'Z', 'A'};
constexpr long double kScale = static_cast<long double>(TicksPerStep);

size_t Axis(int Index) {
  if (Index < 0 || Index > 3) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<size_t>(Index);
}

// Runs a conversion for an axis setting; when it cannot be taken the axis
// is left refused (fail) and the error goes on.
template <typename Convert, typename Fail>
void Converted(Convert&& convert, Fail&& fail) {
  try {
    convert();
  } catch (...) {
    fail();
    throw;
  }
}

// An integer setting within lo..hi. A value that is there but does not
// parse or lies outside takes the default and is reported.
uint64_t ReadBounded(const platform::IniFile& ini, const char* key, uint64_t defaultValue,
                     uint64_t lo, uint64_t hi) {
  if (!ini.ValueExists(TManualCursor::IniSection, key)) {
    return defaultValue;
  }
  std::string text = ini.ReadString(TManualCursor::IniSection, key, "");
  const size_t first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? std::string() : text.substr(first);
  uint64_t value = 0;
  int32_t small = 0;
  // from_chars covers the range up to 4294967295, which an int32_t cannot hold. It must consume
  // the whole text, so "100 ms" fails here; rejected text gets a second try through TryStrToInt,
  // which counts when not negative.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  bool ok = ec == std::errc() && end == text.data() + text.size() && !text.empty();
  if (!ok && platform::TryStrToInt(text, small) && small >= 0) {
    value = static_cast<uint64_t>(small);
    ok = true;
  }
  if (ok && value >= lo && value <= hi) {
    return value;
  }
  ReportInvalidSetting(ini, TManualCursor::IniSection, key, std::to_string(defaultValue));
  return defaultValue;
}

}  // namespace

TManualCursor::TManualCursor(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                             const platform::Clock& clock)
    : mTimer(std::make_unique<platform::Timer>(scheduler, cTSAMPLE_CONTINUOUS, false,
                                               [this](platform::Timer&) { ProcessTimer(); })),
      mKeys(keys),
      mClock(clock) {
  // The accelerations and limits below are set in board units alone. maI and maII stay 0, so
  // JogAxisValid refuses each axis until mSetaI and mSetaII have been called.
  mResolution.fill(kDefaultResolution);
  mdsJog.fill(1.0L);
  for (int i = 0; i < 4; ++i) {
    SetvMaxPos(i, TIntegrator::kDefaultVMax);
    SetvMaxNeg(i, -TIntegrator::kDefaultVMax);
    SetaI(i, TIntegrator::kDefaultUp);
    SetaII(i, TIntegrator::kDefaultDn);
  }
  SetFeedRate(1.0);
  ResetMotionError();
}

// --- Sampling ---------------------------------------------------------------

void TManualCursor::Enable() {
  mFailureReported = false;  // a new session tells its first failure again
  mTimer->SetEnabled(true);
}

// The timer goes off first so that no sample follows the standstill. If the board does not take
// that packet it stays owed, and sampling after the next Enable tries again.
void TManualCursor::Disable() {
  mTimer->SetEnabled(false);
  if (AnyMoving()) {
    StopMotion();
  }
}

void TManualCursor::Halt() {
  mTimer->SetEnabled(false);
  for (TIntegrator& integrator : mIntegrator) {
    integrator.Stop();
  }
  dsJogCur.fill(0);
  mJogChanged = 0;
  mStandstillPending = false;
}

void TManualCursor::mSetCursorMode(TCursorMode AValue) {
  // Rounding carried between jogs is dropped on leaving continuous mode; a change from one jog
  // mode to another keeps it.
  if (mCursorMode == CURSOR_CONTINUOUS && AValue != CURSOR_CONTINUOUS) {
    ResetMotionError();
  }
  mCursorMode = AValue;
  mTimer->SetInterval(AValue == CURSOR_CONTINUOUS ? cTSAMPLE_CONTINUOUS : cTSAMPLE_JOG);
}

void TManualCursor::ProcessTimer() {
  try {
    if (mCursorMode == CURSOR_CONTINUOUS) {
      ProcessContinuous();
    } else {
      ProcessJog();
    }
  } catch (const std::exception& e) {
    dsJogCur.fill(0);
    mJogChanged = 0;
    StopMotion();
    platform::ReportError(platform::tr("Fehler ") + e.what());
  }
}

bool TManualCursor::ProcessContinuous() {
  return ContinuousStep(true);
}

bool TManualCursor::ContinuousStep(bool readKeys) {
  TAdpkt pkt;
  pkt.time = Narrow<uint32_t>(mdt);
  // Counts down for each axis that does not move. With X alone moving it ends at 1 and a packet
  // goes out; at 0 there is at most an owed standstill to send.
  int changed = 4;
  for (size_t i = 0; i < 4; ++i) {
    bool pos = readKeys && mKeys.IsDown(cPosCursorKeyCode[i]);
    bool neg = readKeys && mKeys.IsDown(cNegCursorKeyCode[i]);
    if (!AxisValid(static_cast<int>(i))) {
      if ((pos || neg) && !mRefusedHeld[i]) {
        RefuseAxis(static_cast<int>(i));
      }
      // Remembering the held state limits the report to the moment the key goes down. The axis
      // still takes its step below with both keys treated as up, which stops one already moving.
      mRefusedHeld[i] = pos || neg;
      pos = neg = false;
    }
    TIntegrator& integrator = mIntegrator[i];
    if (!integrator.DoIntegration(pos, neg)) {
      --changed;
    }
    // The packet pairs the velocity at the start of the step with the acceleration during it, so
    // the board reaches the same end velocity as the integrator.
    pkt.Acceleration[i] = PktAcceleration(integrator.Accel);
    pkt.Velocity[i] = VelToVelType(integrator.vMotion);
    // Cleared so that a key still down when jogging takes over counts as a new press in JogKey.
    mLastKeyCodePos[i] = 0;
    mLastKeyCodeNeg[i] = 0;
  }
  if (changed != 0) {
    Output(pkt);
  } else {
    SendStandstillWhenDue();
  }
  return changed != 0;
}

// A press adds the distance at once and sets the time of the next addition. After a press at 1000
// ms, a key held down adds again at the first sample at or after 1200 ms. Opposite keys keep
// separate times, and their distances cancel in dsJogCur.
void TManualCursor::JogKey(int axis, bool positive, uint64_t now) {
  const size_t i = static_cast<size_t>(axis);
  const int code = positive ? cPosCursorKeyCode[i] : cNegCursorKeyCode[i];
  int& lastCode = positive ? mLastKeyCodePos[i] : mLastKeyCodeNeg[i];
  uint64_t& nextTime = positive ? mLastKeyEventTimePos[i] : mLastKeyEventTimeNeg[i];
  if (!mKeys.IsDown(code)) {
    lastCode = 0;
    return;
  }
  const bool pressed = lastCode == 0;
  lastCode = code;
  if (!JogAxisValid(axis)) {
    if (pressed) {
      RefuseAxis(axis);
    }
    return;
  }
  if (pressed || now >= nextTime) {
    dsJogCur[i] += positive ? mdsJog[i] : -mdsJog[i];
    nextTime = now + cWAIT_NEXT_JOG_EVENT;
    ++mJogChanged;
  }
}

bool TManualCursor::ProcessJog() {
  if (AnyMoving()) {
    // Left over from continuous mode: brake to rest first, whatever is held.
    return ContinuousStep(false);
  }
  // Starts at 1, so the first jog sample reaches 0 and may send at once; reloaded with 10, it then
  // allows one output every ten samples, 100 ms at the 10 ms interval.
  --mEventCounter;
  const uint64_t now = mClock.TickCount();
  for (int axis = 0; axis < 4; ++axis) {
    JogKey(axis, true, now);
    JogKey(axis, false, now);
  }
  bool output = false;
  if (mEventCounter == 0) {
    mEventCounter = kJogOutputSamples;
    if (mJogChanged != 0 && mOnCursorEvent) {
      output = true;
      TAdpkt pkt1;
      TAdpkt pkt2;
      // Copied and cleared before the calculation: if CalcJog or the output throws, the same
      // distances are not sent again later.
      const TCursorRVector ds = dsJogCur;
      dsJogCur.fill(0);
      mJogChanged = 0;
      CalcJog(ds, pkt1, pkt2);
      // Without the first packet the second would start at a speed the
      // axis never reached.
      if (pkt1.time != 0 && Output(pkt1)) {
        Output(pkt2);
      }
      return output;
    }
  }
  SendStandstillWhenDue();
  return output;
}

// --- Jog profile --------------------------------------------------------------

int TManualCursor::GetMaxValueIndex(const TCursorRVector& values) {
  int index = 0;
  for (int i = 1; i < 4; ++i) {
    if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(index)]) {
      index = i;
    }
  }
  return index;
}

// Each axis gets a triangular profile from rest to rest: accelerate for t1,
// brake for t2. All axes share the longest t1 and the longest t2, so they
// start and stop together; per axis
//
//     A1 = 2*d*t2/t1 / (t1*t2 + t2²),   A2 = -2*d / (t1*t2 + t2²)
//
// so that A1*t1 = -A2*t2 (rest at the end) and A1*t1*(t1 + t2)/2 = d. The
// packets carry these rounded to integers; the difference between d and
// what they travel is the axis's carried error.
void TManualCursor::CalcJog(const TCursorRVector& ds, TAdpkt& Pkt1, TAdpkt& Pkt2) {
  TCursorRVector d{};
  TCursorRVector t1s{};
  TCursorRVector t2s{};
  for (size_t i = 0; i < 4; ++i) {
    d[i] = ds[i] != 0 ? ds[i] + mMotionError[i] : 0;
    if (d[i] == 0) {
      continue;
    }
    // s1 is the part of the distance spent accelerating at the axis's own settings. With maI = 1,
    // maII = -2 and s = 3 it is 2, giving t1 = 2, t2 = 1 and a peak speed of 2. The formulas need
    // maI above 0 and maII below 0, as JogAxisValid checks.
    const long double s = d[i];
    const long double s1 = (2 * maII[i] * s) / ((maII[i] - maI[i]) * 2);
    t1s[i] = std::sqrt(std::fabs(s1) * 2 / maI[i]);
    t2s[i] = std::sqrt((std::fabs(s) - std::fabs(s1)) * 2 / (-maII[i]));
  }
  // The two times may come from different axes. Neither is shorter than an axis's own, so before
  // rounding no axis needs more acceleration than its settings give.
  const long double t1 = t1s[static_cast<size_t>(GetMaxValueIndex(t1s))];
  const long double t2 = t2s[static_cast<size_t>(GetMaxValueIndex(t2s))];
  TAdpkt p1;
  TAdpkt p2;
  TCursorRVector error{};
  if (t1 > 0 && t2 > 0) {
    p1.time = RoundChecked<uint32_t>(t1 * fIntegrator);
    p2.time = RoundChecked<uint32_t>(t2 * fIntegrator);
    for (size_t i = 0; i < 4; ++i) {
      if (d[i] == 0) {
        continue;
      }
      // With d = 3, t1 = 2 and t2 = 1 this gives A1 = 1 and A2 = -2; an axis with d = 1.5 in the
      // same jog gets 0.5 and -1.
      const long double A1 = (2 * d[i] * t2 / t1) / (t1 * t2 + t2 * t2);
      const long double A2 = (-2 * d[i]) / (t1 * t2 + t2 * t2);
      p1.Acceleration[i] = PktAcceleration(aToaValue(A1, mResolution[i]));
      // Worked out from the rounded acceleration and time, so the brake packet starts at the speed
      // the first packet really ends with.
      const int64_t vE = PacketEndVelocity(0, p1.Acceleration[i], p1.time);
      p2.Acceleration[i] = PktAcceleration(aToaValue(A2, mResolution[i]));
      p2.Velocity[i] = VelToVelType(vE);
      const int64_t travel = PacketTravel(0, p1.Acceleration[i], p1.time) +
                             PacketTravel(vE, p2.Acceleration[i], p2.time);
      // Dividing by kScale gives steps, and the resolution turns them into mm. If 1 mm was asked
      // for and the integers cover 0.998 mm, 0.002 mm is carried and a next jog of 1 mm aims at
      // 1.002.
      error[i] = d[i] - static_cast<long double>(travel) / kScale * mResolution[i];
    }
  } else {
    error = d;  // nothing travels
  }
  // Assigned at the very end, so a conversion that throws on the way leaves both packets and the
  // carried error as they were.
  Pkt1 = p1;
  Pkt2 = p2;
  mMotionError = error;
}

// --- Output -----------------------------------------------------------------

bool TManualCursor::Output(const TAdpkt& pkt) {
  if (!mOnCursorEvent) {
    return false;
  }
  if (mOnCursorEvent(*this, pkt)) {
    mFailureReported = false;
    mStandstillPending = false;
    return true;
  }
  if (!mFailureReported) {
    mFailureReported = true;
    platform::ReportError(platform::tr("No answer on sending motion command"));
  }
  mStandstillPending = true;
  return false;
}

TAdpkt TManualCursor::Standstill() const {
  TAdpkt pkt;
  pkt.time = Narrow<uint32_t>(mdt);
  return pkt;
}

// Output clears the flag when the packet is taken and leaves it set otherwise, which repeats the
// standstill from sample to sample.
void TManualCursor::SendStandstillWhenDue() {
  if (mStandstillPending) {
    Output(Standstill());
  }
}

void TManualCursor::StopMotion() {
  for (TIntegrator& integrator : mIntegrator) {
    integrator.Stop();
  }
  mStandstillPending = true;
  SendStandstillWhenDue();
}

bool TManualCursor::AnyMoving() const {
  for (const TIntegrator& integrator : mIntegrator) {
    if (integrator.mvCur != 0) {
      return true;
    }
  }
  return false;
}

bool TManualCursor::AxisValid(int axis) const {
  return mIntegrator[static_cast<size_t>(axis)].Valid();
}

// Jogs need more than a valid integrator, because CalcJog works with the millimetre accelerations
// and the resolution. Comparisons with NaN are false, so NaN is refused here along with infinity.
bool TManualCursor::JogAxisValid(int axis) const {
  const size_t i = static_cast<size_t>(axis);
  return AxisValid(axis) && maI[i] > 0 && maII[i] < 0 && std::isfinite(maI[i]) &&
         std::isfinite(maII[i]) && mResolution[i] > 0 && std::isfinite(mResolution[i]);
}

void TManualCursor::RefuseAxis(int axis) const {
  platform::ReportError(
      platform::tr("Manual move refused: invalid acceleration or speed on axis ") +
      kAxisNames[static_cast<size_t>(axis)]);
}

// --- Settings ---------------------------------------------------------------

void TManualCursor::SetFeedRate(double AValue) {
  // NaN becomes 0, which brings the axes to rest. The limits are derived from the stored maxima
  // each time, so rates do not multiply up: 0.5 on 10000000000 gives 5000000000, and 1.0
  // afterwards restores the full value.
  mFeedRate = std::isnan(AValue) ? 0.0 : std::fmin(std::fmax(AValue, 0.0), 1.0);
  for (TIntegrator& integrator : mIntegrator) {
    integrator.vMaxPosCur = CurrentLimit(integrator.vMaxPos);
    integrator.vMaxNegCur = CurrentLimit(integrator.vMaxNeg);
  }
}

int64_t TManualCursor::CurrentLimit(int64_t vMax) const {
  return RoundChecked<int64_t>(static_cast<long double>(vMax) * mFeedRate);
}

void TManualCursor::SetaI(int Index, int16_t AValue) {
  mIntegrator[Axis(Index)].daUp = AValue;
}

void TManualCursor::SetaII(int Index, int16_t AValue) {
  mIntegrator[Axis(Index)].daDn = AValue;
}

void TManualCursor::SetvMaxPos(int Index, int64_t AValue) {
  TIntegrator& integrator = mIntegrator[Axis(Index)];
  integrator.vMaxPos = AValue;
  integrator.vMaxPosCur = CurrentLimit(AValue);
}

void TManualCursor::SetvMaxNeg(int Index, int64_t AValue) {
  TIntegrator& integrator = mIntegrator[Axis(Index)];
  integrator.vMaxNeg = AValue;
  integrator.vMaxNegCur = CurrentLimit(AValue);
}

// maI keeps the requested value even when the conversion throws; the 0 put into the integrator
// marks the axis refused, and JogAxisValid sees it through AxisValid.
void TManualCursor::mSetaI(int Index, long double AValue) {
  const size_t i = Axis(Index);
  maI[i] = AValue;
  Converted([&] { SetaI(Index, PktAcceleration(aToaValue(AValue, mResolution[i]))); },
            [&] { SetaI(Index, 0); });
}

void TManualCursor::mSetaII(int Index, long double AValue) {
  const size_t i = Axis(Index);
  maII[i] = AValue;
  Converted([&] { SetaII(Index, PktAcceleration(aToaValue(AValue, mResolution[i]))); },
            [&] { SetaII(Index, 0); });
}

// The current limit follows at once: a lower maximum must hold from the
// next sample on, not from the next feed-rate change.
void TManualCursor::mSetvMaxPos(int Index, long double Velocity) {
  const size_t i = Axis(Index);
  mvMaxPos[i] = Velocity;
  Converted([&] { SetvMaxPos(Index, VeloctitToiVel(Velocity, mResolution[i])); },
            [&] { SetvMaxPos(Index, 0); });
}

void TManualCursor::mSetvMaxNeg(int Index, long double Velocity) {
  const size_t i = Axis(Index);
  mvMaxNeg[i] = Velocity;
  Converted([&] { SetvMaxNeg(Index, VeloctitToiVel(Velocity, mResolution[i])); },
            [&] { SetvMaxNeg(Index, 0); });
}

// Values set earlier are not converted again: accelerations and limits keep the integers made with
// the old resolution until their setters are called.
void TManualCursor::mSetResolution(int Index, long double Value) {
  mResolution[Axis(Index)] = Value;
}

void TManualCursor::mSetdsJog(int Index, long double Value) {
  mdsJog[Axis(Index)] = Value;
}

long double TManualCursor::mGetResolution(int Index) const {
  return mResolution[Axis(Index)];
}
long double TManualCursor::mGetaI(int Index) const {
  return maI[Axis(Index)];
}
long double TManualCursor::mGetaII(int Index) const {
  return maII[Axis(Index)];
}
long double TManualCursor::mGetvMaxPos(int Index) const {
  return mvMaxPos[Axis(Index)];
}
long double TManualCursor::mGetvMaxNeg(int Index) const {
  return mvMaxNeg[Axis(Index)];
}
long double TManualCursor::mGetdsJog(int Index) const {
  return mdsJog[Axis(Index)];
}
long double TManualCursor::MotionError(int Index) const {
  return mMotionError[Axis(Index)];
}
const TIntegrator& TManualCursor::Integrator(int Index) const {
  return mIntegrator[Axis(Index)];
}

void TManualCursor::ResetMotionError() {
  mMotionError.fill(0);
}

void TManualCursor::SetJogValue(int64_t AValue, int Axes) {
  mJogValue[Axis(Axes)] = AValue;
}

bool TManualCursor::SetdtMotionPackage(int64_t ticks) {
  if (ticks < 1 || ticks > static_cast<int64_t>(UINT32_MAX)) {
    return false;
  }
  // The packet time and the integrators' step have to stay equal, or the velocity tracked here
  // would drift from the board's.
  mdt = ticks;
  for (TIntegrator& integrator : mIntegrator) {
    integrator.mdt = mdt;
  }
  return true;
}

void TManualCursor::ReadIni(const platform::IniFile& Ini) {
  SetdtMotionPackage(static_cast<int64_t>(ReadBounded(Ini, IniKeyDt, kDefaultDt, 1, UINT32_MAX)));
  mTimerInterval = static_cast<uint32_t>(
      ReadBounded(Ini, IniKeyTimerInterval, cTSAMPLE_CONTINUOUS, 1, UINT32_MAX));
  mTimer->SetInterval(mTimerInterval);
}

void TManualCursor::WriteIni(platform::IniFile& Ini) const {
  Ini.WriteString(IniSection, IniKeyDt, std::to_string(mdt));
  // Writes the setting and not the timer's present interval, which a jog mode may have changed to
  // 10 ms.
  Ini.WriteString(IniSection, IniKeyTimerInterval, std::to_string(mTimerInterval));
}

}  // namespace nelvo::machine
