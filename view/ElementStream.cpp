#include "view/ElementStream.h"

#include <cmath>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"

namespace nelvo::view {

namespace {

[[noreturn]] void refuseNonFinite() {
  throw platform::EStreamError("Damaged element record: a value is not a finite number");
}

}  // namespace

TVector ReadElementPoint(platform::BinaryReader& s) {
  const TVector p(s);
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
    refuseNonFinite();
  return p;
}

double ReadElementReal(platform::BinaryReader& s) {
  const double value = s.ReadDouble();
  if (!std::isfinite(value))
    refuseNonFinite();
  return value;
}

}  // namespace nelvo::view
