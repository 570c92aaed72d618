/*
 * Runs a table of single key presses through FilterKey and compares the outcome: the action, the
 * message for the operator and, for a replacement, the new text. Each row gives the filter, the
 * key, the text before the key and the caret position, so the decision can be checked without any
 * widget.
 */
#include "machine/controller/EditKeyFilter.h"

#include <gtest/gtest.h>

namespace nelvo::machine {
namespace {

using TAction = TKeyOutcome::TAction;
using F = TKeyFilter;

// One key press with its expected outcome. The text is the content before the key takes effect,
// and the caret counts the characters to its left.
struct KeyCase {
  F filter;
  char key;
  const char* text;
  int caret;
  TAction action;
  const char* message;
  const char* replaced;  // the new text of a Replace
};

class EditKeyFilterTest : public testing::TestWithParam<KeyCase> {};

TEST_P(EditKeyFilterTest, Outcome) {
  const KeyCase& c = GetParam();
  const TKeyOutcome out = FilterKey(c.filter, c.key, c.text, c.caret);
  EXPECT_EQ(out.action, c.action);
  EXPECT_EQ(out.message, c.message);
  // The new text counts only for Replace, so the rows with other actions leave it empty.
  if (c.action == TAction::Replace) {
    EXPECT_EQ(out.text, c.replaced);
  }
}

// The position of a minus matters to Int: it is accepted at caret 0 of "12", refused at caret 2,
// and refused as a duplicate in "-12". SignedInt ignores the caret and rewrites the whole text, so
// '-' at the end of "250" gives "-250" and '+' turns "-250" into "+250". Escape is an invalid key
// for PosInt but empties the field for SignedInt and Word. Enter moves the focus, except that
// Float first refuses text that is no number, such as a lone "-".
INSTANTIATE_TEST_SUITE_P(
    Filters, EditKeyFilterTest,
    testing::Values(KeyCase{F::PosInt, '7', "1", 1, TAction::Accept, "", ""},
                    KeyCase{F::PosInt, 'a', "1", 1, TAction::Drop, "Invalid key", ""},
                    KeyCase{F::PosInt, kKeyEscape, "1", 1, TAction::Drop, "Invalid key", ""},
                    KeyCase{F::PosInt, kKeyEnter, "1", 1, TAction::FocusNext, "", ""},
                    KeyCase{F::Int, '-', "12", 0, TAction::Accept, "", ""},
                    KeyCase{F::Int, '-', "12", 2, TAction::Drop,
                            "Only allowed at beginning of number: -", ""},
                    KeyCase{F::Int, '-', "-12", 0, TAction::Drop, "Invalid Key: twice -", ""},
                    KeyCase{F::Int, '.', "1.2", 3, TAction::Drop, "Invalid Key: twice .", ""},
                    KeyCase{F::Int, 'x', "1", 1, TAction::Drop, "Invalid key: x", ""},
                    KeyCase{F::PosFloat, '.', "1", 1, TAction::Accept, "", ""},
                    KeyCase{F::PosFloat, '.', "0.5", 1, TAction::Drop, "Invalid Key: twice .", ""},
                    KeyCase{F::PosFloat, '-', "1", 0, TAction::Drop, "Invalid key: -", ""},
                    KeyCase{F::SignedInt, '-', "250", 3, TAction::Replace, "", "-250"},
                    KeyCase{F::SignedInt, '+', "-250", 1, TAction::Replace, "", "+250"},
                    KeyCase{F::SignedInt, '.', "250", 3, TAction::Drop, "", ""},
                    KeyCase{F::SignedInt, kKeyEscape, "250", 3, TAction::Replace, "", ""},
                    KeyCase{F::Float, '.', "2", 1, TAction::Accept, "", ""},
                    KeyCase{F::Float, kKeyEnter, "2.5", 3, TAction::FocusNext, "", ""},
                    KeyCase{F::Float, kKeyEnter, "-", 1, TAction::Drop,
                            "'-' is not a valid floating point value", ""},
                    KeyCase{F::Word, '-', "5", 1, TAction::Drop, "", ""},
                    KeyCase{F::Word, 'q', "5", 1, TAction::Drop, "", ""},
                    KeyCase{F::Word, kKeyEscape, "5", 1, TAction::Replace, "", ""}));

}  // namespace
}  // namespace nelvo::machine
