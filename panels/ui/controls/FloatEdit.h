/*
 * Declares an edit whose number, limits and format live in a TFloatEditCore, while the text
 * handling comes from TRightEdit. The accessors are plain forwards, so changes made through Core()
 * and through the widget meet in the same state.
 */
#pragma once

#include "panels/controls/FloatEditCore.h"
#include "panels/ui/controls/RightEdit.h"

namespace nelvo::panels {

// The real-number edit with a value range and a display format; it never
// holds the focus.
class TFloatEdit : public TRightEdit {
  Q_OBJECT
public:
  explicit TFloatEdit(QWidget* parent = nullptr);

  TFloatEditCore& Core() { return mCore; }
  // Not const, and neither are AsDouble, AsSingle and AsReal; through a const reference only the
  // limits, the format settings and AsString can be read.
  double Value() { return mCore.Value(); }
  void SetValue(double value) { mCore.SetValue(value); }
  double MinValue() const { return mCore.MinValue(); }
  void SetMinValue(double value) { mCore.SetMinValue(value); }
  double MaxValue() const { return mCore.MaxValue(); }
  void SetMaxValue(double value) { mCore.SetMaxValue(value); }
  uint16_t Decimals() const { return mCore.Decimals(); }
  void SetDecimals(uint16_t value) { mCore.SetDecimals(value); }
  uint16_t Digits() const { return mCore.Digits(); }
  void SetDigits(uint16_t value) { mCore.SetDigits(value); }
  TNumericType NumericType() const { return mCore.NumericType(); }
  void SetNumericType(TNumericType value) { mCore.SetNumericType(value); }
  std::string AsString() const { return mCore.AsString(); }
  void SetAsString(const std::string& text) { mCore.SetAsString(text); }
  double AsDouble() { return mCore.AsDouble(); }
  void SetAsDouble(double value) { mCore.SetAsDouble(value); }
  float AsSingle() { return mCore.AsSingle(); }
  void SetAsSingle(float value) { mCore.SetAsSingle(value); }
  double AsReal() { return mCore.AsReal(); }
  void SetAsReal(double value) { mCore.SetAsReal(value); }

protected:
  void focusOutEvent(QFocusEvent* event) override;

private:
  // Built after the TRightEdit base and destroyed before it, so the base can be bound to it only
  // from the constructor body.
  TFloatEditCore mCore;
};

}  // namespace nelvo::panels
