#pragma once

#include <string>
#include <string_view>

#include "interpreter/LineTokenizer.h"

// How an isel program line becomes words.
namespace nelvo::import {

// Longest line the isel reader takes, in characters.
inline constexpr size_t IselMaxLineLength = 255;

enum class TIselSplit {
  Ok,
  TooLong,       // more than IselMaxLineLength characters
  TooManyWords,  // a 21st word
};

// Splits line into params by the rule of the sequence files (";" starts a
// comment, tabs are blanks, "@" words are quoted texts). A refused line
// leaves params empty. secondCut, when given, also ends the command part
// at its first appearance, for dialects whose comments open with "(".
TIselSplit SplitIselWords(std::string_view line, interp::TParams& params, char secondCut = '\0');

// text as it may stand inside one comment line of a program: a file name
// with a line break in it must not start a program line of its own.
std::string CommentText(std::string_view text);

}  // namespace nelvo::import
