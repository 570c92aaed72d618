/*
 * Implements the point arithmetic, the angle functions and the storage of vectors. The in-place
 * operations compute their results in double and write them through Copy, and the Create functions
 * run the same operations on a temporary copy. The plane angles all reduce to planeAngle, with the
 * ArcV forms first taking the difference of two points. The binary record holds three coordinates,
 * while the settings keys also carry the fourth axis.
 */
#include "view/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::view {

namespace {

constexpr double kPi = std::numbers::pi;

// The angle of (u, v) against the u axis, counter-clockwise when positive
// is true, in [0, 2 pi); 0 for a zero vector.
double planeAngle(double u, double v, bool positiveSide) {
  const double r = std::sqrt(u * u + v * v);
  if (r == 0)
    return 0;
  // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
  // Since acos covers only 0 to pi, the caller's flag picks the half plane: for ArcEx of (0, -1)
  // the acos is pi/2, the flag is false and the result is 3 pi/2.
  const double angle = std::acos(std::clamp(u / r, -1.0, 1.0));
  return positiveSide ? angle : 2 * kPi - angle;
}

std::string keyOf(std::string_view id, char axis) {
  return std::string(id) + axis;
}

}  // namespace

TVector::TVector(double x, double y, double z)
    : mx(static_cast<float>(x)), my(static_cast<float>(y)), mz(static_cast<float>(z)) {}

TVector::TVector(double x, double y, double z, double a) : TVector(x, y, z) {
  SetA(a);
}

TVector::TVector(const TVector* v) {
  if (v)
    Copy(*v);
}

TVector::TVector(const TVector& p1, const TVector& p2)
    : TVector(double{p1.mx} - p2.mx, double{p1.my} - p2.my, double{p1.mz} - p2.mz) {}

// The read order must match the write order in Store, because the record carries no field names.
TVector::TVector(platform::BinaryReader& s) {
  mx = s.ReadSingle();
  my = s.ReadSingle();
  mz = s.ReadSingle();
}

void TVector::Store(platform::BinaryWriter& s) const {
  s.WriteSingle(mx);
  s.WriteSingle(my);
  s.WriteSingle(mz);
}

void TVector::Assign(const TVector* p) {
  if (!p)
    throw platform::Exception("Vector nor assigned");
  Copy(*p);
}

void TVector::Assign(double ax, double ay, double az) {
  Copy(ax, ay, az);
}

void TVector::Copy(const TVector& v) {
  mx = v.mx;
  my = v.my;
  mz = v.mz;
}

void TVector::Copy(double ax, double ay, double az) {
  SetX(ax);
  SetY(ay);
  SetZ(az);
}

void TVector::Swap(TVector& p) {
  std::swap(mx, p.mx);
  std::swap(my, p.my);
  std::swap(mz, p.mz);
}

double TVector::Scalar(const TVector& v) const {
  // Widening before the multiplication keeps large coordinates finite: 1e30 squared overflows
  // single precision but not double.
  return double{mx} * v.mx + double{my} * v.my + double{mz} * v.mz;
}

double TVector::AbsVec() const {
  return std::sqrt(Scalar(*this));
}

TVector& TVector::Add(const TVector& v) {
  Copy(double{mx} + v.mx, double{my} + v.my, double{mz} + v.mz);
  return *this;
}

TVector& TVector::Sub(const TVector& v) {
  Copy(double{mx} - v.mx, double{my} - v.my, double{mz} - v.mz);
  return *this;
}

TVector& TVector::Scale(double k) {
  Copy(mx * k, my * k, mz * k);
  return *this;
}

TVector& TVector::Cross(const TVector& v) {
  // All three components are computed as arguments before Copy writes any of them, so v may be
  // this vector itself. As a check of the sign, (1, 0, 0) x (0, 1, 0) gives (0, 0, 1).
  Copy(double{my} * v.mz - double{mz} * v.my, double{mz} * v.mx - double{mx} * v.mz,
       double{mx} * v.my - double{my} * v.mx);
  return *this;
}

TVector& TVector::Ve() {
  const double length = AbsVec();
  // Without this test a zero vector would become NaN through 0 / 0. The length is taken once
  // beforehand, as Copy changes the fields it depends on.
  if (length != 0)
    Copy(mx / length, my / length, mz / length);
  return *this;
}

// The normal used to take a sum for z, which is no normal for a general w;
// the true cross product gives the same (y, -x, 0) for the tool axis.
TVector& TVector::Vn(const TVector& w) {
  return Cross(w);
}

// TVector(this) picks the pointer constructor, which leaves a at 0; copying *this instead would
// carry the rotary axis into the result. The in-place call returns a reference to the temporary,
// so the return type must stay a value.
TVector TVector::CreateAdd(const TVector& v) const {
  return TVector(this).Add(v);
}
TVector TVector::CreateSub(const TVector& v) const {
  return TVector(this).Sub(v);
}
TVector TVector::CreateScale(double k) const {
  return TVector(this).Scale(k);
}
TVector TVector::CreateCross(const TVector& v) const {
  return TVector(this).Cross(v);
}
TVector TVector::CreateVe() const {
  return TVector(this).Ve();
}
TVector TVector::CreateVn(const TVector& w) const {
  // If w is parallel to the vector, the cross product is zero and Ve leaves it so; the result is
  // then the zero vector, not a unit one. Otherwise (0, 2, 0) with w = (0, 0, 1) gives (2, 0, 0)
  // and then (1, 0, 0).
  return TVector(this).Vn(w).Ve();
}

double TVector::ArcEx() const {
  return planeAngle(mx, my, my >= 0);
}

// Counter-clockwise from +Y means the left half (x <= 0) lies within pi.
double TVector::ArcEy() const {
  return planeAngle(my, mx, mx <= 0);
}

double TVector::ArcEz() const {
  // Here u is z and v is x, so the angle grows from +Z towards +X: (1, 0, 0) gives pi/2.
  return planeAngle(mz, mx, mx >= 0);
}

double TVector::ArcVEx(const TVector& v) const {
  return TVector(v, *this).ArcEx();
}
double TVector::ArcVEy(const TVector& v) const {
  return TVector(v, *this).ArcEy();
}
double TVector::ArcVEz(const TVector& v) const {
  return TVector(v, *this).ArcEz();
}

double TVector::ArcVW(const TVector& v, const TVector& w) const {
  const double d = ArcVEx(v) - ArcVEx(w);
  // Only the low side is wrapped: directions at 10 and 350 degrees give -340 and so 20, while the
  // reverse order stays at 340.
  return d < -kPi ? d + 2 * kPi : d;
}

double TVector::Betha() const {
  const double xy = std::sqrt(double{mx} * mx + double{my} * my);
  // Along the Z axis the angle to the XY projection is 0 / 0.
  if (xy == 0)
    throw platform::EZeroDivide("Floating point division by zero");
  // (x, y, z) . (x, y, 0) / (|(x, y, 0)| |(x, y, z)|) = |(x, y, 0)| / |(x, y, z)|
  const double phi = std::acos(std::clamp(xy / AbsVec(), -1.0, 1.0));
  // The sign tests are strict, so a vector with y = 0 or z = 0 gets phi without an offset. For (0,
  // -1, 1) phi is pi/4 and the result 3 pi/4.
  if (my < 0 && mz > 0)
    return phi + kPi / 2;
  if (my < 0 && mz < 0)
    return phi + kPi;
  if (my > 0 && mz < 0)
    return phi + 3 * kPi / 2;
  return phi;
}

bool TVector::Eps(const TVector& v, double epsilon) const {
  return Eps(v.mx, v.my, v.mz, epsilon);
}

bool TVector::Eps(double vx, double vy, double vz, double epsilon) const {
  // The bound itself counts as equal, so an epsilon of 0 asks for exact equality; a NaN coordinate
  // makes the result false.
  return std::fabs(mx - vx) <= epsilon && std::fabs(my - vy) <= epsilon &&
         std::fabs(mz - vz) <= epsilon;
}

int TVector::WriteIni(platform::IniFile& ini, std::string_view key, std::string_view id) const {
  ini.WriteFloat(key, keyOf(id, 'x'), mx);
  ini.WriteFloat(key, keyOf(id, 'y'), my);
  ini.WriteFloat(key, keyOf(id, 'z'), mz);
  ini.WriteFloat(key, keyOf(id, 'a'), ma);
  return 0;
}

int TVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id) {
  return ReadIni(ini, key, id, 0, 0, 0, 0);
}

int TVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
                     const TVector& defaultValue) {
  // The defaults go on by value, so defaultValue may be the vector being read into.
  return ReadIni(ini, key, id, defaultValue.mx, defaultValue.my, defaultValue.mz, defaultValue.ma);
}

int TVector::ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
                     double defx, double defy, double defz, double defa) {
  SetX(ini.ReadFloat(key, keyOf(id, 'x'), defx));
  SetY(ini.ReadFloat(key, keyOf(id, 'y'), defy));
  SetZ(ini.ReadFloat(key, keyOf(id, 'z'), defz));
  SetA(ini.ReadFloat(key, keyOf(id, 'a'), defa));
  return 0;
}

TVector iv(double x, double y, double z) {
  return TVector(x, y, z);
}

}  // namespace nelvo::view
