#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Fixed-width number texts and lenient text-to-number reading for the
// G-code parsers, the tool table, the message log and the converters.
namespace nelvo::core {

// r in fixed point with anzNullstellen decimals and always "." as the
// separator, blank-padded on the left to anzVorDemKomma characters, then cut
// to its first 11 characters.
std::string RToS(long double r, uint8_t anzVorDemKomma, uint8_t anzNullstellen);
std::string ItoS(int32_t i);
// Two characters: "05" for 5; 100..255 give their first two digits.
std::string BToS2(uint8_t b);
// Exactly five digits, zero-filled.
std::string WtoS5(uint16_t w);
// One leading zero below 10 (negative values too), at most 4 characters.
std::string ItoS2(int32_t i);
// The last five digits of |i|, zero-filled to five, "-" in front when i < 0.
std::string FormatTo5(int32_t i);

// s as a 32-bit integer in the run-time library's literal syntax; 0 when s
// is not entirely such a number.
int32_t StrToW(std::string_view s);
int32_t StoL(std::string_view s);
// s as a real with the process's decimal separator, then once more with every
// "." turned into ","; 0 when both fail. Never raises.
double StrToE(std::string_view s);
// The rule of StrToE, telling a text that is no number from a 0.
bool TryStrToE(std::string_view s, double& value);
// Binary digits after any leading zeros; a "1" adds its power of two, every
// other character counts as 0. More than 32 significant digits raise
// ERangeError rather than wrap.
uint32_t BinToDWord(std::string_view value);
// Hexadecimal digits as a 32-bit pattern; 0 for an empty text. Anything else
// raises EConvertError.
uint32_t HexToDWord(std::string_view hexNum);
// "0b..." and "0x..." (lower-case prefix only): value := the number, result
// 0; otherwise result -1 and value unchanged.
int isBin(std::string_view s, uint32_t& valueStr);
int isHex(std::string_view s, uint32_t& valueStr);

// s without its first start characters; empty when start >= the length.
std::string Right(std::string_view s, size_t start);
// Decimal commas to points in every line; 1 when there is no list, else 0.
int ReplaceCommas(std::vector<std::string>* list);

}  // namespace nelvo::core
