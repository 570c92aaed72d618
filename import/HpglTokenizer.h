#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a plot line is cut into commands and a command into its parameters.
// A line break always ends a command; text after a line's last ";" is never
// a command, so an unterminated command is ignored.
namespace nelvo::import {

// Command codes; 0 is any command the converter ignores.
inline constexpr int CMD_UNKNOWN = 0;
inline constexpr int CMD_PD = 1;
inline constexpr int CMD_PU = 2;
inline constexpr int CMD_PA = 3;
inline constexpr int CMD_SP = 9;
inline constexpr int CMD_PAPD = 11;
inline constexpr int CMD_PDPR = 12;
inline constexpr int CMD_AA = 13;

// The number of ";" in the line.
int GetTokenCount(std::string_view line);

// The n-th command of a line (from 1): from the character after the previous
// ";" up to and including its own ";"; empty when there is no such command.
// Each call walks the line; a whole line is cut at once by SplitCommands.
std::string_view GetToken(int n, std::string_view line);

// Every command of the line in order, in one walk, each with its ";".
std::vector<std::string_view> SplitCommands(std::string_view line);

// The code of a command: all ASCII letters of the token, in order, compared
// case-sensitively, so lower-case commands and labels are ignored.
int GetTokenCmd(std::string_view token);

// The parameters of a token from the 1-based character position on: runs of
// characters other than blank, comma and semicolon. A run still open at the
// token's end is dropped. There is no cap on the count. Returns the count.
int GetParamList(std::string_view token, size_t startPos, std::vector<std::string_view>& params);

}  // namespace nelvo::import
