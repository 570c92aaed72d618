#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"

// Words and values of the two small G-code readers: the sequence-file
// reader and the reduced parser of the reference move.
namespace nelvo::core {

// The words of one line. The command part ends at the first ";"; tabs count
// as blanks; a word that begins with "@" is a quoted text: the character
// after the "@" (the opening quote) is skipped and the word runs up to the
// next double quote, which is skipped as well. Lines of any length are split.
std::vector<std::string> SplitCommandWords(std::string_view line);

// A word's letter compares in upper case; the word itself keeps its case.
inline char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The positions a reader advances: a missing one raises "Start position of
// spindle is nil" or "Start position of auxiliary spindle is nil".
void RequireStartPositions(const TCVector* main, const TCVector* aux);

// Strict value conversions: a value that is empty or malformed is an error,
// never 0, because a 0 sends an axis to the machine's zero. Each raises
// EConvertError with the text the operator sees ("'5O' is not a valid
// floating point value").
//
// A real with "." or "," as its separator.
double StrictStrToFloat(std::string_view s);
// A decimal integer with an optional sign, within 32 bits.
int32_t StrictStrToInt(std::string_view s);
// A decimal integer without a sign, within 32 unsigned bits.
uint32_t StrictStrToDWord(std::string_view s);
// "0b" + binary digits, "0x" + hexadecimal digits, or else a decimal
// unsigned integer.
uint32_t StrictStrToBinHexDWord(std::string_view s);

}  // namespace nelvo::core
