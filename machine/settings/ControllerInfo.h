#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/ControllerStatus.h"
#include "machine/settings/JogInfo.h"
#include "machine/settings/LimitIO.h"
#include "machine/settings/ManualFeedConfig.h"
#include "machine/settings/NelvoDeviceContext.h"
#include "platform/IniFile.h"

namespace nelvo::machine {

inline constexpr int MAX_DIGITAL_INPUTS = 16;

// Flag word of the controller information.
inline constexpr uint32_t pfRUN = 1;
inline constexpr uint32_t pfHALT = 2;
inline constexpr uint32_t pfAUTO = 4;

// Processing-state bits the main window tests in a status report.
inline constexpr uint32_t pfCNC_V0_REACHD_Mask = protocol::mbCNC_V0_REACHD_Mask;
inline constexpr uint32_t pfCNC_M00S_PAUSED = protocol::pfCNC_M00S_PAUSED;

// A sequence waits for input E00 .. E15 of port 0.
inline constexpr uint32_t tgWAIT_FOR_P0_E00 = 1u << 0;
inline constexpr uint32_t tgWAIT_FOR_P0_E01 = 1u << 1;
inline constexpr uint32_t tgWAIT_FOR_P0_E02 = 1u << 2;
inline constexpr uint32_t tgWAIT_FOR_P0_E03 = 1u << 3;
inline constexpr uint32_t tgWAIT_FOR_P0_E04 = 1u << 4;
inline constexpr uint32_t tgWAIT_FOR_P0_E05 = 1u << 5;
inline constexpr uint32_t tgWAIT_FOR_P0_E06 = 1u << 6;
inline constexpr uint32_t tgWAIT_FOR_P0_E07 = 1u << 7;
inline constexpr uint32_t tgWAIT_FOR_P0_E08 = 1u << 8;
inline constexpr uint32_t tgWAIT_FOR_P0_E09 = 1u << 9;
inline constexpr uint32_t tgWAIT_FOR_P0_E10 = 1u << 10;
inline constexpr uint32_t tgWAIT_FOR_P0_E11 = 1u << 11;
inline constexpr uint32_t tgWAIT_FOR_P0_E12 = 1u << 12;
inline constexpr uint32_t tgWAIT_FOR_P0_E13 = 1u << 13;
inline constexpr uint32_t tgWAIT_FOR_P0_E14 = 1u << 14;
inline constexpr uint32_t tgWAIT_FOR_P0_E15 = 1u << 15;

// Gear ratio per axis: one step moves Nominator / Denominator mm.
struct TGear {
  TJogInt32Vector Nominator{1, 1, 1, 1};
  TJogInt32Vector Denominator{1, 1, 1, 1};
};

// Writes Value into section Key under ID with a decimal point, whatever the
// process's separator. Result 0.
int WritePtStr(platform::IniFile& ini, std::string_view Key, std::string_view ID, double Value);

// The machine settings the controller drivers need and the last status the
// board reported.
//
// The settings part lives on the user-interface thread and takes no lock.
// The status part is written by the drivers' status reads, also from the
// ARM7 keep-alive thread, and read by the user-interface thread: it sits
// behind a lock, every getter copies and updateStatus takes a set of fields
// at once.
class TControllerInfo {
public:
  TControllerInfo() = default;
  virtual ~TControllerInfo() = default;
  TControllerInfo(const TControllerInfo&) = delete;
  TControllerInfo& operator=(const TControllerInfo&) = delete;

  // Reads every section even after a fault: a value that cannot be taken
  // gets its key's default and a report, an exception of a part is reported
  // and the next part is read. Result 0, or -1 when anything fell back.
  virtual int ReadIni(const platform::IniFile& Ini);
  // Result 0, or -1 when a part could not be written (reported).
  virtual int WriteIni(platform::IniFile& Ini) const;

  // --- Settings ---------------------------------------------------------

  uint32_t Flags() const { return mFlags; }
  void SetFlags(uint32_t aMask, bool aEnable);

  uint32_t BufSize() const { return mBufSize; }
  void SetBufSize(uint32_t value) { mBufSize = value; }
  TNelvoDeviceContext& DeviceContext() { return mDeviceContext; }
  const TNelvoDeviceContext& DeviceContext() const { return mDeviceContext; }
  TJogInfo& JogInfo() { return mJogInfo; }
  const TJogInfo& JogInfo() const { return mJogInfo; }
  TJogInfo& Jog() { return mJogInfo; }
  const TJogInfo& Jog() const { return mJogInfo; }
  virtual int SetJogMode(uint8_t aMode);

  double aI() const { return maI; }
  void SetaI(double value) { maI = value; }
  double aII() const { return maII; }
  void SetaII(double value) { maII = value; }

  // mm per step.
  const core::TCVector& Resolution() const { return mResolution; }
  // Axis 0..3; another raises "Index of Vector Resolution out of bounds".
  virtual double mGetResolution(int aAxis) const;
  // Axis 0..3 gives 0; another changes nothing and gives -1.
  virtual int SetResolution(int aAxis, double aValue);
  core::TCVector& R0() { return mR0; }
  const core::TCVector& R0() const { return mR0; }
  TGear& Gear() { return mGear; }
  const TGear& Gear() const { return mGear; }

  double MaxFeed() const { return mMaxFeed; }  // mm/min
  void SetMaxFeed(double value) { mMaxFeed = value; }
  double MaxSpeed() const { return mMaxSpeed; }  // 1/min
  void SetMaxSpeed(double value) { mMaxSpeed = value; }
  double SpeedOverride() const { return mSpeedOverride; }  // %
  void SetSpeedOverride(double value) { mSpeedOverride = value; }
  double G00Feed() const { return mG00Feed; }  // mm/min
  void SetG00Feed(double value) { mG00Feed = value; }
  double a1() const { return ma1; }
  void Seta1(double value) { ma1 = value; }
  double a2() const { return ma2; }
  void Seta2(double value) { ma2 = value; }
  double RadiusError() const { return mRadiusError; }  // mm
  void SetRadiusError(double value) { mRadiusError = value; }

  TManualFeedConfig& ManualFeedConfig() { return mManualFeedConfig; }
  const TManualFeedConfig& ManualFeedConfig() const { return mManualFeedConfig; }
  bool DebugEnabled() const { return mDebugEnabled; }
  void SetDebugEnabled(bool value) { mDebugEnabled = value; }
  TAxisIOGroup& AxisIOGroup() { return mAxisIOGroup; }
  const TAxisIOGroup& AxisIOGroup() const { return mAxisIOGroup; }
  core::TWorkPieceGroup& WPG() { return mWorkPieceGroup; }
  const core::TWorkPieceGroup& WPG() const { return mWorkPieceGroup; }
  core::TCVector& ActG92Ofs() { return mActG92Ofs; }
  const core::TCVector& ActG92Ofs() const { return mActG92Ofs; }

  uint32_t ApplicationTimeOut() const { return mApplicationTimeout; }  // ms
  void SetApplicationTimeOut(uint32_t value) { mApplicationTimeout = value; }
  bool PauseOnApplicationTimeout() const { return mPauseOnApplicationTimeout; }
  virtual void mSetPauseOnApplicationTimeout(bool Enable);
  bool ManualMode() const { return mManualMode; }
  void SetManualMode(bool value) { mManualMode = value; }

  // --- Status -------------------------------------------------------------

  TControllerStatus Status() const { return mStatus.Get(); }
  // Takes the chosen fields of status in one step.
  void updateStatus(const TControllerStatus& status, TStatusFields fields);
  // The status with how many updates have taken the state bits, and how many
  // of them the position too. A status event after a read that failed
  // carries the last report again; its counts have not moved.
  TCountedStatus CountedStatus() const { return mStatus.GetCounted(); }
  // Makes this object's status a copy of other's, as the previous report.
  void CopyStatusFrom(const TControllerInfo& other);

  uint32_t ProcessingState() const { return get(&TControllerStatus::ProcessingState); }
  void SetProcessingState(uint32_t v) { mStatus.Set(&TControllerStatus::ProcessingState, v); }
  int32_t ProgramNo() const { return get(&TControllerStatus::ProgramNo); }
  void SetProgramNo(int32_t v) { mStatus.Set(&TControllerStatus::ProgramNo, v); }
  core::TCVector M0() const { return get(&TControllerStatus::M0); }
  void SetM0(const core::TCVector& v) { mStatus.Set(&TControllerStatus::M0, v); }
  core::TCVector Velocity() const { return get(&TControllerStatus::Velocity); }
  void SetVelocity(const core::TCVector& v) { mStatus.Set(&TControllerStatus::Velocity, v); }
  double SpindleSpeedValue() const { return get(&TControllerStatus::SpindleSpeedValue); }
  void SetSpindleSpeedValue(double v) { mStatus.Set(&TControllerStatus::SpindleSpeedValue, v); }
  double SpindleSpeedFactor() const { return get(&TControllerStatus::SpindleSpeedFactor); }
  void SetSpindleSpeedFactor(double v) { mStatus.Set(&TControllerStatus::SpindleSpeedFactor, v); }
  double FeedFactor() const { return get(&TControllerStatus::FeedFactor); }
  void SetFeedFactor(double v) { mStatus.Set(&TControllerStatus::FeedFactor, v); }
  double Feed() const { return get(&TControllerStatus::Feed); }
  void SetFeed(double v) { mStatus.Set(&TControllerStatus::Feed, v); }
  uint32_t FreeBuf() const { return get(&TControllerStatus::FreeBuf); }
  void SetFreeBuf(uint32_t v) { mStatus.Set(&TControllerStatus::FreeBuf, v); }
  int32_t CurrentTool() const { return get(&TControllerStatus::CurrentTool); }
  void SetCurrentTool(int32_t v) { mStatus.Set(&TControllerStatus::CurrentTool, v); }
  uint16_t ToolNo() const { return get(&TControllerStatus::ToolNo); }
  void SetToolNo(uint16_t v) { mStatus.Set(&TControllerStatus::ToolNo, v); }
  std::array<uint32_t, MAX_OUT_PORTS> DigitalOut() const {
    return get(&TControllerStatus::DigitalOut);
  }
  std::array<uint32_t, MAX_IN_PORTS> DigitalIn() const {
    return get(&TControllerStatus::DigitalIn);
  }

  bool mGetAuto() const { return (ProcessingState() & protocol::mbCNC_AUTOMATIC) != 0; }
  bool mGetRunning() const { return (ProcessingState() & protocol::mbCNC_RUN) != 0; }
  bool AutomaticOn() const { return mGetAuto(); }
  bool ControllerRunning() const { return mGetRunning(); }

private:
  template <typename T>
  T get(T TControllerStatus::*field) const {
    return mStatus.Get(field);
  }
  bool ReadGear(const platform::IniFile& Ini);

  uint32_t mFlags = 0;
  TGuardedStatus mStatus;
  uint32_t mBufSize = 0;
  TNelvoDeviceContext mDeviceContext;
  TJogInfo mJogInfo;
  double maI = 200;
  double maII = -200;
  core::TCVector mResolution;
  core::TCVector mR0;
  double mMaxFeed = 0;
  double mMaxSpeed = 0;
  double mSpeedOverride = 0;
  double mG00Feed = 0;
  double ma1 = 0;
  double ma2 = 0;
  TManualFeedConfig mManualFeedConfig;
  bool mDebugEnabled = false;
  TAxisIOGroup mAxisIOGroup{"AxisIOGroup"};
  core::TWorkPieceGroup mWorkPieceGroup;
  core::TCVector mActG92Ofs;
  uint32_t mApplicationTimeout = 10000;
  bool mPauseOnApplicationTimeout = false;
  double mRadiusError = 0.02;
  bool mManualMode = true;
  TGear mGear;
};

}  // namespace nelvo::machine
