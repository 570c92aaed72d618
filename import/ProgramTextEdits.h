#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program-wide edits of the program text editor, over the editor's
// lines: numbering every line, removing the numbers, decimal commas.
namespace nelvo::import {

// At least five digits, zero-filled ("%.*d" with precision 5): 0 gives
// "00000", 123456 stays "123456". Unlike the converters' number, nothing
// is cut, since the editor numbers programs of any length.
std::string FormatTo5(int32_t i);

// The line without its leading N word: from the second character on,
// digits and blanks are skipped; empty when nothing else follows.
std::string GetCodeLine(std::string_view s);

// The number step for a program of count lines: 10 up to 3200 lines, 5 up
// to 6500, 1 above.
int32_t NumberStep(size_t count);

// "N" + the number + " " in front of every line, run a line at a time so
// the window can keep its messages going: the first report comes when
// 300 ms have passed, then one every 500 ms, by the tick count.
class TProgramNumbering {
public:
  explicit TProgramNumbering(std::vector<std::string> lines);

  int32_t Step() const { return mStep; }
  bool Done() const { return mNext >= mLines.size(); }
  // Numbers the next line. When a report is due, the status text
  // "Process line: " + the line's index.
  std::optional<std::string> NumberNext();
  // The numbered lines, once Done.
  std::vector<std::string> TakeLines() { return std::move(mLines); }

private:
  std::vector<std::string> mLines;
  size_t mNext = 0;
  int32_t mStep;
  uint64_t mLastReport;
  uint64_t mInterval = 300;  // ms
};

// Every line of more than one character that starts with an upper-case N
// loses its number (GetCodeLine); other lines stay.
void ClearProgramNumbers(std::vector<std::string>& lines);

}  // namespace nelvo::import
