#pragma once

#include <string>
#include <string_view>

#include "platform/FloatText.h"

namespace nelvo::platform {

// Run-time-library FormatFloat. In a pattern:
//   0      a digit, always shown        #  a digit, shown when significant
//   .      the decimal point (written as `separator`; later points are ignored)
//   ,      thousands groups in the whole part
//   E+ E- e+ e-  scientific; the zeros after it give the least exponent digits,
//          E+ always shows the exponent's sign, E- only a minus
//   'x' "x"  literal text; any other character is literal too
//   ;      sections: positive;negative;zero. A negative section shows the
//          value without its sign; without one the "-" stands before the
//          first digit placeholder.
// Whole digits beyond the placeholders all come out at the first one; an
// empty pattern gives FloatToStr. A value that shows as zero has no "-".
std::string FormatFloat(std::string_view pattern, double value, char separator);
inline std::string FormatFloat(std::string_view pattern, double value) {
  return FormatFloat(pattern, value, DecimalSeparator());
}

// Run-time-library FloatToStrF.
//   ffGeneral   at most `precision` significant digits, no trailing zeros;
//               scientific ("1.5E-7") when the exponent is below -5 or not
//               below the precision, with at least `digits` exponent digits
//   ffExponent  "-d.ddddE+ddd": `precision` significant digits, the
//               exponent's sign always, at least `digits` exponent digits
//   ffFixed     `digits` decimals; ffExponent when the whole part has more
//               than `precision` digits
// precision is kept within 1..17, digits within 0..18 (exponent digits 0..4).
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed };
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        char separator);
inline std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, DecimalSeparator());
}

}  // namespace nelvo::platform
