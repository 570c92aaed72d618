#pragma once

#include <string>
#include <string_view>

namespace nelvo::machine {

// The key filters of the configuration dialogs' number edits. A filter
// looks at one typed key, the edit's text and its caret and says what
// becomes of the key; the window only carries the outcome out.
enum class TKeyFilter {
  PosInt,     // digits
  Int,        // digits, one leading "-", one separator
  PosFloat,   // digits, one separator
  Float,      // digits, separator, a sign put at the start; Enter checks the real
  SignedInt,  // digits, a sign put at the start; Enter checks the real
  Word,       // digits; Enter checks the real
};

inline constexpr char kKeyBackspace = '\b';
inline constexpr char kKeyEnter = '\r';
inline constexpr char kKeyEscape = '\x1b';

struct TKeyOutcome {
  enum class TAction {
    Accept,     // the key reaches the edit
    Drop,       // the key is refused
    FocusNext,  // the key is refused and the focus moves on
    Replace,    // the key is refused and the edit takes text
  };
  TAction action = TAction::Accept;
  std::string message;  // shown to the operator when not empty
  std::string text;     // Replace: the edit's new text
};

TKeyOutcome FilterKey(TKeyFilter filter, char key, std::string_view text, int caret,
                      char separator = '.');

}  // namespace nelvo::machine
