#pragma once

#include <functional>
#include <string>

namespace nelvo::panels {

// What a numeric edit shows: its text and its hint. The window pushes typed
// text in with SetText and is told through onTextChanged whenever the core
// rewrites the text itself.
class TEditTextCore {
public:
  const std::string& Text() const { return mText; }
  // Text typed or pasted by the operator; raises nothing.
  void SetText(std::string text) { mText = std::move(text); }
  const std::string& Hint() const { return mHint; }
  bool ShowHint() const { return mShowHint; }

  std::function<void(const std::string&)> onTextChanged;
  std::function<void(const std::string&)> onHintChanged;

protected:
  void Rewrite(std::string text) {
    mText = std::move(text);
    if (onTextChanged)
      onTextChanged(mText);
  }
  void SetHint(std::string hint) {
    mHint = std::move(hint);
    mShowHint = true;
    if (onHintChanged)
      onHintChanged(mHint);
  }
  // A lone "-" or nothing is a number still being typed.
  bool IsUnfinished() const { return mText.empty() || mText == "-"; }

private:
  std::string mText;
  std::string mHint;
  bool mShowHint = false;
};

// The range rules both edits share: a new limit pulls the stored value
// inside and never lets the minimum pass the maximum. True when the limit
// changed (the text is then rewritten).
template <typename T>
bool MoveMinimum(T& minimum, T maximum, T& value, T newMinimum) {
  if (newMinimum == minimum)
    return false;
  minimum = maximum < newMinimum ? maximum : newMinimum;
  if (value < minimum)
    value = minimum;
  return true;
}

template <typename T>
bool MoveMaximum(T minimum, T& maximum, T& value, T newMaximum) {
  if (newMaximum == maximum)
    return false;
  maximum = newMaximum < minimum ? minimum : newMaximum;
  if (value > maximum)
    value = maximum;
  return true;
}

// No range when both ends are equal; otherwise clamped into it.
template <typename T>
T ClampToRange(T value, T minimum, T maximum) {
  if (minimum == maximum)
    return value;
  if (value < minimum)
    return minimum;
  return value > maximum ? maximum : value;
}

}  // namespace nelvo::panels
