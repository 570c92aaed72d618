/*
 * Splits a G-code line into words and turns the text of a value into a number, or throws. The
 * converters share one error helper, so a refused value is quoted whole in the message. The
 * integer converters rest on one digit loop that checks the range as it goes. Nothing is kept
 * between calls.
 */
#include "core/GCodeWords.h"

#include <algorithm>

#include "core/Convert.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::core {

namespace {

[[noreturn]] void notValid(std::string_view s, const char* kind) {
  throw platform::EConvertError("'" + std::string(s) + "' is not a valid " + kind + " value");
}

bool allOf(std::string_view s, std::string_view digits) {
  return !s.empty() && s.find_first_not_of(digits) == std::string_view::npos;
}

// Takes the bare digits and, for the message only, the whole word s. Checking the limit after each
// digit keeps value at 32 bits or less before the next multiplication, so the 64-bit sum cannot
// wrap however long the input is.
uint64_t decimalMagnitude(std::string_view digits, uint64_t limit, std::string_view s) {
  if (!allOf(digits, "0123456789")) {
    notValid(s, "integer");
  }
  uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) {
      notValid(s, "integer");
    }
  }
  return value;
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::string command(line.substr(0, line.find(';')));
  std::replace(command.begin(), command.end(), '\t', ' ');
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < command.size()) {
    if (command[pos] == ' ') {
      ++pos;
      continue;
    }
    if (command[pos] == '@') {
      // For @"AB C" X1 the words are @AB C and X1. The clamps let a lone @ at the end give just
      // "@", and a text without a closing quote run to the end of the command.
      const size_t textStart = std::min(pos + 2, command.size());
      const size_t quote = std::min(command.find('"', textStart), command.size());
      words.push_back("@" + command.substr(textStart, quote - textStart));
      pos = quote + 1;
    } else {
      const size_t blank = std::min(command.find(' ', pos), command.size());
      words.push_back(command.substr(pos, blank - pos));
      pos = blank;
    }
  }
  return words;
}

void RequireStartPositions(const TCVector* main, const TCVector* aux) {
  if (main == nullptr) {
    throw platform::Exception("Start position of spindle is nil");
  }
  if (aux == nullptr) {
    throw platform::Exception("Start position of auxiliary spindle is nil");
  }
}

double StrictStrToFloat(std::string_view s) {
  double value = 0;
  if (!s.empty() && s.find_first_of(" \t") == std::string_view::npos) {
    std::string text(s);
    std::replace(text.begin(), text.end(), ',', '.');
    if (platform::TryStrToFloat(text, value, '.')) {
      return value;
    }
  }
  notValid(s, "floating point");
}

int32_t StrictStrToInt(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  const bool sign = !s.empty() && (s.front() == '-' || s.front() == '+');
  // A lone sign leaves no digits and is refused. The negative limit is one larger, so -2147483648
  // passes; it is negated in 64 bits because its magnitude does not fit int32_t.
  const uint64_t magnitude =
      decimalMagnitude(s.substr(sign ? 1 : 0), negative ? 2147483648ULL : 2147483647ULL, s);
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                       : static_cast<int64_t>(magnitude));
}

uint32_t StrictStrToDWord(std::string_view s) {
  return static_cast<uint32_t>(decimalMagnitude(s, UINT32_MAX, s));
}

uint32_t StrictStrToBinHexDWord(std::string_view s) {
  uint32_t value = 0;
  const std::string_view digits = s.size() > 2 ? s.substr(2) : std::string_view();
  if (s.starts_with("0b")) {
    // The lenient binary reading counts every other character as 0.
    if (!allOf(digits, "01")) {
      notValid(s, "integer");
    }
  } else if (!s.starts_with("0x")) {
    return StrictStrToDWord(s);
  }
  try {
    if (isBin(s, value) == 0 || isHex(s, value) == 0) {
      // A bare "0b" or "0x" has no digits and ends in the error below, even if a reader accepted
      // it.
      if (!digits.empty()) {
        return value;
      }
    }
  } catch (const platform::Exception&) {
  }
  notValid(s, "integer");
}

}  // namespace nelvo::core
