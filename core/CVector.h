#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/VectorRecords.h"

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::core {

// The number of machine axes: x, y, z and the fourth axis a.
inline constexpr int MaxAxis = 4;
// The value of an axis that is not set yet; tool-change and reference
// sequences start from such points and fill them in later.
inline constexpr double InfinitValue = -999999999;
// The axis letters that form the settings keys.
inline constexpr std::array<char, MaxAxis> cDimName{'x', 'y', 'z', 'a'};

class TCVector;

// A vector argument that may be missing. Only pointers qualify, so a literal
// 0 still means the number 0 and never a missing vector.
template <typename P>
concept VectorPointer =
    std::is_same_v<P, const TCVector*> || std::is_same_v<P, TCVector*> || std::is_null_pointer_v<P>;

// Position or offset on the four axes (mm, degrees for a rotary a). A plain
// value type: copy it freely. Operations whose argument may be missing take a
// pointer and say what a null one does; all others take a reference.
class TCVector {
public:
  TCVector() = default;
  TCVector(double x, double y, double z) : v{x, y, z, 0} {}
  explicit TCVector(double initAllValue)
      : v{initAllValue, initAllValue, initAllValue, initAllValue} {}
  TCVector(double x, double y, double z, double a) : v{x, y, z, a} {}
  // The wider forms keep the first four values; no machine has more axes.
  TCVector(double x, double y, double z, double a, double /*b*/) : v{x, y, z, a} {}
  TCVector(double x, double y, double z, double a, double /*b*/, double /*c*/) : v{x, y, z, a} {}
  TCVector(double x, double y, double z, double a, double /*b*/, double /*c*/, double /*d*/,
           double /*e*/)
      : v{x, y, z, a} {}
  // A copy of instance; a null instance raises "mv is nil".
  template <VectorPointer P>
  explicit TCVector(P instance) : TCVector(present(instance)) {}
  // The difference p2 - p1.
  TCVector(const TCVector& p1, const TCVector& p2);
  TCVector(const TCVector&) = default;
  TCVector& operator=(const TCVector&) = default;

  static std::unique_ptr<TCVector> Clone(const TCVector& aInstance);

  // Every vector has the four axes; no field is spent on saying so.
  uint8_t Dimension() const { return MaxAxis; }

  double x() const { return v[0]; }
  double y() const { return v[1]; }
  double z() const { return v[2]; }
  double a() const { return v[3]; }
  double& x() { return v[0]; }
  double& y() { return v[1]; }
  double& z() { return v[2]; }
  double& a() { return v[3]; }

  // Raises "Index of Vector out of bounds" for any index outside 0..3.
  // Inline: the interpreter and the planner index axes for every move.
  double GetItem(int index) const {
    checkIndex(index);
    return v[static_cast<size_t>(index)];
  }
  void SetItem(int index, double value) {
    checkIndex(index);
    v[static_cast<size_t>(index)] = value;
  }

  void Assign(double assignAllValue);
  void Assign(double x, double y, double z);
  void Assign(double x, double y, double z, double a);
  void Assign(double x, double y, double z, double a, double b);
  void Assign(double x, double y, double z, double a, double b, double c);
  void Assign(double x, double y, double z, double a, double b, double c, double d, double e);
  void Assign(const TCVector& av) { *this = av; }
  // A null av leaves the vector as it is.
  template <VectorPointer P>
  void Assign(P av) {
    assignFrom(av);
  }
  void Clear();
  void SetInfinit();

  TCVector& Add(double x, double y, double z);
  TCVector& Add(double x, double y, double z, double a);
  TCVector& Add(double x, double y, double z, double a, double b);
  TCVector& Add(double x, double y, double z, double a, double b, double c);
  TCVector& Add(double x, double y, double z, double a, double b, double c, double d, double e);
  TCVector& Add(const TCVector& aVec);

  // Per-axis arithmetic in place; a null operand changes nothing.
  void AddOfs(const TCVector* ofs);
  void Sub(const TCVector* aMinuend);
  void Mul(const TCVector* aFactor);
  void Divide(const TCVector* aQuotient);
  void AddOfs(const TCVector& ofs) { AddOfs(&ofs); }
  void Sub(const TCVector& aMinuend) { Sub(&aMinuend); }
  void Mul(const TCVector& aFactor) { Mul(&aFactor); }
  void Divide(const TCVector& aQuotient) { Divide(&aQuotient); }

  // Euclidean distance over all four axes; a null mP2 raises
  // "Vector not initialized".
  double Distance(const TCVector* mP2) const;
  double Distance(const TCVector& mP2) const { return Distance(&mP2); }
  // Euclidean length over all four axes.
  double Distance() const;

  bool Equal(const TCVector& p2, double epsilon) const;
  bool XYChanged(const TCVector& aP, double aEpsilon) const;
  // Bit 0 x, bit 1 y, bit 2 z, bit 3 a: the axes that moved by more than
  // aEpsilon.
  uint16_t ChangedXYZ(const TCVector& p, double aEpsilon) const;

  double MinAbs() const;
  double MinAbsNx() const { return MinAbs(); }
  int MaxAbsIdx() const;
  int MinIdx() const;
  int MinIdxNx() const { return MinIdx(); }
  // -1 when no axis is above -1e16.
  int MaxVec() const;
  int Dominant() const;

  // Direction of v in the XY plane, degrees 0..360.
  static double CalcPhi_xy(const TCVector& v);
  // Counter-clockwise angle from direction v to direction w, 0..360.
  static double PhiVtoW_xy(const TCVector& v, const TCVector& w);
  double Phi() const { return CalcPhi_xy(*this); }
  // Direction from this point to pEnd; a null pEnd raises
  // "PEnd nor initialized".
  double Phi(const TCVector* pEnd) const;
  double Phi(const TCVector& pEnd) const { return Phi(&pEnd); }

  // Section key, keys id + "x" ... id + "a". Results are always 0.
  int WriteIni(platform::IniFile& ini, std::string_view key, std::string_view id) const;
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id);
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
              const TCVector& defaultValue);
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
              double defaultValue);

private:
  static void checkIndex(int index) {
    if (index < 0 || index >= MaxAxis) {
      outOfBounds();
    }
  }
  [[noreturn]] static void outOfBounds();
  static const TCVector& present(const TCVector* instance);
  void assignFrom(const TCVector* av);
  void setFour(double x, double y, double z, double a);
  void addFour(double x, double y, double z, double a);

  std::array<double, MaxAxis> v{};
};

// Stores v2 - v1 into v; raises "vector not initialized" when one is missing.
void calcv(const TCVector* v1, const TCVector* v2, TCVector* v);

}  // namespace nelvo::core
