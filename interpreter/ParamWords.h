#pragma once

#include <cstdint>
#include <string_view>

#include "interpreter/LineTokenizer.h"

namespace nelvo::interp {

// Walks the parameter words after RowIndex while their letter is among
// letters, handing each letter and word to take, which returns false for a
// value it cannot use. RowIndex ends on the last word taken. False when a
// value could not be used: the rest of the line is left to the dispatcher.
template <class Take>
bool ReadParamWords(const TParams& Params, int32_t& RowIndex, std::string_view letters, Take take) {
  for (int32_t i = RowIndex + 1; i < Params.Count; ++i) {
    const std::string_view word = Params.Param[static_cast<size_t>(i)];
    const char letter = WordLetter(word);
    if (LetterIndex(letter, letters) < 0) {
      break;
    }
    if (!take(letter, word)) {
      return false;
    }
    RowIndex = i;
  }
  return true;
}

}  // namespace nelvo::interp
