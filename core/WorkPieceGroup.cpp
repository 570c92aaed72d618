/*
 * Gives checked access to the work-piece zero points and moves them to and from the ini file.
 * ReadIni and WriteIni go through all the points under the same section and key prefixes, so that
 * one reads what the other wrote; the active number is not stored.
 */
#include "core/WorkPieceGroup.h"

#include <string>

#include "platform/Exceptions.h"

namespace nelvo::core {

namespace {

constexpr const char* Section = "WORKPIECES";

size_t CheckedIndex(int32_t aWorkPieceNumber) {
  if (aWorkPieceNumber < 0 || aWorkPieceNumber >= TWorkPieceGroup::WorkPieceCount) {
    throw platform::ERangeError("Work piece number out of bounds");
  }
  return static_cast<size_t>(aWorkPieceNumber);
}

// "W" + the number + "." ; the vector adds the axis letter.
std::string KeyPrefix(size_t n) {
  return "W" + std::to_string(n) + ".";
}

}  // namespace

TCVector& TWorkPieceGroup::mGetWPx(int32_t aWorkPieceNumber) {
  return mWPx[CheckedIndex(aWorkPieceNumber)];
}

const TCVector& TWorkPieceGroup::mGetWPx(int32_t aWorkPieceNumber) const {
  return mWPx[CheckedIndex(aWorkPieceNumber)];
}

void TWorkPieceGroup::mSetActiveWPNo(int32_t aWorkPieceNumber) {
  // Throws before the assignment, so mActiveWPNo stays within 0..14; WP() indexes the array with
  // it and makes no check of its own.
  CheckedIndex(aWorkPieceNumber);
  mActiveWPNo = aWorkPieceNumber;
}

double TWorkPieceGroup::mGetWx(int32_t Index) const {
  return WP().GetItem(Index);
}

int32_t TWorkPieceGroup::ReadIni(const platform::IniFile& Ini) {
  for (size_t n = 0; n < mWPx.size(); ++n) {
    mWPx[n].ReadIni(Ini, Section, KeyPrefix(n));
  }
  return 0;
}

int32_t TWorkPieceGroup::WriteIni(platform::IniFile& Ini) const {
  for (size_t n = 0; n < mWPx.size(); ++n) {
    mWPx[n].WriteIni(Ini, Section, KeyPrefix(n));
  }
  return 0;
}

}  // namespace nelvo::core
