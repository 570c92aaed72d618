/*
 * Keeps an integer in step with the text of an edit field. FValue is the last number read or set
 * and may lie outside the range. Value reads leniently and clamps what it returns, the strict
 * readers throw on bad text, and AcceptExit judges the text against the range when the focus
 * leaves.
 */
#include "panels/controls/LongEditCore.h"

#include "platform/Exceptions.h"
#include "platform/IntText.h"

namespace nelvo::panels {

namespace {

int32_t StrToIntDef(const std::string& text, int32_t fallback) {
  int32_t value = 0;
  return platform::TryStrToInt(text, value) ? value : fallback;
}

int32_t StrToInt(const std::string& text) {
  int32_t value = 0;
  if (!platform::TryStrToInt(text, value))
    throw platform::EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

}  // namespace

TLongEditCore::TLongEditCore() {
  Rewrite("0");
}

int32_t TLongEditCore::Value() {
  // Stored before clamping: "500" in 0..100 leaves 500 in FValue and returns 100.
  FValue = StrToIntDef(Text(), 0);
  return CheckValue(FValue);
}

void TLongEditCore::SetValue(int32_t value) {
  FValue = value;
  FormatText();
}

int32_t TLongEditCore::CheckValue(int32_t value) const {
  return ClampToRange(value, FMinValue, FMaxValue);
}

void TLongEditCore::SetMinValue(int32_t value) {
  if (MoveMinimum(FMinValue, FMaxValue, FValue, value))
    FormatText();
  UpdateHint();
}

void TLongEditCore::SetMaxValue(int32_t value) {
  if (MoveMaximum(FMinValue, FMaxValue, FValue, value))
    FormatText();
  UpdateHint();
}

void TLongEditCore::SetAsString(const std::string& text) {
  // Bad text throws before FValue or the shown text is touched.
  FValue = CheckValue(StrToInt(text));
  FormatText();
}

void TLongEditCore::ReadStrict() {
  // Unfinished text keeps the last stored value, where Value would store 0.
  if (!IsUnfinished())
    FValue = StrToInt(Text());
}

int32_t TLongEditCore::AsInteger() {
  ReadStrict();
  return FValue;
}

uint16_t TLongEditCore::AsWord() {
  ReadStrict();
  // A number that does not fit gives 0 instead of wrapped bits: 70000 reads as 0, not 4464.
  return FValue >= 0 && FValue <= 65535 ? static_cast<uint16_t>(FValue) : 0;
}

uint8_t TLongEditCore::AsByte() {
  ReadStrict();
  return FValue >= 0 && FValue <= 255 ? static_cast<uint8_t>(FValue) : 0;
}

bool TLongEditCore::AcceptExit() {
  // Text that is no integer counts as 0, so it passes in 0..10 but is refused in 1..10.
  const int32_t value = StrToIntDef(Text(), 0);
  if (value > FMaxValue || value < FMinValue)
    return false;
  FValue = value;
  return true;
}

bool TLongEditCore::AcceptsChar(char32_t c) {
  return c == 8 || c == U'-' || (c >= U'0' && c <= U'9');
}

void TLongEditCore::FormatText() {
  Rewrite(std::to_string(FValue));
}

void TLongEditCore::UpdateHint() {
  SetHint(std::to_string(FMinValue) + ".." + std::to_string(FMaxValue));
}

}  // namespace nelvo::panels
