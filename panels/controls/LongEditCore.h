#pragma once

#include <cstdint>
#include <string>

#include "panels/controls/EditTextCore.h"

namespace nelvo::panels {

// The integer edit with a value range. A range whose two ends are equal is
// no range for reading, but the focus exit still judges the text by plain
// comparison with both ends, so such an edit lets the focus go only for
// that one value (every dialog sets a range).
class TLongEditCore : public TEditTextCore {
public:
  TLongEditCore();

  // The text as a number (0 for no integer), kept unclamped, returned clamped.
  int32_t Value();
  void SetValue(int32_t value);
  int32_t MinValue() const { return FMinValue; }
  int32_t MaxValue() const { return FMaxValue; }
  void SetMinValue(int32_t value);
  void SetMaxValue(int32_t value);
  int32_t CheckValue(int32_t value) const;
  // The last stored value, unclamped.
  int32_t StoredValue() const { return FValue; }

  std::string AsString() const { return Text(); }
  // Raises platform::EConvertError for text that is no integer.
  void SetAsString(const std::string& text);
  // Read the text strictly (EConvertError for no integer) unless it is
  // empty or a lone "-"; then return the stored value.
  int32_t AsInteger();
  void SetAsInteger(int32_t value) { SetValue(value); }
  uint16_t AsWord();
  void SetAsWord(uint16_t value) { SetValue(value); }
  uint8_t AsByte();
  void SetAsByte(uint8_t value) { SetValue(value); }

  // The focus exit: true takes the text's value; false leaves everything
  // as it is and the window keeps the focus.
  bool AcceptExit();
  // Typed characters that reach the text (Backspace, "-", digits).
  static bool AcceptsChar(char32_t c);

private:
  void FormatText();
  void UpdateHint();
  void ReadStrict();

  int32_t FValue = 0;
  int32_t FMinValue = 0;
  int32_t FMaxValue = 0;
};

}  // namespace nelvo::panels
