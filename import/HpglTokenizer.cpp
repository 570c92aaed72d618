/*
 * Cuts a plot line at its semicolons, turns a command's letters into a code and splits out its
 * parameters. The functions keep no state, and the pieces they return are views into the caller's
 * text, which must therefore outlive them and stay unchanged.
 */
#include "import/HpglTokenizer.h"

namespace nelvo::import {

namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int GetTokenCount(std::string_view line) {
  int count = 0;
  for (char c : line) {
    count += c == ';' ? 1 : 0;
  }
  return count;
}

// With "PU;PD10,20;" and n = 2 the second search starts at index 3 and returns "PD10,20;". An n
// below 1 gives an empty view.
std::string_view GetToken(int n, std::string_view line) {
  size_t start = 0;
  for (int i = 1; i <= n; ++i) {
    const size_t end = line.find(';', start);
    if (end == std::string_view::npos) {
      return {};
    }
    if (i == n) {
      return line.substr(start, end + 1 - start);
    }
    start = end + 1;
  }
  return {};
}

std::vector<std::string_view> SplitCommands(std::string_view line) {
  std::vector<std::string_view> commands;
  size_t start = 0;
  for (size_t end = line.find(';'); end != std::string_view::npos; end = line.find(';', start)) {
    commands.push_back(line.substr(start, end + 1 - start));
    start = end + 1;
  }
  return commands;
}

// Letters need not be adjacent: "PA10,20PD;" collects P, A, P, D and so yields CMD_PAPD.
int GetTokenCmd(std::string_view token) {
  // Only names of up to four letters can match; longer ones are ignored
  // without collecting them whole.
  char name[5];
  size_t length = 0;
  for (char c : token) {
    if (isAsciiLetter(c)) {
      if (length == 4) {
        return CMD_UNKNOWN;
      }
      name[length++] = c;
    }
  }
  const std::string_view cmd(name, length);
  if (cmd == "PD")
    return CMD_PD;
  if (cmd == "PA")
    return CMD_PA;
  if (cmd == "PAPD")
    return CMD_PAPD;
  if (cmd == "PDPR")
    return CMD_PDPR;
  if (cmd == "AA")
    return CMD_AA;
  if (cmd == "SP")
    return CMD_SP;
  if (cmd == "PU")
    return CMD_PU;
  return CMD_UNKNOWN;
}

int GetParamList(std::string_view token, size_t startPos, std::vector<std::string_view>& params) {
  params.clear();
  size_t runStart = std::string_view::npos;
  // For "PD10,20;" a startPos of 3 begins at index 2 and gives "10" and "20"; 0 acts like 1.
  for (size_t i = startPos == 0 ? 0 : startPos - 1; i < token.size(); ++i) {
    const char c = token[i];
    if (c == ' ' || c == ',' || c == ';') {
      // Adjacent separators add no empty parameter, so "10,,20;" yields two values, not three.
      if (runStart != std::string_view::npos) {
        params.push_back(token.substr(runStart, i - runStart));
        runStart = std::string_view::npos;
      }
    } else if (runStart == std::string_view::npos) {
      runStart = i;
    }
  }
  return static_cast<int>(params.size());
}

}  // namespace nelvo::import
