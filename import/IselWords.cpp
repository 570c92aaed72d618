/*
 * Cuts a program line into the fixed word array of TParams and makes text fit for a comment line.
 */
#include "import/IselWords.h"

#include "core/GCodeWords.h"

namespace nelvo::import {

TIselSplit SplitIselWords(std::string_view line, interp::TParams& params, char secondCut) {
  params = interp::TParams{};
  if (line.size() > IselMaxLineLength) {
    return TIselSplit::TooLong;
  }
  std::string_view command = line;
  if (secondCut != '\0') {
    // When the character does not occur, find gives npos and the whole line is kept.
    command = command.substr(0, command.find(secondCut));
  }
  std::vector<std::string> words = core::SplitCommandWords(command);
  // Counted before the first word is moved, since the array has a fixed size.
  if (words.size() > params.Param.size()) {
    return TIselSplit::TooManyWords;
  }
  for (std::string& word : words) {
    params.Param[static_cast<size_t>(params.Count++)] = std::move(word);
  }
  return TIselSplit::Ok;
}

std::string CommentText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // replaced too.
    if (static_cast<unsigned char>(c) < ' ') {
      c = '?';
    }
  }
  return out;
}

}  // namespace nelvo::import
