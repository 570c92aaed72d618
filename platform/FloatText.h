#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// The process's decimal separator. The program sets it to "." at start and
// every real number it writes uses it; tests change it to show that settings
// files and program text do not depend on it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The shortest general form with up to 15 significant digits ("1.5",
// "0.001", "1E-5", "-3"), with the given separator.
std::string FloatToStr(double value, char separator);
inline std::string FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

// Reads a finite real: optional blanks, sign, digits with the separator,
// optional exponent, optional blanks. False for anything else.
bool TryStrToFloat(std::string_view text, double& value, char separator);
inline bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, DecimalSeparator());
}

}  // namespace nelvo::platform
