/*
 * Implements arithmetic, comparison, axis searches, XY angles and ini storage for a vector of four
 * axes. The overloads with more values funnel into setFour and addFour, which drop what lies
 * beyond the fourth. Lengths and directions between two points go through the difference
 * constructor, end minus start, and then use the one-vector form. Pointer arguments are tested
 * before use: in-place operations ignore a null one, while those that must return a result throw.
 */
#include "core/CVector.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::core {

namespace {
// Start of the signed searches: below any real coordinate, so an axis that
// does not exceed it counts as unset.
constexpr double cSearchFloor = -1e16;

// Index of the first axis whose key is the largest and above the floor;
// -1 when none is.
template <typename Key>
int firstAboveFloor(const TCVector& vec, Key key) {
  // The strict comparison lets the first of equal keys win, and a NaN key is passed over because
  // it compares false.
  int best = -1;
  double max = cSearchFloor;
  for (int i = 0; i < MaxAxis; ++i) {
    const double value = key(vec.GetItem(i));
    if (value > max) {
      max = value;
      best = i;
    }
  }
  return best;
}

// Joins id and axis letter, so id "P" with axis 1 gives "Py". The array access is unchecked; axis
// must be 0 to 3.
std::string axisKey(std::string_view id, int axis) {
  std::string key(id);
  key += cDimName[static_cast<size_t>(axis)];
  return key;
}
}  // namespace

// Points from p1 to p2: (1, 2, 0, 0) and (4, 6, 0, 0) give (3, 4, 0, 0). Swapping the arguments
// flips every sign.
TCVector::TCVector(const TCVector& p1, const TCVector& p2) {
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = p2.v[i] - p1.v[i];
}

std::unique_ptr<TCVector> TCVector::Clone(const TCVector& aInstance) {
  return std::make_unique<TCVector>(aInstance);
}

// Runs inside the delegating constructor's argument, so a null pointer throws before anything is
// copied.
const TCVector& TCVector::present(const TCVector* instance) {
  if (instance == nullptr)
    throw platform::Exception("mv is nil");
  return *instance;
}

void TCVector::outOfBounds() {
  throw platform::ERangeError("Index of Vector out of bounds");
}

void TCVector::setFour(double x, double y, double z, double a) {
  v = {x, y, z, a};
}

void TCVector::addFour(double x, double y, double z, double a) {
  v[0] += x;
  v[1] += y;
  v[2] += z;
  v[3] += a;
}

void TCVector::Assign(double assignAllValue) {
  v.fill(assignAllValue);
}

// Keeps the present a value, unlike the three-value constructor, which sets a to 0.
void TCVector::Assign(double x, double y, double z) {
  setFour(x, y, z, v[3]);
}

void TCVector::Assign(double x, double y, double z, double a) {
  setFour(x, y, z, a);
}

void TCVector::Assign(double x, double y, double z, double a, double, double) {
  setFour(x, y, z, a);
}

void TCVector::Assign(double x, double y, double z, double a, double) {
  setFour(x, y, z, a);
}

void TCVector::Assign(double x, double y, double z, double a, double, double, double, double) {
  setFour(x, y, z, a);
}

void TCVector::assignFrom(const TCVector* av) {
  if (av != nullptr)
    *this = *av;
}

void TCVector::Clear() {
  v.fill(0);
}

// The marker is an ordinary finite number, not an IEEE infinity, so later arithmetic on such an
// axis yields a normal-looking value.
void TCVector::SetInfinit() {
  v.fill(InfinitValue);
}

TCVector& TCVector::Add(double x, double y, double z) {
  addFour(x, y, z, 0);
  return *this;
}

TCVector& TCVector::Add(double x, double y, double z, double a) {
  addFour(x, y, z, a);
  return *this;
}

TCVector& TCVector::Add(double x, double y, double z, double a, double) {
  addFour(x, y, z, a);
  return *this;
}

TCVector& TCVector::Add(double x, double y, double z, double a, double, double) {
  addFour(x, y, z, a);
  return *this;
}

TCVector& TCVector::Add(double x, double y, double z, double a, double, double, double, double) {
  addFour(x, y, z, a);
  return *this;
}

TCVector& TCVector::Add(const TCVector& aVec) {
  addFour(aVec.v[0], aVec.v[1], aVec.v[2], aVec.v[3]);
  return *this;
}

void TCVector::AddOfs(const TCVector* ofs) {
  if (ofs != nullptr)
    Add(*ofs);
}

void TCVector::Sub(const TCVector* aMinuend) {
  if (aMinuend == nullptr)
    return;
  for (size_t i = 0; i < v.size(); ++i)
    v[i] -= aMinuend->v[i];
}

void TCVector::Mul(const TCVector* aFactor) {
  if (aFactor == nullptr)
    return;
  for (size_t i = 0; i < v.size(); ++i)
    v[i] *= aFactor->v[i];
}

void TCVector::Divide(const TCVector* aQuotient) {
  if (aQuotient == nullptr)
    return;
  for (size_t i = 0; i < v.size(); ++i)
    v[i] /= aQuotient->v[i];
}

double TCVector::Distance(const TCVector* mP2) const {
  if (mP2 == nullptr)
    throw platform::Exception("Vector not initialized");
  // Includes the a axis, so a rotary difference in degrees counts on the same scale as
  // millimetres.
  return TCVector(*this, *mP2).Distance();
}

double TCVector::Distance() const {
  double sum = 0;
  for (double value : v)
    sum += value * value;
  return std::sqrt(sum);
}

bool TCVector::Equal(const TCVector& p2, double epsilon) const {
  for (size_t i = 0; i < v.size(); ++i) {
    // A difference of exactly epsilon still counts as equal; an epsilon of 0 asks for identical
    // values.
    if (std::fabs(v[i] - p2.v[i]) > epsilon)
      return false;
  }
  return true;
}

bool TCVector::XYChanged(const TCVector& aP, double aEpsilon) const {
  // Changes in z and a are ignored here.
  return std::fabs(v[0] - aP.v[0]) > aEpsilon || std::fabs(v[1] - aP.v[1]) > aEpsilon;
}

uint16_t TCVector::ChangedXYZ(const TCVector& p, double aEpsilon) const {
  // Covers all four axes: if x and z moved, the mask is 1 + 4 = 5; if just a moved, it is 8.
  uint16_t mask = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (std::fabs(v[i] - p.v[i]) > aEpsilon)
      mask |= static_cast<uint16_t>(1u << i);
  }
  return mask;
}

double TCVector::MinAbs() const {
  // fmin spelled out (a NaN gives way to the other value), so the planner's
  // corner test makes no library call per axis.
  double result = std::fabs(v[0]);
  for (double value : v) {
    const double magnitude = std::fabs(value);
    // A NaN in result is replaced by the next magnitude, and a NaN magnitude fails the comparison,
    // so (-3, 0.5, NaN, 2) gives 0.5. The result is NaN if all four axes are.
    if (std::isnan(result) || magnitude < result) {
      result = magnitude;
    }
  }
  return result;
}

// Ties go to the lower index because the comparison is strict: (2, -5, 5, 0) gives 1.
int TCVector::MaxAbsIdx() const {
  int best = 0;
  for (int i = 1; i < MaxAxis; ++i) {
    if (std::fabs(GetItem(i)) > std::fabs(GetItem(best)))
      best = i;
  }
  return best;
}

// Compares signed values, not magnitudes: (1, -5, 0, 2) gives 1, although 0 is the smallest
// magnitude.
int TCVector::MinIdx() const {
  int best = 0;
  for (int i = 1; i < MaxAxis; ++i) {
    if (GetItem(i) < GetItem(best))
      best = i;
  }
  return best;
}

int TCVector::MaxVec() const {
  return firstAboveFloor(*this, [](double value) { return value; });
}

// Magnitudes are at least 0 and so above the floor; -1 is left for a vector whose axes are all
// NaN.
int TCVector::Dominant() const {
  return firstAboveFloor(*this, [](double value) { return std::fabs(value); });
}

double TCVector::CalcPhi_xy(const TCVector& v) {
  // Exactly zero, no tolerance: a tiny x still has a defined direction, and
  // callers compare these angles with their own bands.
  if (v.x() == 0)
    return v.y() > 0 ? 90 : 270;
  // atan covers just -90 to 90 degrees, so the signs of x and y choose the quadrant: (-1, 1) gives
  // -45 + 180 = 135, (-1, -1) gives 45 + 180 = 225 and (1, -1) gives -45 + 360 = 315.
  const double theta = std::atan(v.y() / v.x()) * 180 / std::numbers::pi;
  if (v.x() < 0)
    return theta + 180;
  if (v.y() < 0)
    return theta + 360;
  return theta;
}

double TCVector::PhiVtoW_xy(const TCVector& v, const TCVector& w) {
  const double d = CalcPhi_xy(w) - CalcPhi_xy(v);
  // Rounding noise between two nearly parallel directions is no turn.
  if (std::fabs(d) < 0.001)
    return 0;
  // A negative difference has passed the 0 degree direction: from 350 to 10 it is -340, which
  // becomes 20.
  return d < 0 ? d + 360 : d;
}

double TCVector::Phi(const TCVector* pEnd) const {
  if (pEnd == nullptr)
    throw platform::Exception("PEnd nor initialized");
  TCVector direction;
  calcv(this, pEnd, &direction);
  return CalcPhi_xy(direction);
}

int TCVector::WriteIni(platform::IniFile& ini, std::string_view key, std::string_view id) const {
  for (int i = 0; i < MaxAxis; ++i)
    ini.WriteFloat(key, axisKey(id, i), GetItem(i));
  return 0;
}

int TCVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id) {
  // The double 0.0 selects the overload with one default for all axes; TCVector's one-value
  // constructor is explicit, so the vector overload does not compete.
  return ReadIni(ini, key, id, 0.0);
}

int TCVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
                      const TCVector& defaultValue) {
  for (int i = 0; i < MaxAxis; ++i) {
    // Each axis falls back on its own default. The default is fetched before the axis is stored,
    // so a vector may serve as its own defaultValue.
    SetItem(i, ini.ReadFloat(key, axisKey(id, i), defaultValue.GetItem(i)));
  }
  return 0;
}

int TCVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
                      double defaultValue) {
  return ReadIni(ini, key, id, TCVector(defaultValue));
}

// The difference is complete before it is assigned, so v may be the same object as v1 or v2.
void calcv(const TCVector* v1, const TCVector* v2, TCVector* v) {
  if (v1 == nullptr || v2 == nullptr || v == nullptr) {
    throw platform::Exception("vector not initialized");
  }
  *v = TCVector(*v1, *v2);
}

}  // namespace nelvo::core
