#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// The process's decimal separator. The program sets it to "." at start and
// every real number it writes uses it; tests change it to show that settings
// files and program text do not depend on it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Holds the decimal separator for a stretch of work and puts the one it found
// back when it goes, also when that work ends in an exception. Without an
// argument it only saves, for code that changes the separator itself.
class DecimalSeparatorScope {
public:
  DecimalSeparatorScope() : saved_(DecimalSeparator()) {}
  explicit DecimalSeparatorScope(char separator) : DecimalSeparatorScope() {
    SetDecimalSeparator(separator);
  }
  ~DecimalSeparatorScope() { SetDecimalSeparator(saved_); }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

  // The separator that comes back.
  char Saved() const { return saved_; }

private:
  char saved_;
};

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
