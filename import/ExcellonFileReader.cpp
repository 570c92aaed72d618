/*
 * Converts an Excellon drill file into CNC program lines in mOutfile and fills the tool table on
 * the way. LoadFromFile reads the file, writes the opening comments and the start snippet, and
 * lets ProcessHeader work up to the end of the header; ProcessGeometry then turns the remaining
 * lines into holes. Unit and coordinate type found in the header steer how the body is read, and
 * the current position is carried from line to line. The setters prepare Z words, factors and
 * digit counts in advance, so they belong before LoadFromFile.
 */
#include "import/ExcellonFileReader.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/Convert.h"
#include "core/GCodeWords.h"
#include "core/TextFile.h"
#include "import/CoordinateLimit.h"
#include "import/ExcellonWords.h"
#include "import/IselWords.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/FormatFloat.h"
#include "platform/MemoSink.h"

namespace nelvo::import {

namespace {

constexpr std::array<char, TExcellonFileReader::MaxDecimalPointCnt> cDecimalPoint{',', '.'};
constexpr double cInch = 25.4;  // mm

std::string Metric(double value) {
  return platform::FormatFloat("#0.###", value);
}

// The class name the operator sees, "EConvertError", without our namespaces.
std::string ClassNameOf(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence free as the deleter. If it fails, the mangled
  // name is shown instead.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 && name ? std::string(name.get()) : std::string(mangled);
  const size_t colons = text.rfind("::");
  return colons == std::string::npos ? text : text.substr(colons + 2);
}

// The non-empty words of a split line, in order.
std::vector<std::string> WordsOf(const interp::TParams& params) {
  std::vector<std::string> words;
  for (int32_t i = 0; i < params.Count; ++i) {
    // Dropping empty words here is what lets the callers use word.front() and substr(1) without a
    // check.
    if (!params.Param[static_cast<size_t>(i)].empty()) {
      words.push_back(params.Param[static_cast<size_t>(i)]);
    }
  }
  return words;
}

}  // namespace

TExcellonFileReader::TExcellonFileReader() {
  // Builds the strings from the default levels, so a reader whose setters were not called still
  // has Z words to write.
  mZUpStr = "Z" + Metric(mZUp);
  mZDownStr = "Z" + Metric(mZDown);
  UpdateG81Code();
}

void TExcellonFileReader::ShowException(const std::exception& e) {
  platform::ReportError("Exception class name = " + ClassNameOf(e));
  platform::ReportError(std::string("Exception message = ") + e.what());
}

// --- settings of the conversion --------------------------------------------

void TExcellonFileReader::SetzUp(double value) {
  mZUp = value;
  // The G81 line also holds this level but is not rebuilt here; SetZOffsett, SetDrillFeed,
  // SetHitCount and LoadFromFile do that.
  mZUpStr = "Z" + Metric(value);
}

void TExcellonFileReader::SetzDown(double value) {
  mZDown = value;
  mZDownStr = "Z" + Metric(value);
}

void TExcellonFileReader::SetZOffsett(double value) {
  mZOffsett = value;
  // This word closes the positioning move of a hole, so the offset is the height at which the tool
  // arrives above X and Y.
  mzOffsettStr = "Z" + Metric(value);
  SetzUp(mZUp);
  SetzDown(mZDown);
  UpdateG81Code();
}

void TExcellonFileReader::SetDrillFeed(int32_t value) {
  mDrillFeed = value;
  UpdateG81Code();
}

void TExcellonFileReader::SetHitCount(uint8_t value) {
  mHitCount = value;
  UpdateG81Code();
}

// More digits than the numbers of a drill file can have would only pad
// digit strings without end.
void TExcellonFileReader::SetLeftDigits(int32_t value) {
  mLeftDigits = std::clamp(value, 0, 6);
  mDigitCount = mLeftDigits + mRightDigits;
}

void TExcellonFileReader::SetRightDigits(int32_t value) {
  mRightDigits = std::clamp(value, 0, 6);
  mDigitCount = mLeftDigits + mRightDigits;
  // Ends as ten to the minus mRightDigits: with 3 right digits it is 0.001, so the digits 08001
  // mean 8.001. ReadCoordinate applies it to the number it has read.
  mMultiplier = 1.0;
  for (int32_t i = 0; i < mRightDigits; ++i) {
    mMultiplier /= 10;
  }
}

void TExcellonFileReader::SetMirrorX(bool value) {
  mMirrorX = value;
  // Kept as a factor so that ProcessGeometryLine can multiply without asking.
  mMirrorXFactor = value ? -1.0 : 1.0;
}

void TExcellonFileReader::SetMirrorY(bool value) {
  mMirrorY = value;
  mMirrorYFactor = value ? -1.0 : 1.0;
}

void TExcellonFileReader::SetDecimalPointIdx(uint8_t value) {
  // An index outside the table is ignored. A valid one changes the separator of the whole program,
  // not just of this reader.
  if (value < MaxDecimalPointCnt) {
    mDecimalPointIdx = value;
    platform::SetDecimalSeparator(cDecimalPoint[value]);
  }
}

char TExcellonFileReader::DecimalPoint() {
  // An index outside the table falls back to the first entry, the comma, and stays there.
  if (mDecimalPointIdx >= MaxDecimalPointCnt) {
    mDecimalPointIdx = 0;
  }
  return cDecimalPoint[mDecimalPointIdx];
}

char TExcellonFileReader::DecimalPointAt(int32_t index) const {
  return cDecimalPoint[index >= 0 && index < MaxDecimalPointCnt ? static_cast<size_t>(index) : 0];
}

void TExcellonFileReader::SaveCodeSnippets(const std::vector<std::string>* AtStart,
                                           const std::vector<std::string>* BeforeToolChange,
                                           const std::vector<std::string>* AfterToolChange,
                                           const std::vector<std::string>* AtEnd) {
  const auto take = [](std::vector<std::string>& snippet, const std::vector<std::string>* memo) {
    // Null keeps the present snippet; an empty list is a value like another and clears it.
    if (memo != nullptr) {
      snippet = *memo;
    }
  };
  take(mTxtStartup, AtStart);
  take(mTxtBeforeToolChange, BeforeToolChange);
  take(mTxtAfterToolChange, AfterToolChange);
  take(mTxtEnd, AtEnd);
}

void TExcellonFileReader::SaveToolsToFile(const std::string& aFileName) const {
  WriteExcellonToolFile(aFileName, mTool, mMaxToolNumber);
}

// --- output ----------------------------------------------------------------

std::string TExcellonFileReader::Ln() {
  if (!mAddLineNumber) {
    return {};
  }
  // Takes the present number and moves on by the increment, so call it once per written line and
  // in the order of output. With numbering off the counter stands still.
  std::string prefix = "N" + core::FormatTo5(mCurrentLineNumber) + " ";
  // Wraps instead of overflowing on a file of millions of lines.
  mCurrentLineNumber = static_cast<int32_t>(static_cast<uint32_t>(mCurrentLineNumber) +
                                            static_cast<uint32_t>(mLineNumberIncrement));
  return prefix;
}

void TExcellonFileReader::WriteSnippet(const std::vector<std::string>& snippet) {
  for (const std::string& line : snippet) {
    mOutfile.push_back(Ln() + line);
  }
}

void TExcellonFileReader::UpdateG81Code() {
  // The line number is fixed when the string is built, and building it uses up one number. It is
  // therefore built again whenever one of its values changes, and once more in LoadFromFile after
  // the counter was reset.
  mG81Str = Ln() + "G81 Z" + Metric(mZDown) + " B" + Metric(mZUp) + " H" +
            std::to_string(mHitCount) + " F" + std::to_string(mDrillFeed);
}

void TExcellonFileReader::AddDbg(const std::string& line) const {
  // Without a debug sink the message is dropped.
  if (mDebug != nullptr) {
    mDebug->addLine(line);
  }
}

void TExcellonFileReader::WriteHeader(const std::string& FileName) {
  mOutfile.push_back("; NELVO CNC");
  // The file name passes through CommentText before it enters a program line.
  mOutfile.push_back("; Conversion of file: " + CommentText(FileName) + " to CNC-code");
  mOutfile.push_back("; Conversion done by NelvoDesk");
  mOutfile.push_back("; The file can be executed on a CNC-Machine");
  mOutfile.push_back("; Converted by the Excellon import of NelvoDesk");
  mOutfile.push_back("; NelvoDesk is made by Nelvo CNC");
  mOutfile.push_back("; " + std::string(46, '-'));
  mOutfile.push_back(";");
}

// --- conversion ------------------------------------------------------------

int32_t TExcellonFileReader::LoadFromFile(const std::string& FileName) {
  mFileName = FileName;
  // Everything a former file left behind is reset first. Until the file says otherwise it is read
  // as inches with absolute coordinates. The result is 0 on success and 1 on failure; after a
  // failure mOutfile may hold the lines written up to then.
  mEFile.clear();
  mOutfile.clear();
  mHeaderFound = 0;
  mError = 0;
  mMeasure = sfINCH;
  mCoordinateType = ctAbsoluteCoordinate;
  if (!core::LoadTextLines(FileName, mEFile)) {
    AddDbg("Can not find file");
    return 1;
  }
  WriteHeader(FileName);
  // The setters may have used up numbers while building the G81 line, so counting starts again
  // before the first numbered line.
  mCurrentLineNumber = 0;
  WriteSnippet(mTxtStartup);
  mCurrentX = 0;
  mCurrentY = 0;
  // The position starts at 0, but the machine is not taken to stand there: the first hole has to
  // name both axes.
  mPositioned = false;
  UpdateG81Code();
  int32_t firstBodyLine = 0;
  if (!ProcessHeader(firstBodyLine)) {
    AddDbg("No Excellon header information found..");
    return 1;
  }
  AddDbg("Found " + std::to_string(mToolCount) + " tools");
  if (!ProcessGeometry(firstBodyLine)) {
    return 1;
  }
  WriteSnippet(mTxtEnd);
  return 0;
}

// False stops the conversion: for an empty file, a line that could not be split, or an error
// thrown while a line was read. On true, firstBodyLine is where ProcessGeometry starts.
bool TExcellonFileReader::ProcessHeader(int32_t& firstBodyLine) {
  mHeaderFound = 0;
  firstBodyLine = 0;
  if (mEFile.empty()) {
    return false;
  }
  mHeader.clear();
  mToolCount = 0;
  // Tools of the previous file must not show up in the table of this one.
  mTool.fill(TToolType{});
  mStartHeader = true;
  mMaxToolNumber = 0;
  for (size_t i = 0; i < mEFile.size(); ++i) {
    const std::string& line = mEFile[i];
    const auto index = static_cast<int32_t>(i);
    mHeader.push_back(line);
    const int32_t result = ProcessHeaderLine(index, line);
    // Compared before the sign tests, so that those see just the results of a line that could be
    // split.
    if (result == cLineRefused) {
      AddDbg("Error on processing line " + std::to_string(index) + " Line: " + line);
      return false;
    }
    if (result > 0) {
      // The line that ended the header is not read again: an end at index 12 makes the body start
      // at 13.
      firstBodyLine = index + 1;
      return true;
    }
    if (result < 0) {
      AddDbg("Warning in Line " + std::to_string(index) +
             ": Parameter count out of bounds:  " + line);
      return false;
    }
  }
  // No end of header: the whole file is read as body too.
  return true;
}

// Returns 1 when the line ends the header, 0 to go on, -1 after an error that was reported, and
// cLineRefused when the line cannot be split.
int32_t TExcellonFileReader::ProcessHeaderLine(int32_t /*LineNo*/, const std::string& Line) {
  interp::TParams params;
  if (SplitExcellonWords(Line, params) != TExcellonSplit::Ok) {
    return cLineRefused;
  }
  const std::vector<std::string> words = WordsOf(params);
  try {
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string& word = words[i];
      switch (core::UpperLetter(word.front())) {
        case 'I':
          if (word == "INCH") {
            mMeasure = sfINCH;
          }
          break;
        case '%':
          // The first '%' may open the header. Once it or an M48 was seen, the next one closes it:
          // "%", "M48", "T1 C0.8", "%" ends at the second '%', and the same lines without the
          // first end at their only one.
          if (mStartHeader) {
            mStartHeader = false;
          } else {
            mOutfile.push_back("; % End of header definition");
            mOutfile.emplace_back();
            return 1;
          }
          break;
        // Values of a tool line; ProcessToolDefinition has already read them from its T word on.
        case 'C':
        case 'F':
        case 'S':
          break;
        case 'G':
          if (word == "G91") {
            mCoordinateType = ctRelativeCoordinate;
            AddDbg("Corrdinate type = relative corrdinates");
          } else if (word == "G90") {
            mCoordinateType = ctAbsoluteCoordinate;
            AddDbg("Coordinate type absolute coordiantes (standard)");
          } else {
            AddDbg("Unknown command " + word);
          }
          break;
        case 'M':
          if (word == "M72") {
            mMeasure = sfINCH;
            AddDbg("Found command: Input data format: INCH");
            mOutfile.push_back("; " + word + " Attention tool diameter indicated in inches");
          } else if (word == "M71") {
            mMeasure = sfMETRIC;
            AddDbg("Found command: Input data format: METRIC");
            mOutfile.push_back("; " + word);
          } else if (word == "M95") {
            mOutfile.push_back("; " + word);
            // M95 ends the header as a closing '%' does; further words of its line are not read.
            return 1;
          } else if (word == "METRIC") {
            mMeasure = sfMETRIC;
          } else if (word == "M48") {
            mHeaderFound = 1;
            mStartHeader = false;
          } else {
            // A comment, so the interpreter never reads the word and its text as program words.
            mOutfile.push_back(Ln() + "; " + word + " command not implemented in DOZ");
          }
          break;
        case 'T':
          ProcessToolDefinition(words, i);
          break;
        default:
          mOutfile.push_back("; " + word + " not implemented");
          break;
      }
    }
  } catch (const std::exception& e) {
    // A number that could not be read or is out of range ends up here. It is shown to the
    // operator, and -1 makes ProcessHeader give up.
    ShowException(e);
    return -1;
  }
  return 0;
}

void TExcellonFileReader::ProcessToolDefinition(const std::vector<std::string>& words, size_t at) {
  const std::string& toolWord = words[at];
  const int32_t n = core::StrToW(std::string_view(toolWord).substr(1));
  // Checked before the number is used as an index; the throw is caught in ProcessHeaderLine.
  if (n < 0 || n >= MaxTool) {
    throw platform::ERangeError("Tool number out of range 0.." + std::to_string(MaxTool - 1) +
                                ": " + toolWord);
  }
  mMaxToolNumber = std::max(mMaxToolNumber, n);
  TToolType& tool = mTool[static_cast<size_t>(n)];
  std::string comment = "; ";
  // Runs from the T word to the end of the line. Values the line does not name keep what the table
  // held.
  for (size_t i = at; i < words.size(); ++i) {
    const std::string& word = words[i];
    const std::string_view rest = std::string_view(word).substr(1);
    switch (core::UpperLetter(word.front())) {
      case 'C':
        // Stored in mm. The unit is the one in force at this line, so INCH, METRIC, M71 or M72
        // must come before the tools they apply to: C0.024 gives 0.6096 under inches, and C0.8
        // stays 0.8 under metric.
        tool.Diameter = core::StrToE(rest) * (mMeasure == sfINCH ? cInch : 1.0);
        // Counts diameters read, so a T word without a C does not add to the number of tools
        // reported.
        ++mToolCount;
        tool.found = true;
        break;
      case 'S': {
        const int32_t speed = core::StrictStrToInt(rest);
        // Zero means not given: "S00" becomes 10000, and "F00" below becomes 100.
        tool.speed = speed == 0 ? 10000 : speed;
        tool.found = true;
        break;
      }
      case 'F': {
        const int32_t feed = core::StrictStrToInt(rest);
        tool.feed = feed == 0 ? 100 : feed;
        // Unlike C and S, a feed alone does not mark the tool as found.
        break;
      }
      default:
        break;
    }
    comment += word + "  ";
  }
  mOutfile.push_back(comment + " ; Tool-definition");
}

bool TExcellonFileReader::ProcessGeometry(int32_t StartIdx) {
  // A header that ends on the last line leaves no body, which counts as a failure.
  if (mEFile.empty() || static_cast<size_t>(StartIdx) >= mEFile.size()) {
    return false;
  }
  // The cycle is defined once ahead of the body; the holes then just call it with G79.
  if (mG81Enabled) {
    mOutfile.push_back(mG81Str);
  }
  for (size_t i = static_cast<size_t>(StartIdx); i < mEFile.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    // Unknown words and unreadable coordinates do not stop the run; they are noted in the output.
    // A line that cannot be split does.
    if (ProcessGeometryLine(index, mEFile[i]) == cLineRefused) {
      AddDbg("Error in line " + std::to_string(index) + " Line: " + mEFile[i]);
      return false;
    }
  }
  return true;
}

int32_t TExcellonFileReader::ProcessGeometryLine(int32_t LineNo, const std::string& Line) {
  interp::TParams params;
  if (SplitExcellonWords(Line, params) != TExcellonSplit::Ok) {
    return cLineRefused;
  }
  // Kept so that a line with a bad coordinate can be undone as a whole.
  const double startX = mCurrentX;
  const double startY = mCurrentY;
  // X and Y are collected first and written after the loop, so that both together make one hole.
  std::string xWord;
  std::string yWord;
  bool malformed = false;
  for (const std::string& word : WordsOf(params)) {
    const char letter = core::UpperLetter(word.front());
    if (letter == 'M' && word == "M30") {
      WriteSnippet(mTxtEnd);
      mOutfile.push_back(Ln() + "M30");
    } else if (letter == 'T') {
      // The tool word stands between the two snippets, and it is written at once, ahead of a hole
      // on the same line.
      WriteSnippet(mTxtBeforeToolChange);
      mOutfile.push_back(Ln() + word);
      WriteSnippet(mTxtAfterToolChange);
    } else if (letter == 'X' || letter == 'Y') {
      const bool x = letter == 'X';
      double value = 0;
      if (!ReadCoordinate(LineNo, std::string_view(word).substr(1), value)) {
        // Read as 0 it would drill at the origin.
        mOutfile.push_back(Ln() + " ; unknown command " + word);
        malformed = true;
        // The remaining words are still read, so that further bad ones are noted as well.
        continue;
      }
      // Mirroring and the change to mm come before the value is added to the position, so relative
      // steps are mirrored too.
      value *= x ? mMirrorXFactor : mMirrorYFactor;
      if (mMeasure == sfINCH) {
        value *= cInch;
      }
      double& current = x ? mCurrentX : mCurrentY;
      current = mCoordinateType == ctRelativeCoordinate ? current + value : value;
      // The position itself stays without scale and offset; otherwise relative steps would add the
      // offset again each time. With scale 2 and offset 10, two steps of 5 give positions 5 and
      // 10, written as 20 and 30.
      const double written = current * mScale + (x ? mXOffsett : mYOffsett);
      if (!CoordinateInRange(written)) {
        // As an unreadable number: no hole of this line, and the memo says why.
        AddDbg("Error in line " + std::to_string(LineNo) + ": coordinate out of range " + word);
        mOutfile.push_back(Ln() + " ; unknown command " + word);
        malformed = true;
        continue;
      }
      (x ? xWord : yWord) = letter + Metric(written);
    } else {
      mOutfile.push_back(Ln() + " ; unknown command " + word);
    }
  }
  if (malformed) {
    // A relative line that follows must start from the last good position, not from one half
    // moved. Returning 0 lets the conversion go on.
    mCurrentX = startX;
    mCurrentY = startY;
    return 0;
  }
  // A line without coordinates, such as a tool change, makes no hole.
  if (xWord.empty() && yWord.empty()) {
    return 0;
  }
  // The first hole names X and Y: the machine stands wherever the last job
  // left it, not at the file's origin.
  if (!mPositioned) {
    // The axis missing from the line is taken from the current position, scale and offset
    // included: if the first line names just Y and the X offset is 5, X is written as "X5".
    if (xWord.empty()) {
      xWord = "X" + Metric(mCurrentX * mScale + mXOffsett);
    }
    if (yWord.empty()) {
      yWord = "Y" + Metric(mCurrentY * mScale + mYOffsett);
    }
    mPositioned = true;
  }
  // An axis left out of a later line keeps its place on the machine. Each word brings its own
  // blank, so the Z word can follow directly.
  const std::string axes = (xWord.empty() ? "" : xWord + " ") + (yWord.empty() ? "" : yWord + " ");
  if (mG81Enabled) {
    mOutfile.push_back(Ln() + "G79 " + axes + mzOffsettStr);
  } else {
    // Without the cycle a hole takes three lines: rapid to the place at the Z offset, feed down to
    // the drilling depth, rapid back up.
    mOutfile.push_back(Ln() + "G00 " + axes + mzOffsettStr);
    mOutfile.push_back(Ln() + "G01 " + mZDownStr);
    mOutfile.push_back(Ln() + "G00 " + mZUpStr);
  }
  return 0;
}

double TExcellonFileReader::FormatZeroString(int32_t LineNo, std::string_view s) {
  double value = 0;
  // An unreadable number gives 0 here. ProcessGeometryLine calls ReadCoordinate itself, since it
  // has to tell such a number from a real 0.
  return ReadCoordinate(LineNo, s, value) ? value : 0;
}

// Gives the number in the file's own unit; mirroring and the change from inches are left to the
// caller. False means there was no number to read.
bool TExcellonFileReader::ReadCoordinate(int32_t LineNo, std::string_view s, double& value) {
  if (s.empty()) {
    return false;
  }
  std::string digits(s);
  if (mZeroDataFormat == tzTrailingZeroesSupressed) {
    // The minus sign is not a digit and must not count towards the length.
    const auto n = static_cast<int32_t>(digits.size()) - (digits.front() == '-' ? 1 : 0);
    if (n < mDigitCount) {
      // Puts back the zeros the file left out at the end. With the format 2:3 "0519" is padded to
      // "05190" and gives 5.19, and "-12" becomes "-12000" and gives -12. Unpadded, the first
      // would be read as 0.519.
      digits.append(static_cast<size_t>(mDigitCount - n), '0');
    }
    if (!core::TryStrToE(digits, value)) {
      return false;
    }
    // Too many digits are a hint that the digit format is set wrongly. The value is still used,
    // and the flag in mError limits the warning to one per file, as LoadFromFile clears it.
    if (n > mDigitCount && (mError & erDataFormat) == 0) {
      AddDbg("Warning in Line " + std::to_string(LineNo) +
             ": Input data format exceeds your specified data format  " +
             std::to_string(mLeftDigits) + ":" + std::to_string(mRightDigits) +
             ", input data: " + std::string(s));
      AddDbg("please change input data format specification");
      mError |= erDataFormat;
    }
  } else if (!core::TryStrToE(digits, value)) {
    return false;
  }
  value *= mMultiplier;
  return true;
}

}  // namespace nelvo::import
