/*
 * Keeps a number and its displayed text in step for an edit with a range. Setters change FValue
 * and have FormatText rewrite the text; the typed readers and Value parse the text again, so
 * typing counts without any setter being called. Clamping happens in Value, in SetAsString and
 * when a limit moves, but not in SetValue.
 */
#include "panels/controls/FloatEditCore.h"

#include <cmath>

#include "panels/controls/NumberText.h"
#include "platform/FloatText.h"
#include "platform/FormatFloat.h"

namespace nelvo::panels {

TFloatEditCore::TFloatEditCore() {
  // No callback can be attached yet, so this first text is set silently.
  Rewrite("0.0");
}

// FValue keeps the number as typed and only the result is clamped: with a range of 0 to 10, "12"
// stores 12 and returns 10.
double TFloatEditCore::Value() {
  FValue = StrToFloatWuno(Text());
  return CheckValue(FValue);
}

void TFloatEditCore::SetValue(double value) {
  FValue = value;
  FormatText();
}

double TFloatEditCore::CheckValue(double value) const {
  return ClampToRange(value, FMinValue, FMaxValue);
}

// Works on FValue, not on the text, so typing that has not been read yet is overwritten when the
// limit changes.
void TFloatEditCore::SetMinValue(double value) {
  if (MoveMinimum(FMinValue, FMaxValue, FValue, value))
    FormatText();
  UpdateHint();
}

void TFloatEditCore::SetMaxValue(double value) {
  if (MoveMaximum(FMinValue, FMaxValue, FValue, value))
    FormatText();
  UpdateHint();
}

void TFloatEditCore::SetDecimals(uint16_t value) {
  if (value == FDecimals)
    return;
  FDecimals = value;
  FormatText();
}

void TFloatEditCore::SetDigits(uint16_t value) {
  if (value == FDigits)
    return;
  FDigits = value;
  FormatText();
}

void TFloatEditCore::SetNumericType(TNumericType value) {
  if (value == FNumericType)
    return;
  FNumericType = value;
  FormatText();
}

void TFloatEditCore::SetAsString(const std::string& text) {
  FValue = CheckValue(StrToFloatWuno(text));
  FormatText();
}

double TFloatEditCore::ReadWithin(double limit) {
  if (!IsUnfinished())
    FValue = StrToFloatWuno(Text());
  // NaN fails the comparison and also gives 0; FValue itself keeps what was read.
  return std::fabs(FValue) <= limit ? FValue : 0;
}

double TFloatEditCore::AsDouble() {
  return ReadWithin(1.7e308);
}
float TFloatEditCore::AsSingle() {
  return static_cast<float>(ReadWithin(3.4e38));
}
double TFloatEditCore::AsReal() {
  return ReadWithin(1.7e38);
}

namespace {
bool IsDecimalPoint(char32_t c) {
  // The cast keeps a separator above 127 from widening as a negative number.
  return c == U'.' || c == U',' || c == static_cast<unsigned char>(platform::DecimalSeparator());
}
}  // namespace

bool TFloatEditCore::AcceptsChar(char32_t c) {
  return c == 8 || c == U'+' || c == U'-' || (c >= U'0' && c <= U'9') || c == U'E' || c == U'e' ||
         IsDecimalPoint(c);
}

char32_t TFloatEditCore::TypedAs(char32_t c) {
  return IsDecimalPoint(c) ? static_cast<unsigned char>(platform::DecimalSeparator()) : c;
}

void TFloatEditCore::FormatText() {
  using platform::TFloatFormat;
  TFloatFormat format;
  switch (FNumericType) {
    case TNumericType::ntGeneral:
      format = TFloatFormat::ffGeneral;
      break;
    case TNumericType::ntExponent:
      format = TFloatFormat::ffExponent;
      break;
    case TNumericType::ntFixed:
      format = TFloatFormat::ffFixed;
      break;
    default:
      return;
  }
  Rewrite(platform::FloatToStrF(FValue, format, FDigits, FDecimals));
}

void TFloatEditCore::UpdateHint() {
  SetHint(platform::FloatToStr(FMinValue) + ".." + platform::FloatToStr(FMaxValue));
}

}  // namespace nelvo::panels
