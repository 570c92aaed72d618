#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace nelvo::machine {

// The section of the limit switches in the main settings file.
inline constexpr const char* cLimitSwitchSection = "LimitSwitches";

// Switch names and the board's limit-switch setting selectors; the board
// protocol speaks in them, none of the classes below needs them.
inline constexpr const char* cMinX = "MinX";
inline constexpr const char* cMinY = "MinY";
inline constexpr const char* cMinZ = "MinZ";
inline constexpr const char* cMinA = "MinA";
inline constexpr const char* cMaxX = "MaxX";
inline constexpr const char* cMaxY = "MaxY";
inline constexpr const char* cMaxZ = "MaxZ";
inline constexpr const char* cMaxA = "MaxA";
inline constexpr uint8_t lsSET_ALL = 0;
inline constexpr uint8_t lsSET_CAPTURED = 1;
inline constexpr uint8_t lsSET_CAPTURE = 2;
inline constexpr uint8_t lsSET_INVERT_MASK = 3;
inline constexpr uint8_t lsSET_AXIS_LOCK_POS = 4;
inline constexpr uint8_t lsSET_AXIS_LOCKED_POS = 5;
inline constexpr uint8_t lsSET_AXIS_LOCK_NEG = 6;
inline constexpr uint8_t lsSET_AXIS_LOCKED_NEG = 7;
inline constexpr uint8_t lsSET_CAPTURE_VALUE = 8;
inline constexpr uint8_t lsSET_CAPUTER_TRIG_EDGE = 11;
inline constexpr uint8_t lsSET_BITS = 0;
inline constexpr uint8_t lsCLR_BITS = 1;
inline constexpr uint8_t lsSET_BYTE = 2;

// One digital input. Invert is what the driver sends and decodes now;
// InvertDef is what the operator configured and what the file keeps.
//
// Every level of this family reads and writes its own keys after those of
// its parent level, so ReadIni of a limit switch gives the file order
// ChannelNo, Invert, Enabled, CaptureTrigEdge, Capture, AxisLockNeg,
// AxisLockPos. Reading and writing return 0, or -1 when a stored value could
// not be taken and its default was used instead.
class TIO {
public:
  explicit TIO(std::string AName);
  virtual ~TIO() = default;
  TIO(const TIO&) = delete;
  TIO& operator=(const TIO&) = delete;

  bool Invert() const { return mInvert; }
  void SetInvert(bool value) { mInvert = value; }
  const std::string& Name() const { return mName; }
  const std::string& Module() const { return mModule; }
  uint8_t ChannelNo() const { return mChannelNo; }
  void SetChannelNo(uint8_t value) { mChannelNo = value; }
  bool State() const { return mState; }
  void SetState(bool value) { mState = value; }
  bool InvertDef() const { return mInvertDef; }
  void SetInvertDef(bool value) { mInvertDef = value; }
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool value) { mEnabled = value; }

  // Section "LimitSwitches", keys Name + item.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;
  // Keys AKeyPref + Name + item of section ASection.
  virtual int ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                      std::string_view AKeyPref);
  virtual int WriteIni(platform::IniFile& Ini, std::string_view ASection,
                       std::string_view AKeyPref) const;

protected:
  std::string Key(std::string_view AKeyPref, std::string_view item) const;

private:
  bool mInvert = false;
  std::string mName;
  std::string mModule = "In0";
  uint8_t mChannelNo = 0;
  bool mState = false;
  bool mInvertDef = false;
  bool mEnabled = false;
};

// An input that can capture the axis position on a signal edge.
class TCaptureIO : public TIO {
public:
  explicit TCaptureIO(std::string AName);

  // Disarms the capture and forgets the captured position.
  void ResetCaptureInfo();

  bool CaptureTriggerEdge() const { return mCaptureTriggerEdge; }
  void SetCaptureTriggerEdge(bool value) { mCaptureTriggerEdge = value; }
  bool Captured() const { return mCaptured; }
  void SetCaptured(bool value) { mCaptured = value; }
  bool Capture() const { return mCapture; }
  void SetCapture(bool value) { mCapture = value; }
  double Position() const { return mPosition; }
  void SetPosition(double value) { mPosition = value; }
  double CapturePosition() const { return mCapturePosition; }
  void SetCapturePosition(double value) { mCapturePosition = value; }

  using TIO::ReadIni;
  using TIO::WriteIni;
  int ReadIni(const platform::IniFile& Ini, std::string_view ASection,
              std::string_view AKeyPref) override;
  int WriteIni(platform::IniFile& Ini, std::string_view ASection,
               std::string_view AKeyPref) const override;

private:
  bool mCaptureTriggerEdge = false;
  bool mCaptured = false;
  bool mCapture = false;
  double mPosition = 0;
  double mCapturePosition = 0;
};

// A limit switch. AxisLockNeg/AxisLockPos are in force, the Def values are
// configured and stored; the locked values are what the switch blocks now.
class TLimitIO : public TCaptureIO {
public:
  explicit TLimitIO(std::string AName);

  bool AxisLockNeg() const { return mAxisLockNeg; }
  void SetAxisLockNeg(bool value) { mAxisLockNeg = value; }
  bool AxisLockPos() const { return mAxisLockPos; }
  void SetAxisLockPos(bool value) { mAxisLockPos = value; }
  bool AxisLockNegDef() const { return mAxisLockNegDef; }
  void SetAxisLockNegDef(bool value) { mAxisLockNegDef = value; }
  bool AxisLockPosDef() const { return mAxisLockPosDef; }
  void SetAxisLockPosDef(bool value) { mAxisLockPosDef = value; }
  // The board's own report of the locks, kept apart from the computed ones.
  bool ReportedLockedNeg() const { return mAxisLockedNeg; }
  void SetReportedLockedNeg(bool value) { mAxisLockedNeg = value; }
  bool ReportedLockedPos() const { return mAxisLockedPos; }
  void SetReportedLockedPos(bool value) { mAxisLockedPos = value; }

  bool AxisLockedNeg() const { return mGetAxisLockedNeg(); }
  bool AxisLockedPos() const { return mGetAxisLockedPos(); }
  bool mGetAxisLockedNeg() const { return AxisLockNeg() && State(); }
  bool mGetAxisLockedPos() const { return AxisLockPos() && State(); }

  using TCaptureIO::ReadIni;
  using TCaptureIO::WriteIni;
  int ReadIni(const platform::IniFile& Ini, std::string_view ASection,
              std::string_view AKeyPref) override;
  int WriteIni(platform::IniFile& Ini, std::string_view ASection,
               std::string_view AKeyPref) const override;

private:
  bool mAxisLockNeg = false;
  bool mAxisLockPos = false;
  bool mAxisLockedPos = false;
  bool mAxisLockedNeg = false;
  bool mAxisLockNegDef = false;
  bool mAxisLockPosDef = false;
};

// The Min and Max switch of one axis.
class TAxisIO {
public:
  explicit TAxisIO(std::string AName);
  virtual ~TAxisIO() = default;
  TAxisIO(const TAxisIO&) = delete;
  TAxisIO& operator=(const TAxisIO&) = delete;

  TLimitIO& LimitMin() { return mLimitMin; }
  const TLimitIO& LimitMin() const { return mLimitMin; }
  TLimitIO& LimitMax() { return mLimitMax; }
  const TLimitIO& LimitMax() const { return mLimitMax; }
  // mm: the captured step count times the axis resolution.
  double CapturePosition() const { return mCapturePosition; }
  void SetCapturePosition(double value) { mCapturePosition = value; }
  const std::string& Name() const { return mName; }

  bool LockedNeg() const { return mLimitMin.AxisLockedNeg() || mLimitMax.AxisLockedNeg(); }
  bool LockedPos() const { return mLimitMin.AxisLockedPos() || mLimitMax.AxisLockedPos(); }

  // An exception of a switch is shown to the operator and gives -1.
  virtual int ReadIni(const platform::IniFile& Ini);
  virtual int WriteIni(platform::IniFile& Ini) const;
  virtual int ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                      std::string_view AKeyPref);
  virtual int WriteIni(platform::IniFile& Ini, std::string_view ASection,
                       std::string_view AKeyPref) const;

private:
  int ReadSwitches(const platform::IniFile& Ini, std::string_view section, std::string_view prefix);
  int WriteSwitches(platform::IniFile& Ini, std::string_view section,
                    std::string_view prefix) const;

  TLimitIO mLimitMin{"Min"};
  TLimitIO mLimitMax{"Max"};
  double mCapturePosition = 0;
  std::string mName;
};

// The limit switches of the four axes x, y, z, a.
class TAxisIOGroup {
public:
  static constexpr int AxisCount = 4;

  explicit TAxisIOGroup(std::string AName);
  virtual ~TAxisIOGroup() = default;
  TAxisIOGroup(const TAxisIOGroup&) = delete;
  TAxisIOGroup& operator=(const TAxisIOGroup&) = delete;

  const std::string& Name() const { return mName; }

  // Index 0..3; another raises "access to undefined Axus".
  TAxisIO& GetAxis(int Index);
  const TAxisIO& GetAxis(int Index) const;
  TAxisIO& Axis(int Index) { return GetAxis(Index); }
  const TAxisIO& Axis(int Index) const { return GetAxis(Index); }
  // Puts Value in place of axis index and hands back the axis it replaces;
  // an index outside 0..3 or a missing Value raises "access to undefined Axis".
  std::unique_ptr<TAxisIO> SetAxis(int index, std::unique_ptr<TAxisIO> Value);

  // An enabled, active switch that locks a direction.
  bool AnyMinMaxLocked() const;
  // No armed switch is still waiting for its capture.
  bool CaptureSucceeded() const;

  // Section "LimitSwitches", keys axis name + switch name + item.
  virtual int ReadIni(const platform::IniFile& Ini);
  virtual int WriteIni(platform::IniFile& Ini) const;

private:
  template <typename F>
  bool AnySwitch(F test) const;

  std::string mName;
  std::array<std::unique_ptr<TAxisIO>, AxisCount> mAxis;
};

}  // namespace nelvo::machine
