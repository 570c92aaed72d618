/*
 * Keeps the manual-move limits of four axes in one record and maps them to settings keys through a
 * table, so reading and writing walk the same items in the same order. Indexed accessors check the
 * axis before touching an array. Nothing here catches exceptions, so a read that throws leaves the
 * axes handled before it already changed.
 */
#include "machine/settings/ManualFeedConfig.h"

#include <string>

#include "platform/Exceptions.h"

namespace nelvo::machine {

namespace {

constexpr const char* cSection = "ManualFeedConfig";
constexpr std::array<char, 4> cAxisLetters{'x', 'y', 'z', 'a'};

bool IsAxis(int i) {
  return i >= 0 && i < static_cast<int>(cAxisLetters.size());
}

size_t CheckedAxis(int i) {
  // The range test comes before the cast, because -1 as size_t would become a huge index.
  if (!IsAxis(i))
    throw platform::ERangeError("Index of manual feed axis out of range");
  return static_cast<size_t>(i);
}

// One stored item of every axis: its key around the axis letter, its field
// and its default.
struct Item {
  const char* head;
  const char* tail;
  // A pointer to member lets one loop reach vMin, vMax, a1 or a2 by table entry.
  std::array<double, 4> TManualFeed::*field;
  double defaultValue;
};

// The axis letter goes between head and tail: "v", 'x' and "2Min" give vx2Min, while an empty tail
// gives a1x.
constexpr std::array<Item, 4> cItems{{
    {"v", "2Min", &TManualFeed::vMin, 10.0},
    {"v", "Max", &TManualFeed::vMax, 500.0},
    {"a1", "", &TManualFeed::a1, 5.0},
    {"a2", "", &TManualFeed::a2, -30.0},
}};

std::string ItemKey(const Item& item, char letter) {
  return std::string(item.head) + letter + item.tail;
}

}  // namespace

// These values last until a setter or ReadIni replaces them; a key missing in the file takes its
// default from cItems, not from here.
TManualFeedConfig::TManualFeedConfig() {
  mConfig.vMax.fill(2000.0);
  mConfig.a1.fill(30.0);
  mConfig.a2.fill(-100.0);
  mConfig.vMin.fill(90.0);
}

double TManualFeedConfig::vMax(int i) const {
  return IsAxis(i) ? mConfig.vMax[static_cast<size_t>(i)] : -1.0;
}

double TManualFeedConfig::a1(int i) const {
  return mConfig.a1[CheckedAxis(i)];
}
double TManualFeedConfig::a2(int i) const {
  return mConfig.a2[CheckedAxis(i)];
}
double TManualFeedConfig::vMin(int i) const {
  return mConfig.vMin[CheckedAxis(i)];
}
void TManualFeedConfig::SetvMax(int i, double value) {
  mConfig.vMax[CheckedAxis(i)] = value;
}
void TManualFeedConfig::Seta1(int i, double value) {
  mConfig.a1[CheckedAxis(i)] = value;
}
void TManualFeedConfig::Seta2(int i, double value) {
  mConfig.a2[CheckedAxis(i)] = value;
}
void TManualFeedConfig::SetvMin(int i, double value) {
  mConfig.vMin[CheckedAxis(i)] = value;
}

int TManualFeedConfig::ReadIni(const platform::IniFile& Ini) {
  for (size_t axis = 0; axis < cAxisLetters.size(); ++axis) {
    for (const Item& item : cItems) {
      (mConfig.*item.field)[axis] =
          Ini.ReadFloat(cSection, ItemKey(item, cAxisLetters[axis]), item.defaultValue);
    }
  }
  return 0;
}

int TManualFeedConfig::WriteIni(platform::IniFile& Ini) const {
  for (size_t axis = 0; axis < cAxisLetters.size(); ++axis) {
    for (const Item& item : cItems) {
      Ini.WriteFloat(cSection, ItemKey(item, cAxisLetters[axis]), (mConfig.*item.field)[axis]);
    }
  }
  return 0;
}

}  // namespace nelvo::machine
