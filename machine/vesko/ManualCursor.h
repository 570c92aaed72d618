#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "machine/controller/CursorKey.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/vesko/FpgaFormat.h"
#include "machine/vesko/Int64Integrator.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::machine {

// Keyboard moves of the Vesko board in manual mode. A timer samples the
// program's own key table (keys typed into another program never count, and
// losing the focus releases them all) and turns the keys into motion
// packets for the output event, which sends each at once.
//
// Continuous mode (100 ms samples): while a key is held its axis speeds up
// to its limit and slows to rest once released; one packet of dt ticks per
// sample while anything moves (TIntegrator).
//
// Jog modes (10 ms samples): a press, and every 200 ms that the key stays
// down, adds the axis's jog distance; every 100 ms the collected distances
// become two packets, accelerate then brake to rest, whose integers
// reproduce them. What rounding leaves over is carried into the axis's next
// jog.
//
// Failures never leave the timer: an axis whose settings cannot move it is
// refused with a report at each press; a packet the board does not take is
// reported once, and once the axes rest a standstill packet (no velocity,
// no acceleration) goes out every sample until the board takes one; any
// other fault stops the keyboard motion with a standstill and one report.
class TManualCursor {
public:
  // True when the board acknowledged the packet.
  using TCursorEvent = std::function<bool(TManualCursor& Sender, const TAdpkt& MotionPackage)>;
  using TCursorRVector = std::array<long double, 4>;

  enum TCursorMode : uint8_t { CURSOR_CONTINUOUS, CURSOR_JOG1, CURSOR_JOG2, CURSOR_JOG3 };

  static constexpr uint32_t cTSAMPLE_CONTINUOUS = 100;   // ms
  static constexpr uint32_t cTSAMPLE_JOG = 10;           // ms
  static constexpr uint64_t cWAIT_NEXT_JOG_EVENT = 200;  // ms
  static constexpr int64_t kDefaultDt = TIntegrator::kDefaultDt;
  static constexpr uint8_t kJogOutputSamples = 10;
  static constexpr long double kDefaultResolution = 0.003125;
  static constexpr const char* IniSection = "FPGACursor";
  static constexpr const char* IniKeyDt = "dt_MotionPackage";
  static constexpr const char* IniKeyTimerInterval = "TimerInterval";

  // Positive and negative key of X, Y, Z, A.
  static constexpr std::array<int, 4> cPosCursorKeyCode{CURSOR_BTN_POS_X, CURSOR_BTN_POS_Y,
                                                        CURSOR_BTN_POS_Z, CURSOR_BTN_POS_A};
  static constexpr std::array<int, 4> cNegCursorKeyCode{CURSOR_BTN_NEG_X, CURSOR_BTN_NEG_Y,
                                                        CURSOR_BTN_NEG_Z, CURSOR_BTN_NEG_A};

  TManualCursor(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                const platform::Clock& clock = platform::CurrentClock());
  TManualCursor(const TManualCursor&) = delete;
  TManualCursor& operator=(const TManualCursor&) = delete;

  // Starts and stops the sampling. Stopping while an axis moves sends a
  // standstill, as nothing would brake it afterwards.
  void Enable();
  void Disable();
  // Stops the sampling and forgets all motion without sending anything, for
  // a link that is gone.
  void Halt();
  platform::Timer& Timer() { return *mTimer; }

  void SetOnCursorEvent(TCursorEvent handler) { mOnCursorEvent = std::move(handler); }
  TCursorMode CursorMode() const { return mCursorMode; }
  void mSetCursorMode(TCursorMode AValue);
  void SetCursorMode(TCursorMode AValue) { mSetCursorMode(AValue); }
  int64_t dt() const { return mdt; }
  // Ticks per motion packet, 1..4294967295; false and nothing changed outside.
  bool SetdtMotionPackage(int64_t ticks);

  double FeedRate() const { return mFeedRate; }
  // The share of the maximum velocities, held to 0..1.
  void SetFeedRate(double AValue);

  // Raw board units for one axis.
  void SetaI(int Index, int16_t AValue);
  void SetaII(int Index, int16_t AValue);
  void SetvMaxPos(int Index, int64_t AValue);
  void SetvMaxNeg(int Index, int64_t AValue);
  // Millimetre units (mm/s², mm/min), converted at the axis's resolution. A
  // value the board cannot take leaves the axis refused and raises
  // ERangeError.
  void mSetaI(int Index, long double AValue);
  void mSetaII(int Index, long double AValue);
  void mSetvMaxPos(int Index, long double Velocity);
  void mSetvMaxNeg(int Index, long double Velocity);
  void mSetResolution(int Index, long double Value);
  void mSetdsJog(int Index, long double Value);
  // Axis 0..3, else ERangeError.
  long double mGetResolution(int Index) const;
  long double mGetaI(int Index) const;
  long double mGetaII(int Index) const;
  long double mGetvMaxPos(int Index) const;
  long double mGetvMaxNeg(int Index) const;
  long double mGetdsJog(int Index) const;
  long double MotionError(int Index) const;
  const TIntegrator& Integrator(int Index) const;

  void ResetMotionError();
  // Kept for callers; no operation reads it.
  void SetJogValue(int64_t AValue, int Axes);

  // dt_MotionPackage (1..4294967295 ticks) and TimerInterval (ms, at least
  // 1); another value takes its default and is reported. The integrators
  // take the new step, so host and board integrate alike.
  void ReadIni(const platform::IniFile& Ini);
  void WriteIni(platform::IniFile& Ini) const;

  // Index of the largest value, the first of equal ones.
  static int GetMaxValueIndex(const TCursorRVector& values);
  // The two packets of a jog by ds (mm per axis); updates the carried error.
  void CalcJog(const TCursorRVector& ds, TAdpkt& Pkt1, TAdpkt& Pkt2);

  void ProcessTimer();
  // One sample; true when it produced motion.
  bool ProcessContinuous();
  bool ProcessJog();

private:
  // One continuous sample; without the keys it only brakes.
  bool ContinuousStep(bool readKeys);
  bool AxisValid(int axis) const;
  // A maximum velocity at the feed rate.
  int64_t CurrentLimit(int64_t vMax) const;
  bool JogAxisValid(int axis) const;
  void RefuseAxis(int axis) const;
  bool AnyMoving() const;
  // Hands a packet to the event; false when the board did not take it.
  bool Output(const TAdpkt& pkt);
  TAdpkt Standstill() const;
  void SendStandstillWhenDue();
  // Brings every axis to rest and asks the board to stand still.
  void StopMotion();
  void JogKey(int axis, bool positive, uint64_t now);

  std::unique_ptr<platform::Timer> mTimer;
  const TKeyStateTable& mKeys;
  const platform::Clock& mClock;
  TCursorEvent mOnCursorEvent;
  int64_t mdt = kDefaultDt;
  uint32_t mTimerInterval = cTSAMPLE_CONTINUOUS;  // the setting
  double mFeedRate = 1.0;
  TCursorMode mCursorMode = CURSOR_CONTINUOUS;
  TCursorRVector mResolution{};
  TCursorRVector mdsJog{};
  TCursorRVector maI{};
  TCursorRVector maII{};
  TCursorRVector mvMaxPos{};
  TCursorRVector mvMaxNeg{};
  std::array<uint64_t, 4> mLastKeyEventTimePos{};
  std::array<uint64_t, 4> mLastKeyEventTimeNeg{};
  std::array<int, 4> mLastKeyCodePos{};
  std::array<int, 4> mLastKeyCodeNeg{};
  std::array<bool, 4> mRefusedHeld{};  // continuous: a refused key was down
  uint8_t mEventCounter = 1;
  TCursorRVector dsJogCur{};
  uint8_t mJogChanged = 0;
  std::array<TIntegrator, 4> mIntegrator{};
  TCursorRVector mMotionError{};
  std::array<int64_t, 4> mJogValue{};
  bool mFailureReported = false;
  bool mStandstillPending = false;
};

}  // namespace nelvo::machine
