#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
class IniFile;
}  // namespace nelvo::platform

namespace nelvo::view {

// A point or vector of the view and the modeller: millimetres in single
// precision, arithmetic in double and stored back as single.
//
// a is the fourth (rotary) axis. It is set only on construction and by the
// settings-file operations; every arithmetic, comparison, copy and stream
// operation works on x, y, z and leaves a as it was. The one exception is
// the C++ copy, which copies the whole object.
class TVector {
public:
  TVector() = default;
  TVector(double x, double y, double z);
  TVector(double x, double y, double z, double a);
  // Copies x, y, z of v; no v gives the zero vector. a stays 0.
  explicit TVector(const TVector* v);
  // The difference p1 - p2.
  TVector(const TVector& p1, const TVector& p2);
  // Reads x, y, z as three little-endian floats; a is 0.
  explicit TVector(platform::BinaryReader& s);
  TVector(const TVector&) = default;
  TVector& operator=(const TVector&) = default;
  virtual ~TVector() = default;

  float mx = 0;
  float my = 0;
  float mz = 0;
  float ma = 0;

  float x() const { return mx; }
  float y() const { return my; }
  float z() const { return mz; }
  float a() const { return ma; }
  void SetX(double value) { mx = static_cast<float>(value); }
  void SetY(double value) { my = static_cast<float>(value); }
  void SetZ(double value) { mz = static_cast<float>(value); }
  void SetA(double value) { ma = static_cast<float>(value); }

  // The 12-byte point record of every stored element: x, y, z.
  void Store(platform::BinaryWriter& s) const;

  // Raises platform::Exception "Vector nor assigned" for no p and then
  // changes nothing.
  void Assign(const TVector* p);
  void Assign(double ax, double ay, double az);
  void Copy(const TVector& v);
  void Copy(double ax, double ay, double az);
  void Swap(TVector& p);

  double Scalar(const TVector& v) const;
  double AbsVec() const;

  // In place, each returning the vector itself.
  TVector& Add(const TVector& v);
  TVector& Sub(const TVector& v);
  TVector& Scale(double k);
  TVector& Cross(const TVector& v);
  // Divides by the length; a zero vector stays zero.
  TVector& Ve();
  // Turns the vector into self x w, unnormalised (for w = (0, 0, 1) the
  // horizontal normal (y, -x, 0)).
  TVector& Vn(const TVector& w);

  // New vectors, a being 0.
  TVector CreateAdd(const TVector& v) const;
  TVector CreateSub(const TVector& v) const;
  TVector CreateScale(double k) const;
  TVector CreateCross(const TVector& v) const;
  TVector CreateVe() const;
  // The unit vector of self x w.
  TVector CreateVn(const TVector& w) const;

  // Radians in [0, 2 pi); a zero-length projection gives 0.
  // Against +X in the XY plane, counter-clockwise.
  double ArcEx() const;
  // Against +Y in the XY plane, counter-clockwise like ArcEx.
  double ArcEy() const;
  // Against +Z in the XZ plane.
  double ArcEz() const;
  // The same angles of v - self.
  double ArcVEx(const TVector& v) const;
  double ArcVEy(const TVector& v) const;
  double ArcVEz(const TVector& v) const;
  // ArcVEx(v) - ArcVEx(w), below -pi wrapped by 2 pi.
  double ArcVW(const TVector& v, const TVector& w) const;
  // The angle between the vector and its XY projection, moved into the
  // quadrant its y and z signs give. Raises platform::EZeroDivide for
  // x = y = 0.
  double Betha() const;

  // True when x, y and z each differ by at most epsilon (a box, not a
  // sphere; a is not compared).
  bool Eps(const TVector& v, double epsilon) const;
  bool Eps(double vx, double vy, double vz, double epsilon) const;

  // The four keys id + "x", "y", "z", "a" of a section; results are 0.
  int WriteIni(platform::IniFile& ini, std::string_view key, std::string_view id) const;
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id);
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id,
              const TVector& defaultValue);
  int ReadIni(const platform::IniFile& ini, std::string_view key, std::string_view id, double defx,
              double defy, double defz, double defa);
};

TVector iv(double x, double y, double z);

}  // namespace nelvo::view
