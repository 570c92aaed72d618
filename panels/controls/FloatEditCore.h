#pragma once

#include <cstdint>
#include <string>

#include "panels/controls/EditTextCore.h"

namespace nelvo::panels {

enum class TNumericType { ntGeneral, ntExponent, ntFixed };

// The real-number edit with a value range and a display format. Invalid
// text counts as 0; nothing here raises.
class TFloatEditCore : public TEditTextCore {
public:
  TFloatEditCore();

  double Value();
  void SetValue(double value);
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMinValue(double value);
  void SetMaxValue(double value);
  double CheckValue(double value) const;
  double StoredValue() const { return FValue; }

  uint16_t Decimals() const { return FDecimals; }
  void SetDecimals(uint16_t value);
  uint16_t Digits() const { return FDigits; }
  void SetDigits(uint16_t value);
  TNumericType NumericType() const { return FNumericType; }
  void SetNumericType(TNumericType value);

  std::string AsString() const { return Text(); }
  void SetAsString(const std::string& text);
  // The text's value (the stored one for empty text or a lone "-"), or 0
  // outside what the type holds; never clamped to the range.
  double AsDouble();
  void SetAsDouble(double value) { SetValue(value); }
  float AsSingle();
  void SetAsSingle(float value) { SetValue(value); }
  double AsReal();
  void SetAsReal(double value) { SetValue(value); }

  // Typed characters that reach the text: Backspace, "+", "-", digits, "E",
  // "e", "." and ",".
  static bool AcceptsChar(char32_t c);
  // What a typed character puts into the text: "." and "," both become the
  // program's decimal separator, so "-1.5" typed while it is "," still
  // reads -1.5 and the text keeps the one separator it is read with.
  static char32_t TypedAs(char32_t c);

private:
  void FormatText();
  void UpdateHint();
  double ReadWithin(double limit);

  double FValue = 0;
  uint16_t FDecimals = 1;
  double FMinValue = 0;
  double FMaxValue = 0;
  uint16_t FDigits = 12;
  TNumericType FNumericType = TNumericType::ntGeneral;
};

}  // namespace nelvo::panels
