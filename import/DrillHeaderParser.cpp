/*
 * Turns the lines of a drill header into grid rows and memo text. Both loaders start with a new
 * TState and feed their lines one by one to parseLine, which carries the header flag and the unit
 * factor from line to line. A line that gave a tool number goes on to addTool, which fills the
 * next grid row and extends the memo. Loading does not clear the grid, so a second load on the
 * same parser adds its tools after those of the first.
 */
#include "import/DrillHeaderParser.h"

#include <algorithm>
#include <fstream>

#include "core/Convert.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

constexpr double kInchFactor = 25.4;

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

bool IsToolLetter(char c) {
  // Clearing bit 0x20 folds a lower-case letter onto its capital: 't' (0x74) becomes 'T' (0x54).
  switch (c & ~0x20) {
    case 'C':
    case 'H':
    case 'T':
    case 'S':
    case 'F':
    case 'N':
      return true;
    default:
      return false;
  }
}

}  // namespace

TToolHeaderGrid::TToolHeaderGrid() {
  Clear();
}

void TToolHeaderGrid::Clear() {
  // assign also drops rows that AddTool added beyond the starting size. The headings are
  // translated anew at this moment.
  mRows.assign(kToolGridRows, Row{});
  mRows[0] = {platform::tr("Tool number"),   platform::tr("Tool name"),
              platform::tr("Diameter [mm]"), platform::tr("Height [mm]"),
              platform::tr("Speed [rpm]"),   platform::tr("Feed [mm/s]")};
  mToolCount = 0;
}

const std::string& TToolHeaderGrid::Cell(size_t row, size_t column) const {
  return row < mRows.size() && column < kToolGridColumns ? mRows[row][column] : EmptyText();
}

void TToolHeaderGrid::SetCell(size_t row, size_t column, std::string text) {
  if (row < mRows.size() && column < kToolGridColumns) {
    mRows[row][column] = std::move(text);
  }
}

void TToolHeaderGrid::AddTool(Row row) {
  // Counting first puts the first tool on row 1, below the headings. With 100 rows the last free
  // one is 99, so the 100th tool grows the grid to 101.
  const size_t target = ++mToolCount;
  if (target >= mRows.size()) {
    mRows.resize(target + 1);
  }
  mRows[target] = std::move(row);
}

// The words of one tool line; a line without a T value gives no tool.
struct TDrillHeaderParser::TToolFields {
  std::string name;
  std::string number;
  std::string speed;
  std::string feed;
  // Used when the line has no H word; the diameter below likewise stands in for a missing C.
  std::string height = "20";
  std::string diameter = "1";
};

struct TDrillHeaderParser::TState {
  bool inHeader = false;
  double unitFactor = 1.0;
};

int32_t TDrillHeaderParser::LoadM72HeaderTools(const std::vector<std::string>& lines) {
  TState state;
  for (const std::string& line : lines) {
    if (!parseLine(line, state)) {
      break;
    }
  }
  return kHeaderRead;
}

int32_t TDrillHeaderParser::LoadM72HeaderTools(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    mMemo = platform::tr("Failure on open/close file");
    return kHeaderOpenFailed;
  }
  TState state;
  for (std::string line; std::getline(in, line);) {
    // Drill files come from Windows as often as not.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!parseLine(line, state)) {
      return kHeaderRead;
    }
  }
  // getline stops at the end of the file and on a device error alike; bad() tells them apart. A
  // file that ends before its '%' still counts as read.
  return in.bad() ? kHeaderReadFailed : kHeaderRead;
}

std::vector<std::string> TDrillHeaderParser::MemoLines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = mMemo.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(mMemo.substr(start, end - start));
  }
  // The piece after the last break is kept even when empty, so an empty memo gives one empty line.
  lines.push_back(mMemo.substr(start));
  return lines;
}

// For "T1 C0.024" the T branch takes "1" and stops on the blank, the default branch steps over it,
// and the C branch takes "0.024" up to the end of the line.
bool TDrillHeaderParser::parseLine(const std::string& line, TState& state) {
  TToolFields tool;
  bool headerEnded = false;
  const size_t length = line.size();
  size_t pos = 0;
  bool finished = length == 0;
  // The characters after the letter at pos up to the next blank or the end.
  auto valueEnd = [&] { return std::min(line.find(' ', pos + 1), length); };
  auto value = [&](size_t end) { return line.substr(pos + 1, end - pos - 1); };
  while (!finished) {
    const char c = line[pos];
    // Before the header a tool letter ends the look at its line.
    if (!state.inHeader && IsToolLetter(c)) {
      break;
    }
    switch (c) {
      case '%':
        // A '%' before M48 ends just its own line; inside the header it ends the reading.
        headerEnded = state.inHeader;
        finished = true;
        break;
      case ';':
        finished = true;
        break;
      case 'C':
      case 'c': {
        const size_t end = valueEnd();
        // A repeated C or H replaces the earlier value, while repeated T, S or F values are
        // joined.
        tool.diameter = value(end);
        finished = end >= length;
        pos = end + 1;
        break;
      }
      case 'H':
      case 'h':
      case 'T':
      case 't':
      case 'S':
      case 's':
      case 'F':
      case 'f': {
        const size_t end = valueEnd();
        const char letter = static_cast<char>(c & ~0x20);
        if (letter == 'H') {
          tool.height = value(end);
        } else {
          (letter == 'T' ? tool.number : letter == 'S' ? tool.speed : tool.feed) += value(end);
        }
        // The blank after the value is looked at as any other character.
        finished = end >= length;
        pos = end;
        break;
      }
      case 'N':
      case 'n': {
        if (pos + 1 < length && line[pos + 1] == '"') {
          // The name runs to the closing quote, blanks included, or to the end of the line if
          // there is none.
          const size_t close = std::min(line.find('"', pos + 2), length);
          tool.name += line.substr(pos + 2, close - pos - 2);
          finished = close >= length;
          pos = close;
        } else {
          ++pos;
        }
        break;
      }
      case 'M':
        if (line.find("M72") != std::string::npos) {
          state.unitFactor = kInchFactor;
        }
        if (line.find("M48") != std::string::npos) {
          state.inHeader = true;
          // The rest of the M48 line is not looked at; tools are read from the next line on.
          finished = true;
        }
        ++pos;
        break;
      default:
        ++pos;
        break;
    }
    // The last character is looked at only in a line of one character.
    finished = finished || pos + 1 >= length;
  }
  if (!tool.number.empty()) {
    addTool(tool, state.unitFactor);
  }
  return !headerEnded;
}

void TDrillHeaderParser::addTool(const TToolFields& tool, double unitFactor) {
  // Diameter follows the file's unit, so after M72 0.024 becomes 0.6096 before rounding. Height is
  // not scaled, as it is given in mm in either case.
  mGrid.AddTool({tool.number, tool.name, core::RToS(core::StrToE(tool.diameter) * unitFactor, 3, 2),
                 core::RToS(core::StrToE(tool.height), 3, 2), tool.speed, tool.feed});
  mMemo = "\n" + platform::tr("Toolname: ") + tool.name + "  " + platform::tr("Toolheight: ") +
          tool.height + "  " + tool.number + "  " + tool.diameter + "  " + tool.speed + "  " +
          tool.feed + "  " + mMemo;
}

}  // namespace nelvo::import
