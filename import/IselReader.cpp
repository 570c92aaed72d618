/*
 * Converts an isel program into G-code lines held in memory. LoadFromFile drops the state of the
 * last run, reads the file and writes a header. ProcessLine then splits each line, settles its
 * block number and passes the words to ProcessCommand, which leaves the moves to ProcessMove.
 * Position and block number carry over from line to line, so lines must be handled in file order.
 * Problems found in lines gather in mLogStack and reach the debug sink after the last line.
 */
#include "import/IselReader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "core/Convert.h"
#include "core/GCodeWords.h"
#include "core/TextFile.h"
#include "import/CoordinateLimit.h"
#include "import/IselWords.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Format.h"
#include "platform/FormatFloat.h"
#include "platform/IntText.h"
#include "platform/MemoSink.h"
#include "platform/Rounding.h"

namespace nelvo::import {

namespace {

constexpr std::array<char, TIselReader::DecimalPointCnt> cDecimalPoint{'.', ','};
// The place of a letter in these lists is its axis index: indexes below core::MaxAxis address the
// position vector, those from there on are arc centres. Reordering the letters would mix up the
// axes.
constexpr std::string_view cAxisLetters = "XYZA";
constexpr std::string_view cArcLetters = "XYZAIJK";
// What ProcessMove returns for a coordinate beyond the converters' limit.
constexpr int32_t cOutOfRange = -2;

// Words compare with their first character in upper case, the rest as written.
std::string Command(const std::string& word) {
  std::string command = word;
  if (!command.empty()) {
    command[0] = core::UpperLetter(command[0]);
  }
  return command;
}

// The word at index, empty past the line's words.
std::string WordAt(const interp::TParams& params, int32_t index) {
  return index < params.Count ? Command(params.Param[static_cast<size_t>(index)]) : std::string();
}

// A coordinate in micrometres, with the separator in force or else with ".".
bool ReadCoordinate(std::string_view text, double& value) {
  // A text that fails with the separator in force gets a second try with its commas turned into
  // points, so "1500,5" can still be read as 1500.5 while "." is in force.
  if (platform::TryStrToFloat(text, value)) {
    return true;
  }
  std::string points(text);
  std::replace(points.begin(), points.end(), ',', '.');
  return platform::TryStrToFloat(points, value, '.');
}

std::string Millimetres(double value) {
  // At least one decimal and at most three are written, so the last digit is one micrometre.
  return platform::FormatFloat("####0.0##", value);
}

}  // namespace

TIselReader::TIselReader() = default;

char TIselReader::DecimalPoint(int32_t index) const {
  return index >= 0 && index < DecimalPointCnt ? cDecimalPoint[static_cast<size_t>(index)]
                                               : cDecimalPoint[0];
}

void TIselReader::SetDecimalPointIdx(int32_t index) {
  if (index >= 0 && index < DecimalPointCnt) {
    mDecimalPointIdx = index;
  }
}

int32_t TIselReader::LoadFromFile(const std::string& fileName) {
  // Held until the function returns, so the former separator also comes back when the read below
  // throws.
  const platform::DecimalSeparatorScope separator(DecimalPoint(mDecimalPointIdx));
  mOutFile.clear();
  mGCode.clear();
  mLogStack.clear();
  // Relative moves and arc centres are computed from mC0, and mPositioned decides whether a move
  // must name both X and Y. A value left from the last file would change the result of this one.
  mC0.Clear();
  mCurrentN = 0;
  mPositioned = false;
  if (!core::LoadTextLines(fileName, mGCode)) {
    throw platform::EStreamError("Cannot open file \"" + fileName + "\"");
  }
  // An empty file gets no header either, so its output stays empty.
  if (!mGCode.empty()) {
    WriteHeader(fileName);
    mCurrentLineNumber = 0;
    for (size_t i = 0; i < mGCode.size(); ++i) {
      ProcessLine(mGCode[i], static_cast<int32_t>(i));
    }
  }
  if (mDebug != nullptr) {
    for (const core::TLogMessage& entry : mLogStack.Entries()) {
      mDebug->addLine(entry.FullText());
    }
  }
  return 0;
}

void TIselReader::WriteHeader(const std::string& fileName) {
  mOutFile.push_back("; NELVO CNC system");
  mOutFile.push_back("; CAM-Source: " +
                     CommentText(std::filesystem::path(fileName).filename().string()));
  mOutFile.push_back("; Converted by the isel import of NelvoDesk");
  mOutFile.push_back("; NelvoDesk is made by Nelvo CNC");
  mOutFile.push_back("; " + std::string(37, '-'));
}

void TIselReader::ProcessLine(const std::string& line, int32_t lineIndex) {
  interp::TParams params;
  switch (SplitIselWords(line, params)) {
    case TIselSplit::TooLong:
      LogError(line, lineIndex, "mal formded G-Code line");
      return;
    case TIselSplit::TooManyWords:
      mLogStack.Add(323, lineIndex, 0, "Command: " + line + " Parameter size exceeds allowed size");
      return;
    case TIselSplit::Ok:
      break;
  }
  if (params.Count == 0) {
    return;
  }
  // The count advances for each line that holds words, even when numbering is off or the line
  // brings its own number. With a step of 10 the lines get 10, 20, 30; blank lines use up no
  // number.
  mCurrentLineNumber += mLineNumberIncrement;
  mPrefixN = static_cast<int32_t>(mCurrentLineNumber);
  mCurrentNStr = mAddLineNumber ? "N" + core::FormatTo5(mPrefixN) + " " : std::string();
  int32_t at = 0;
  while (at < params.Count) {
    const std::string word = WordAt(params, at);
    // No command handled below starts with N, so the first letter is enough to tell a block
    // number.
    if (word.front() == 'N') {
      // The file's own block number wins over ours.
      mCurrentNStr = word + " ";
      int32_t number = 0;
      // If the text after N is not a number, the word is still written as it stands, while
      // mPrefixN keeps the counted number.
      if (platform::TryStrToInt(std::string_view(word).substr(1), number)) {
        mPrefixN = number;
      }
      ++at;
      continue;
    }
    at = ProcessCommand(params, at, line, lineIndex);
    // One line may hold several commands; each call returns where the next one starts, and all of
    // them carry the same block number. An index past the last word simply ends the loop.
    if (at < 0) {
      // Added directly and not through Write, so mCurrentN keeps naming the last block really
      // written. The rest of the line is dropped, but commands handled before it stay in the
      // output.
      mOutFile.push_back(";  Unknown or not supported command: " + line);
      // The number is given back: after blocks 10 and 20 an unknown command leaves no gap, and the
      // next good line is 30.
      mCurrentLineNumber -= mLineNumberIncrement;
      return;
    }
  }
}

int32_t TIselReader::ProcessCommand(const interp::TParams& params, int32_t at,
                                    const std::string& line, int32_t lineIndex) {
  // Only the first letter was put in upper case, so the rest of a command name must already be in
  // capitals to match.
  const std::string command = WordAt(params, at);
  const std::string next = WordAt(params, at + 1);
  struct TMove {
    std::string_view name;
    const char* gWord;
    bool relative;
    TArcKind arc;
  };
  static constexpr std::array<TMove, 8> cMoves{{
      {"FASTABS", "G00", false, TArcKind::None},
      {"MOVEABS", "G01", false, TArcKind::None},
      {"FASTREL", "G00", true, TArcKind::None},
      {"MOVEREL", "G01", true, TArcKind::None},
      {"CWABS", "G02", false, TArcKind::Absolute},
      {"CCWABS", "G03", false, TArcKind::Absolute},
      {"CWREL", "G02", true, TArcKind::Relative},
      {"CCWREL", "G03", true, TArcKind::Relative},
  }};
  for (const TMove& move : cMoves) {
    if (command == move.name) {
      const int32_t next = ProcessMove(params, at, move.gWord, move.relative, move.arc);
      // Kept apart from -1 so that the log can name the cause. Both then end as -1, so such a move
      // leaves a log entry and a comment line in the output.
      if (next == cOutOfRange) {
        LogError(line, lineIndex, "Coordinate out of range");
        return -1;
      }
      return next;
    }
  }
  int32_t value = 0;
  if (command == "VEL") {
    if (ReadInteger(next, value, line, lineIndex)) {
      // The value is divided by 60 and a tie goes to the even number: 1200 gives F20, while 150 is
      // 2.5 and gives F2.
      const auto feed = static_cast<int64_t>(platform::roundEven(value / 60.0));
      Write(mCurrentNStr + "F" + std::to_string(feed));
    }
    // Returned after a bad number too: the fault is logged and no line is written, but the command
    // counts as handled and its block number stays used.
    return at + 2;
  }
  if (command == "SPINDLE") {
    if (next == "OFF") {
      Write(mCurrentNStr + "M05");
      return at + 2;
    }
    const std::string speed = core::Right(WordAt(params, at + 2), 3);
    if (ReadInteger(speed, value, line, lineIndex)) {
      Write(mCurrentNStr + "S" + speed + (next == "CW" ? " M03" : " M04"));
    }
    return at + 4;
  }
  if (command == "GETTOOL") {
    if (ReadInteger(next, value, line, lineIndex)) {
      // The conversion to a number is only a check; the word itself is written as it stands.
      Write(mCurrentNStr + "T" + next);
    }
    return at + 2;
  }
  if (command == "COOLANT") {
    Write(mCurrentNStr + (next == "ON" ? "M08" : "M09"));
    return at + 2;
  }
  if (command == "PROGEND") {
    Write(mCurrentNStr + "M30");
    return at + 2;
  }
  if (command == "PLANE") {
    if (WordAt(params, 1) != "XY") {
      mOutFile.push_back("; Plane command not supported  ; " + line);
    }
    return at + 2;
  }
  return -1;
}

// Collects letter and number words until one starts with a letter outside the list, which is left
// to the caller as the next command. Position and output change only after the last word was read,
// so a refused move leaves both as they were.
int32_t TIselReader::ProcessMove(const interp::TParams& params, int32_t at, const char* gWord,
                                 bool relative, TArcKind arc) {
  const std::string_view letters = arc == TArcKind::None ? cAxisLetters : cArcLetters;
  core::TCVector target = mC0;
  std::string words;
  bool named[2] = {false, false};  // X, Y
  int32_t i = at + 1;
  for (; i < params.Count; ++i) {
    const std::string& word = params.Param[static_cast<size_t>(i)];
    const char letter = core::UpperLetter(word.front());
    const int index = interp::LetterIndex(letter, letters);
    if (index < 0) {
      break;
    }
    double value = 0;
    if (!ReadCoordinate(std::string_view(word).substr(1), value)) {
      return -1;
    }
    value /= cDivider;
    if (index < core::MaxAxis) {
      // Relative steps are added to the start point and written as absolute positions: at X 10 mm
      // a MOVEREL X2500 gives X 12.5. Reading the value back makes the range check and the output
      // use the sum.
      target.SetItem(index, relative ? mC0.GetItem(index) + value : value);
      value = target.GetItem(index);
    } else if (arc == TArcKind::Absolute) {
      // Centres of absolute arcs are given absolute; we write them from the start point.
      value -= mC0.GetItem(index - core::MaxAxis);
    }
    // What is checked is the number about to be written, so many small relative steps cannot creep
    // past the limit.
    if (!CoordinateInRange(value)) {
      return cOutOfRange;
    }
    if (index < 2) {
      named[index] = true;
    }
    words += ' ';
    words += letter;
    words += Millimetres(value);
  }
  // The first move in the plane names X and Y: the machine stands wherever
  // the last job left it, not at our origin. A move on Z alone stays one.
  if (!mPositioned && (named[0] || named[1])) {
    for (int axis = 0; axis < 2; ++axis) {
      if (!named[axis]) {
        // The axis the move left out is appended with its current position. A file whose first
        // move is FASTABS Y5000 gives G00 with Y at 5 and then X at 0.
        words += std::string(" ") + cAxisLetters[static_cast<size_t>(axis)] +
                 Millimetres(target.GetItem(axis));
      }
    }
    mPositioned = true;
  }
  // Stored even for a move on Z alone, so that later relative moves start from the right height.
  mC0 = target;
  Write(mCurrentNStr + gWord + words);
  return i;
}

bool TIselReader::ReadInteger(const std::string& text, int32_t& value, const std::string& line,
                              int32_t lineIndex) {
  try {
    value = core::StrictStrToInt(text);
    return true;
  } catch (const platform::EConvertError&) {
    LogError(line, lineIndex, "Data mismatach of parameter for velocity");
    return false;
  }
}

// Commands write through here so that mCurrentN follows the output. Without a prefix it stays as
// it was, and so remains 0 when numbering is off and the file has no numbers.
void TIselReader::Write(const std::string& gCode) {
  mOutFile.push_back(gCode);
  if (!mCurrentNStr.empty()) {
    mCurrentN = mPrefixN;
  }
}

// The N in the message is the last block written before the fault, not the number meant for the
// failing line.
void TIselReader::LogError(const std::string& line, int32_t lineIndex, const std::string& message) {
  // The line is counted from 1, as the operator's editor and the log's
  // numbered entries count it.
  mLogStack.Add(platform::Format("%s in line N %d, line %d: Command %s %s",
                                 {"Error", mCurrentN, lineIndex + 1, line, message}),
                core::TLogCount::Error);
}

}  // namespace nelvo::import
