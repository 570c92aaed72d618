#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::interp {

// One row of a ramp table: a ramp position and, for every set k of axes
// stepping together (bit 0 x, bit 1 y, bit 2 z), the timer reload value
// that spaces two steps there. TReload[0] is unused.
class TProfileDataItem {
public:
  void store(platform::BinaryWriter& s) const;
  // Refuses a row whose count is not 7.
  void load(platform::BinaryReader& s);

  double s = 0;
  std::array<int64_t, 8> TReload{};
};

// A row as a controller would hold it.
struct TSpeedProfileDataItem {
  uint32_t s = 0;
  std::array<uint32_t, 7> Reload{};  // Reload[k - 1] for axis set k
};

struct TSpeedProfileTabItemInfo {
  uint16_t Index = 0;
  uint16_t ProfileNo = 0;
  TSpeedProfileDataItem TSDI;
};

using TLineSink = std::function<void(const std::string& line)>;

// Acceleration ramp tables for a step-pulse controller. The time one step
// takes at ramp position p under constant acceleration a is
//   T(p) = sqrt(2 (p + ds) / a) - sqrt(2 p / a),
// ds being the path length of the step; the rows walk from sMin towards
// sMax in equal steps of that time, and each holds T in timer counts for
// every set of stepping axes. Both tables take the size of their
// acceleration, so a deceleration given as a negative number gives the
// same table as its magnitude.
class TSpeedProfile {
public:
  TSpeedProfile();

  // Empties both tables and sets the row count.
  void mSetMaxDataItems(int32_t ItemCount);
  int32_t MaxDataItems() const { return mMaxDataItems; }
  void ClearProfileaI() { aIProfile.clear(); }
  void ClearProfileaII() { aIIProfile.clear(); }

  // Both tables from aI, aII, sMin and sMax; 0, or -1 when nothing could be
  // computed (an acceleration of 0, a ramp or resolution that gives no
  // finite step time), and then both tables are empty.
  int32_t CalcProfile();
  // The acceleration table from the standard speed list; the deceleration
  // table stays empty.
  void CalcBasedOnStandardSpeed();

  // Row Index of table ProfileNo (0 acceleration, 1 deceleration): 0; -2
  // for another table, -1 for a row outside it. A position beyond 32 bits
  // raises ERangeError.
  int32_t GetItem(int32_t Index, int32_t ProfileNo, TSpeedProfileDataItem& TSDI) const;
  // Step length of axis Index in micrometres, -1 outside 0..2.
  double GetResolution(int32_t Index) const;

  void Store(platform::BinaryWriter& s) const;
  // Takes the file's tables and accelerations only when it reads whole;
  // otherwise raises "error in saving ramp to file" and keeps what it had.
  void Load(platform::BinaryReader& s);
  // 0, or the exception "error in saving ramp to file".
  int32_t SaveToFile(const std::string& Filename) const;
  int32_t LoadFromFile(const std::string& Filename);

  // The acceleration table as C source.
  void ShowProfile(const TLineSink& memo) const;

  const std::vector<std::unique_ptr<TProfileDataItem>>& AccelerationTable() const {
    return aIProfile;
  }
  const std::vector<std::unique_ptr<TProfileDataItem>>& DecelerationTable() const {
    return aIIProfile;
  }
  const std::array<double, 8>& DeltaS() const { return mDeltaS; }

  double aI() const { return maI; }
  void SetaI(double a) { maI = a; }
  double aII() const { return maII; }
  void SetaII(double a) { maII = a; }
  std::array<double, 3>& Resolution() { return mResolution; }
  double sMax() const { return mSMax; }
  void SetsMax(double s) { mSMax = s; }
  double sMin() const { return mSMin; }
  void SetsMin(double s) { mSMin = s; }
  int32_t TimerFrequency() const { return mTimerFrequency; }
  void SetTimerFrequency(int32_t hz) { mTimerFrequency = hz; }

private:
  using Table = std::vector<std::unique_ptr<TProfileDataItem>>;

  void calcDeltaS();
  bool rampTable(double a, Table& table) const;

  Table aIProfile;   // acceleration
  Table aIIProfile;  // deceleration
  double maI = 0;
  double maII = 0;
  std::array<double, 3> mResolution{2e-5, 2e-5, 2e-5};  // step length x, y, z
  std::array<double, 8> mDeltaS{};                      // path length of one step of axis set k
  double mSMax = 1.0;
  double mSMin = 0.0001;
  int32_t mTimerFrequency = 15000000;  // Hz
  int32_t mMaxDataItems = 51;
};

}  // namespace nelvo::interp
