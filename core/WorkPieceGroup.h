#pragma once

#include <array>
#include <cstdint>

#include "core/CVector.h"
#include "platform/IniFile.h"

namespace nelvo::core {

// The 15 work-piece zero points of the machine and which one is active. The
// active point is one of the 15 themselves, never a copy, so a change made
// through WPx (n) shows in WP while n is active.
class TWorkPieceGroup {
public:
  static constexpr int32_t WorkPieceCount = 15;

  TWorkPieceGroup() = default;
  TWorkPieceGroup(const TWorkPieceGroup&) = delete;
  TWorkPieceGroup& operator=(const TWorkPieceGroup&) = delete;
  virtual ~TWorkPieceGroup() = default;

  // The group's own vector of a point; numbers outside 0..14 raise
  // "Work piece number out of bounds".
  TCVector& mGetWPx(int32_t aWorkPieceNumber);
  const TCVector& mGetWPx(int32_t aWorkPieceNumber) const;
  TCVector& WPx(int32_t aWorkPieceNumber) { return mGetWPx(aWorkPieceNumber); }
  const TCVector& WPx(int32_t aWorkPieceNumber) const { return mGetWPx(aWorkPieceNumber); }

  TCVector& WP() { return mWPx[static_cast<size_t>(mActiveWPNo)]; }
  const TCVector& WP() const { return mWPx[static_cast<size_t>(mActiveWPNo)]; }

  int32_t ActiveWPNo() const { return mActiveWPNo; }
  // Refuses a number outside 0..14 as mGetWPx does, leaving the active point.
  void mSetActiveWPNo(int32_t aWorkPieceNumber);

  // Axis Index (0..3) of the active point.
  double mGetWx(int32_t Index) const;
  double ActiveWP(int32_t Index) const { return mGetWx(Index); }

  // Section "WORKPIECES", keys W0.x .. W14.a; missing keys read as 0.
  virtual int32_t ReadIni(const platform::IniFile& Ini);
  virtual int32_t WriteIni(platform::IniFile& Ini) const;

private:
  std::array<TCVector, WorkPieceCount> mWPx;
  int32_t mActiveWPNo = 0;
};

}  // namespace nelvo::core
