/*
 * Builds two tables of timer reload values, one per acceleration, that tell how long a single step
 * lasts at successive positions of a speed ramp. The step lengths are derived from the axis
 * resolutions first, since every row's times depend on them. Rows come either from an evenly
 * divided range of step times or from a fixed list of speeds. The finished tables are then read
 * row by row, printed as a C array, or stored and loaded in binary form. Calculation and loading
 * fill local tables and move them into the object only when complete.
 */
#include "interpreter/SpeedProfile.h"

#include <cmath>
#include <exception>
#include <utility>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Rounding.h"

namespace nelvo::interp {

namespace {

// One reload value for each non-empty combination of three axes, 2^3 - 1 = 7. The combination's
// bit mask is the index, so loops run from 1 and slot 0 stays unused.
constexpr int32_t kReloadCount = 7;
constexpr const char* kFileError = "error in saving ramp to file";
// Bytes of one stored row: s, the count and seven reload values.
constexpr size_t kRowBytes = 8 + 4 + 8 * kReloadCount;

constexpr double kStandardSpeeds[] = {
    0,        0.16667,  0.33333, 0.5,      0.66667,  0.83333,  1,        1.16667,  1.33333,
    1.5,      1.66667,  1.83333, 2,        2.33333,  2.66667,  3,        3.33333,  3.66667,
    4,        4.33333,  4.66667, 5,        5.5,      6,        6.5,      7,        7.5,
    8.33333,  8.66667,  9.33333, 9.83333,  10.33333, 11.16667, 12.16667, 11.66667, 13.33333,
    15,       16.66667, 20,      23.33333, 26.66667, 30,       33.33333, 36.66667, 40,
    43.33333, 46.66667, 50,      53.33333, 56.66667, 60};

// A rounded count that a signed 64-bit reload can hold, or false.
bool ToReload(double value, int64_t& reload) {
  const double rounded = platform::roundEven(value);
  // The limit lies just below 2^63 (about 9.22e18), so the cast cannot overflow; NaN and infinity
  // are refused as well.
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) {
    return false;
  }
  reload = static_cast<int64_t>(rounded);
  return true;
}

// The time one step of length ds takes at ramp position p.
double StepTime(double p, double ds, double a) {
  // From rest under constant acceleration, position p is reached after sqrt(2p/a), so the step
  // takes the difference of two such times. With a = 1, p = 2 and ds = 6 that is 4 - 2 = 2. a must
  // be positive.
  return std::sqrt(2 * (p + ds) / a) - std::sqrt(2 * p / a);
}

}  // namespace

void TProfileDataItem::store(platform::BinaryWriter& w) const {
  w.WriteDouble(s);
  w.WriteInt32(kReloadCount);
  for (int k = 1; k <= kReloadCount; ++k) {
    w.WriteInt64(TReload[k]);
  }
}

void TProfileDataItem::load(platform::BinaryReader& r) {
  const double position = r.ReadDouble();
  // A differing count means another row layout, so it is refused before any field of the row
  // changes.
  if (r.ReadInt32() != kReloadCount) {
    throw platform::EStreamError(kFileError);
  }
  s = position;
  for (int k = 1; k <= kReloadCount; ++k) {
    TReload[k] = r.ReadInt64();
  }
}

TSpeedProfile::TSpeedProfile() = default;

// Drops both tables, whose row counts would no longer match; the new size takes effect at the next
// calculation.
void TSpeedProfile::mSetMaxDataItems(int32_t ItemCount) {
  aIProfile.clear();
  aIIProfile.clear();
  mMaxDataItems = ItemCount;
}

void TSpeedProfile::calcDeltaS() {
  for (int k = 0; k < 8; ++k) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) {
      // Bit j of k selects axis j, and the axes stepping together add up as a diagonal:
      // resolutions 0.003 and 0.004 give 0.005 for k = 3.
      if ((k & (1 << j)) != 0) {
        sum += mResolution[j] * mResolution[j];
      }
    }
    mDeltaS[k] = std::sqrt(sum);
  }
}

bool TSpeedProfile::rampTable(double a, Table& table) const {
  a = std::fabs(a);
  const double ds = mDeltaS[1];
  const double tStart = StepTime(mSMin, ds, a);
  const double tEnd = StepTime(mSMax, ds, a);
  // A single row needs no time step, and none would divide by zero.
  const double dt = mMaxDataItems > 1 ? std::fabs(tEnd - tStart) / (mMaxDataItems - 1) : 0;
  double p = mSMin;
  double t = tStart;
  for (int32_t i = 0; i < mMaxDataItems; ++i) {
    auto row = std::make_unique<TProfileDataItem>();
    // Positions are kept as whole millionths, so 1.5 becomes 1500000.
    row->s = platform::roundEven(p * 1000000);
    if (!std::isfinite(row->s)) {
      return false;
    }
    for (int k = 1; k <= kReloadCount; ++k) {
      if (!ToReload(mTimerFrequency * StepTime(p, mDeltaS[k], a), row->TReload[k])) {
        return false;
      }
    }
    table.push_back(std::move(row));
    // Rows are spaced evenly in step time, not in position, which puts the last one at mSMax when
    // mSMin is the smaller.
    t -= dt;
    // The position at which one x step takes t.
    const double q = t * t - 2 * ds / a;
    // StepTime solved for p. With a = 2, ds = 1 and t = 0.5, q is -0.75 and p is 0.5625; back
    // again, 1.25 - 0.75 = 0.5. A t of zero gives a non-finite p, which the next row's check
    // catches.
    p = a * q * q / (8 * t * t);
  }
  return true;
}

int32_t TSpeedProfile::CalcProfile() {
  // Clearing comes first, so a failed calculation leaves both tables empty rather than outdated.
  aIProfile.clear();
  aIIProfile.clear();
  if (maI == 0 || maII == 0) {
    return -1;
  }
  calcDeltaS();
  Table accelerating;
  Table decelerating;
  if (!rampTable(maI, accelerating) || !rampTable(maII, decelerating)) {
    return -1;
  }
  aIProfile = std::move(accelerating);
  aIIProfile = std::move(decelerating);
  return 0;
}

void TSpeedProfile::CalcBasedOnStandardSpeed() {
  if (maI == 0 || maII == 0) {
    return;
  }
  // Matches the 51 entries of kStandardSpeeds and empties both tables; only the first is refilled
  // here. The size stays in force for a later CalcProfile.
  mSetMaxDataItems(51);
  calcDeltaS();
  const double A = std::fabs(maI) * 1000;
  Table table;
  for (double v : kStandardSpeeds) {
    auto row = std::make_unique<TProfileDataItem>();
    // The distance needed to reach v from rest, v^2 / 2A. For v = 60 and A = 1000 it is 1.8, and
    // t0 becomes v / A = 0.06.
    const double p = v * v / 2 / A;
    const double t0 = std::sqrt(2 * p / A);
    row->s = p;
    for (int k = 1; k <= kReloadCount; ++k) {
      const double t = std::sqrt(2 * (p + mDeltaS[k]) / A) - t0;
      if (!ToReload(t * mTimerFrequency / 2, row->TReload[k])) {
        return;
      }
    }
    table.push_back(std::move(row));
  }
  aIProfile = std::move(table);
}

int32_t TSpeedProfile::GetItem(int32_t Index, int32_t ProfileNo,
                               TSpeedProfileDataItem& TSDI) const {
  if (ProfileNo != 0 && ProfileNo != 1) {
    return -2;
  }
  const Table& table = ProfileNo == 0 ? aIProfile : aIIProfile;
  if (Index < 0 || static_cast<size_t>(Index) >= table.size()) {
    return -1;
  }
  const TProfileDataItem& row = *table[static_cast<size_t>(Index)];
  const double s = platform::roundEven(row.s);
  // Written as a negated range test so that NaN fails too.
  if (!(s >= 0 && s <= 4294967295.0)) {
    throw platform::ERangeError("Range check error");
  }
  TSDI.s = static_cast<uint32_t>(s);
  for (int k = 1; k <= kReloadCount; ++k) {
    TSDI.Reload[static_cast<size_t>(k - 1)] = static_cast<uint32_t>(row.TReload[k]);
  }
  return 0;
}

double TSpeedProfile::GetResolution(int32_t Index) const {
  if (Index < 0 || Index > 2) {
    return -1;
  }
  return platform::roundEven(mResolution[static_cast<size_t>(Index)] * 1000000);
}

void TSpeedProfile::Store(platform::BinaryWriter& s) const {
  s.WriteDouble(maI);
  s.WriteDouble(maII);
  s.WriteInt32(mTimerFrequency);
  for (const Table* table : {&aIProfile, &aIIProfile}) {
    // Each table carries its own count because their lengths can differ, for instance 51 and 0
    // after CalcBasedOnStandardSpeed. Resolutions and ramp limits are not stored.
    s.WriteInt32(static_cast<int32_t>(table->size()));
    for (const auto& row : *table) {
      row->store(s);
    }
  }
}

void TSpeedProfile::Load(platform::BinaryReader& s) {
  try {
    const double aI = s.ReadDouble();
    const double aII = s.ReadDouble();
    const int32_t frequency = s.ReadInt32();
    Table tables[2];
    for (Table& table : tables) {
      const size_t count = s.CheckCount(s.ReadInt32(), kRowBytes);
      for (size_t i = 0; i < count; ++i) {
        auto row = std::make_unique<TProfileDataItem>();
        row->load(s);
        table.push_back(std::move(row));
      }
    }
    // Members change only after everything has been read, so a broken stream leaves the current
    // profile intact.
    maI = aI;
    maII = aII;
    mTimerFrequency = frequency;
    aIProfile = std::move(tables[0]);
    aIIProfile = std::move(tables[1]);
  } catch (const std::exception&) {
    throw platform::EStreamError(kFileError);
  }
}

int32_t TSpeedProfile::SaveToFile(const std::string& Filename) const {
  try {
    platform::BinaryWriter w;
    Store(w);
    w.SaveToFile(Filename);
  } catch (const std::exception&) {
    throw platform::EStreamError(kFileError);
  }
  return 0;
}

int32_t TSpeedProfile::LoadFromFile(const std::string& Filename) {
  try {
    platform::BinaryReader r = platform::BinaryReader::LoadFromFile(Filename);
    Load(r);
  } catch (const std::exception&) {
    throw platform::EStreamError(kFileError);
  }
  return 0;
}

void TSpeedProfile::ShowProfile(const TLineSink& memo) const {
  memo("/*----------------------------------------------------");
  memo("NELVO Speed profile");
  memo("Timer Frequency: " + std::to_string(mTimerFrequency) + " [Hz]");
  memo("Accelleration: " + platform::FormatFloat("0.0000", maI) + " [mm/s2]");
  memo("Resolution X: " + platform::FormatFloat("0.0000", GetResolution(0)) + " [mm]");
  memo("Resolution Y: " + platform::FormatFloat("0.0000", GetResolution(1)) + " [mm]");
  memo("----------------------------------------------------*/");
  memo("");
  memo("TSpeedTabItem SpeedProfileTab[SPEED_TAB_SIZE] =");
  memo("{");
  for (const auto& row : aIProfile) {
    std::string line = "{" + platform::FormatFloat("000000000", row->s * 1024000);
    for (int k = 1; k <= kReloadCount; ++k) {
      line +=
          ",  " + platform::FormatFloat("00000000", static_cast<double>(row->TReload[k])) + "  ";
    }
    memo(line + "},");
  }
  memo("};");
}

}  // namespace nelvo::interp
