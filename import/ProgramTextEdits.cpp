/*
 * Puts an N number in front of each program line and takes such numbers off again. Numbering goes
 * one line per call, with the tick count deciding when a call also hands back a status text;
 * clearing runs over the whole list in one pass.
 */
#include "import/ProgramTextEdits.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

constexpr uint64_t kFirstReportMs = 300;
constexpr uint64_t kReportEveryMs = 500;

}  // namespace

std::string FormatTo5(int32_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%.*d", 5, i);
  return text;
}

std::string GetCodeLine(std::string_view s) {
  // Character 0 is skipped without a look, so the caller checks that it is an N: "N00120 G1 X5"
  // gives "G1 X5".
  size_t i = 1;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ' ')) {
    ++i;
  }
  return i < s.size() ? std::string(s.substr(i)) : std::string();
}

int32_t NumberStep(size_t count) {
  // As numbers start at 0, the last of 3200 lines gets 31990 and the last of 6500 gets 32495.
  if (count <= 3200) {
    return 10;
  }
  return count <= 6500 ? 5 : 1;
}

TProgramNumbering::TProgramNumbering(std::vector<std::string> lines)
    : mLines(std::move(lines)),
      mStep(NumberStep(mLines.size())),
      mLastReport(platform::GetTickCount()),
      mInterval(kFirstReportMs) {}

std::optional<std::string> TProgramNumbering::NumberNext() {
  if (Done()) {
    return std::nullopt;
  }
  const size_t index = mNext++;
  // 64 bits: a program of more than 2^31 / step lines still gets its numbers.
  const int64_t number = static_cast<int64_t>(index) * mStep;
  std::string& line = mLines[index];
  line.insert(0, "N" + (number <= INT32_MAX ? FormatTo5(static_cast<int32_t>(number))
                                              : std::to_string(number)) +
                     " ");
  const uint64_t now = platform::GetTickCount();
  // Measured from the last report, or at first from the construction, so a quick run may finish
  // without one.
  if (now - mLastReport < mInterval) {
    return std::nullopt;
  }
  mLastReport = now;
  mInterval = kReportEveryMs;
  return platform::tr("Process line: ") + std::to_string(index);
}

void ClearProgramNumbers(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    if (line.size() > 1 && line[0] == 'N') {
      line = GetCodeLine(line);
    }
  }
}

}  // namespace nelvo::import
