#pragma once

#include <string_view>

#include "interpreter/LineTokenizer.h"

// How an Excellon drill-file line becomes words.
namespace nelvo::import {

// Longest line the Excellon reader takes, in characters.
inline constexpr size_t ExcellonMaxLineLength = 255;

enum class TExcellonSplit {
  Ok,
  TooLong,       // more than ExcellonMaxLineLength characters
  TooManyWords,  // 20 words or more
};

// Splits line into params. Only the part before the first ";" counts. Each
// word is a run of letters (the codes "A" to "z" and "%") followed by a run
// of digits, ".", "-" and "+", after any blanks; a character of neither
// kind (a comma, a tab) makes an empty word of its own, so "METRIC,TZ"
// gives METRIC, "" and TZ. Blanks at the end make no word. A refused line
// leaves params empty.
TExcellonSplit SplitExcellonWords(std::string_view line, interp::TParams& params);

}  // namespace nelvo::import
