#pragma once

#include "panels/controls/LongEditCore.h"
#include "panels/ui/controls/RightEdit.h"

namespace nelvo::panels {

// The integer edit with a value range. Leaving it by Tab, Backtab or the
// mouse while its text is outside the range selects the text and takes the
// focus back; other focus changes (programmatic, popups, other windows) are
// not judged, so two refusing edits cannot pass the focus back and forth.
class TLongEdit : public TRightEdit {
  Q_OBJECT
public:
  explicit TLongEdit(QWidget* parent = nullptr);

  TLongEditCore& Core() { return mCore; }
  int32_t Value() { return mCore.Value(); }
  void SetValue(int32_t value) { mCore.SetValue(value); }
  int32_t MinValue() const { return mCore.MinValue(); }
  void SetMinValue(int32_t value) { mCore.SetMinValue(value); }
  int32_t MaxValue() const { return mCore.MaxValue(); }
  void SetMaxValue(int32_t value) { mCore.SetMaxValue(value); }
  std::string AsString() const { return mCore.AsString(); }
  void SetAsString(const std::string& text) { mCore.SetAsString(text); }
  int32_t AsInteger() { return mCore.AsInteger(); }
  void SetAsInteger(int32_t value) { mCore.SetAsInteger(value); }
  uint16_t AsWord() { return mCore.AsWord(); }
  void SetAsWord(uint16_t value) { mCore.SetAsWord(value); }
  uint8_t AsByte() { return mCore.AsByte(); }
  void SetAsByte(uint8_t value) { mCore.SetAsByte(value); }

protected:
  void focusOutEvent(QFocusEvent* event) override;

private:
  TLongEditCore mCore;
};

}  // namespace nelvo::panels
