#include "core/HintText.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CncMoves.h"

namespace nelvo::core {
namespace {

// Texts on both sides of the inline limit keep their bytes through copies,
// assignments (also of a hint's own text) and the objects that carry them.
TEST(HintTextTest, TextsInlineAndOnTheHeapSurviveCopies) {
  for (const std::string& text :
       {std::string(), std::string("G02"), std::string(THintText::InlineBytes, 'x'),
        std::string(THintText::InlineBytes + 1, 'y'), std::string("N12345 G01 geo "),
        std::string("set feed to 100 percent F150")}) {
    THintText hint(text);
    const THintText copy(hint);
    EXPECT_EQ(copy.View(), text);
    hint = "Geometry with a longer description";
    EXPECT_EQ(copy.Str(), text);
    hint = copy;
    EXPECT_EQ(hint.View(), text);
    hint = hint.View().substr(text.size() / 2);
    EXPECT_EQ(hint.View(), text.substr(text.size() / 2));

    TCncExG01 move(1, 2, text, TCVector(0.0), TCVector(1.0));
    const TCncExG01 moveCopy(&move);
    EXPECT_EQ(moveCopy.Hint(), text);
  }
}

}  // namespace
}  // namespace nelvo::core
