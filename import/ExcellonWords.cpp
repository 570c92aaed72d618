/*
 * Cuts a drill-file line into words in one pass, so T1C0.8 becomes T1 and C0.8, without checking
 * that the digits form a number.
 */
#include "import/ExcellonWords.h"

namespace nelvo::import {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'z') || c == '%';
}

bool isDigit(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
}

}  // namespace

TExcellonSplit SplitExcellonWords(std::string_view line, interp::TParams& params) {
  params = interp::TParams{};
  // The length includes any comment, since the cut at the semicolon comes later.
  if (line.size() > ExcellonMaxLineLength) {
    return TExcellonSplit::TooLong;
  }
  const std::string_view command = line.substr(0, line.find(';'));
  size_t pos = 0;
  while (pos < command.size()) {
    while (pos < command.size() && command[pos] == ' ') {
      ++pos;
    }
    if (pos == command.size()) {
      break;
    }
    const size_t start = pos;
    while (pos < command.size() && isLetter(command[pos])) {
      ++pos;
    }
    while (pos < command.size() && isDigit(command[pos])) {
      ++pos;
    }
    const size_t end = pos;
    // Neither run moved, so the character is stepped over here, or the loop would never end.
    if (end == start) {
      ++pos;
    }
    // The last slot stays free: the word that would fill it is refused.
    if (static_cast<size_t>(params.Count) + 1 >= params.Param.size()) {
      params = interp::TParams{};
      return TExcellonSplit::TooManyWords;
    }
    params.Param[static_cast<size_t>(params.Count++)] =
        std::string(command.substr(start, end - start));
  }
  return TExcellonSplit::Ok;
}

}  // namespace nelvo::import
