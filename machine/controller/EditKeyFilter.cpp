/*
 * Decides, one key press at a time, what becomes of a key typed into a number edit, and keeps no
 * state between calls. FilterKey sends the filter kind to one of two rule sets: Loud, which
 * attaches a message to the keys it drops, and Silent, which can also rewrite the edit's text.
 * Both judge the key against the text as it stands before the key takes effect.
 */
#include "machine/controller/EditKeyFilter.h"

#include "platform/FloatText.h"

namespace nelvo::machine {
namespace {

using TAction = TKeyOutcome::TAction;

bool IsDigit(char key) {
  return key >= '0' && key <= '9';
}

TKeyOutcome Outcome(TAction action, std::string message = {}, std::string text = {}) {
  return {action, std::move(message), std::move(text)};
}

// The loud filters: each refused key says why.
TKeyOutcome Loud(TKeyFilter filter, char key, std::string_view text, int caret, char separator) {
  const std::string k(1, key);
  if (key == kKeyBackspace || IsDigit(key)) {
    return Outcome(TAction::Accept);
  }
  if (key == kKeyEnter) {
    return Outcome(TAction::FocusNext);
  }
  if (filter == TKeyFilter::PosInt) {
    return Outcome(TAction::Drop, "Invalid key");
  }
  // PosFloat takes no sign, so there a '-' falls through to the last return and is dropped as
  // invalid.
  const bool sign = key == '-' && filter == TKeyFilter::Int;
  if (sign || key == separator) {
    // One occurrence anywhere is enough: with "1.5" in the edit a second '.' is dropped. This test
    // comes before the caret test, so a '-' typed behind "-5" gets the "twice" message.
    if (text.find(key) != std::string_view::npos) {
      return Outcome(TAction::Drop, "Invalid Key: twice " + k);
    }
    if (sign && caret != 0) {
      return Outcome(TAction::Drop, "Only allowed at beginning of number: " + k);
    }
    return Outcome(TAction::Accept);
  }
  return Outcome(TAction::Drop, "Invalid key: " + k);
}

// The silent filters: refused keys vanish, a sign goes to the front.
TKeyOutcome Silent(TKeyFilter filter, char key, std::string_view text, char separator) {
  if (key == kKeyBackspace || IsDigit(key) || (filter == TKeyFilter::Float && key == separator)) {
    return Outcome(TAction::Accept);
  }
  if (key == kKeyEscape) {
    // Replace with an empty text clears the edit.
    return Outcome(TAction::Replace, {}, {});
  }
  if (key == kKeyEnter) {
    double value = 0;
    // The parsed number is thrown away; whether the text parses with this separator decides if the
    // focus may leave.
    if (!platform::TryStrToFloat(text, value, separator)) {
      return Outcome(TAction::Drop,
                     "'" + std::string(text) + "' is not a valid floating point value");
    }
    return Outcome(TAction::FocusNext);
  }
  if ((key == '+' || key == '-') && filter != TKeyFilter::Word) {
    // An old sign comes off first, so signs do not pile up: '-' on "+12" gives "-12", and '-' on
    // "-12" gives "-12" again.
    std::string signedText(text);
    if (!signedText.empty() && (signedText[0] == '+' || signedText[0] == '-')) {
      signedText.erase(0, 1);
    }
    return Outcome(TAction::Replace, {}, key + signedText);
  }
  return Outcome(TAction::Drop);
}

}  // namespace

TKeyOutcome FilterKey(TKeyFilter filter, char key, std::string_view text, int caret,
                      char separator) {
  switch (filter) {
    case TKeyFilter::PosInt:
    case TKeyFilter::Int:
    case TKeyFilter::PosFloat:
      return Loud(filter, key, text, caret, separator);
    case TKeyFilter::Float:
    case TKeyFilter::SignedInt:
    case TKeyFilter::Word:
      return Silent(filter, key, text, separator);
  }
  // Reached only by a value outside the enumeration, since each named filter returns above.
  return Outcome(TAction::Drop);
}

}  // namespace nelvo::machine
