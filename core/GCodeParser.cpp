/*
 * Reads a G-code program and turns its lines into move and word objects. Process loads the file
 * and runs ProcessLine on each line, which splits it into words and lets ScanWord choose a
 * handler; a handler takes its parameter words by advancing the shared row index. Position, units,
 * incremental mode, compensation mode and the open contour carry over from line to line, so lines
 * must be processed in program order. Objects go either into the root list or into the contour
 * currently open in it. Problems are reported and end at most the current line, and objects made
 * earlier in that line stay.
 */
#include "core/GCodeParser.h"

#include <algorithm>
#include <array>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Convert.h"
#include "core/GCodeWords.h"
#include "core/Geometry.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::core {

namespace {

bool isMoveWord(std::string_view word) {
  static constexpr std::array<std::string_view, 8> kMoves{"G0", "G00", "G1", "G01",
                                                          "G2", "G02", "G3", "G03"};
  if (word.empty()) {
    return false;
  }
  // ScanWord raises the first letter only when it reaches a word, so words further along the line
  // may still be in lower case.
  const std::string upperFirst = UpperLetter(word.front()) + std::string(word.substr(1));
  return std::find(kMoves.begin(), kMoves.end(), upperFirst) != kMoves.end();
}

bool isCoordinateLetter(char letter) {
  return std::string_view("XYZABCDEIJ").find(UpperLetter(letter)) != std::string_view::npos;
}

// Whether dropping the words from `from` on costs a move or a coordinate. The
// run of parameter words right after a handler word (letters `own`) belongs
// to that handler.
bool dropsMotion(const TParams& params, size_t from, std::string_view own) {
  // Stays true while the words still belong to the failed handler. After "M100 D1 Mx X5" with a
  // bad "Mx", D1 and Mx are skipped, but X5 ends the run and counts as lost motion.
  bool ownRun = true;
  for (size_t i = from; i < params.size(); ++i) {
    const std::string& word = params[i];
    // Comes before the skip of the first word, so a G01 that fails on its own parameter counts as
    // a lost move.
    if (isMoveWord(word)) {
      return true;
    }
    if (i == from) {
      continue;
    }
    if (ownRun && own.find(UpperLetter(word.front())) != std::string_view::npos) {
      continue;
    }
    ownRun = false;
    if (isCoordinateLetter(word.front())) {
      return true;
    }
  }
  return false;
}

struct PlainM {
  std::string_view word;
  int32_t number;
};
// M words that need nothing but their number. M06, M30, M100 and M101 have branches of their own
// in ScanWord, because they enter another number, close the contour or take values.
constexpr std::array<PlainM, 12> kPlainM{{{"M00", 0},
                                          {"M03", 3},
                                          {"M05", 5},
                                          {"M08", 8},
                                          {"M09", 9},
                                          {"M10", 10},
                                          {"M11", 11},
                                          {"M12", 12},
                                          {"M68", 68},
                                          {"M69", 69},
                                          {"M200", 200},
                                          {"M201", 201}}};

// A line index as the texts name it: counted from 1, as the operator's
// editor counts lines.
std::string lineNumber(int index) {
  // Widened to 64 bits first, so that adding 1 cannot overflow an int.
  return std::to_string(static_cast<int64_t>(index) + 1);
}

}  // namespace

// What the axis words after a move word give, before anything is committed.
struct TGCodeParser::Axes {
  // main and aux start as copies of the current position, so an axis that is not named keeps its
  // value. The centre is held in absolute coordinates.
  TCVector main;
  TCVector aux;
  TCVector centre;
  int consumed = 0;
  int last = 0;
  bool anyMain = false;
  bool unset = false;  // an incremental step from an axis that is not set
};

// A value that is not a number: the rest of the line is dropped.
struct TGCodeParser::MalformedValue {
  // Not derived from std::exception, so ProcessLine needs a separate handler for it; there
  // dropsMotion decides between error and warning.
  std::string word;
  size_t from;      // where the dropped words begin
  std::string own;  // parameter letters of the handler at `from`
};

TGCodeParser::TGCodeParser(std::string aName, TMessageLogger* aLogStack,
                           bool aCreateGeometryClasses)
    : mFileName(std::move(aName)),
      mLogStack(aLogStack),
      mCreateGeometryClasses(aCreateGeometryClasses) {}

TGCodeParser::~TGCodeParser() = default;

void TGCodeParser::Reset() {
  if (mLogStack != nullptr) {
    mLogStack->clear();
  }
  GCode.clear();
  ClearRootList();
  mGMode = 40;
  mKM = false;
  mCurrentFeed = 0;
  mMassStabFaktor = 1.0;
}

void TGCodeParser::ClearRootList() {
  mGeometryList = nullptr;  // it lives in the root list
  mRootList.clear();
}

int TGCodeParser::ReadCncFile() {
  // Set before the read, so FileChanged compares stamps from then on, whatever the read returned.
  mRead = true;
  return ReadCncLines(mFileName, GCode, mStamp);
}

bool TGCodeParser::FileChanged() const {
  return !mRead || FileStampOf(mFileName) != mStamp;
}

int TGCodeParser::Process(TCVector* PosC0Main, TCVector* PosC0Aux, int32_t /*ProgramLineNo*/) {
  RequireStartPositions(PosC0Main, PosC0Aux);
  // These point to the caller's own vectors. Accepted moves write their end point there, so after
  // the run they hold the last position of the program.
  C0 = PosC0Main;
  C0Aux = PosC0Aux;
  // The record is emptied here so that ReplayLog repeats only this run's messages.
  mParseEntries.clear();
  mParseCounts.clear();
  ReadCncFile();
  ClearRootList();
  for (size_t index = 0; index < GCode.size(); ++index) {
    // The result is not looked at: a bad line does not stop the lines after it.
    ProcessLine(static_cast<int>(index));
  }
  return 0;
}

int TGCodeParser::ZerlegeString(std::string_view s, TParams& ParamList) {
  ParamList = SplitCommandWords(s);
  if (ParamList.size() > MaxParams) {
    throw platform::Exception("more than 20 words");
  }
  return static_cast<int>(ParamList.size());
}

int TGCodeParser::ProcessLine(int index) {
  if (index < 0 || static_cast<size_t>(index) >= GCode.size() || C0 == nullptr ||
      C0Aux == nullptr) {
    return 1;
  }
  // Text and index are stored before the first possible message, since Report and several message
  // texts use them.
  mLineText = GCode[static_cast<size_t>(index)];
  mLineIndex = index;
  const std::string line = lineNumber(index);
  TParams params;
  try {
    ZerlegeString(mLineText, params);
  } catch (const std::exception&) {
    Report("Error 223: Line " + line + ": Code: -> " + mLineText + " mal formed G-Code line",
           TLogCount::Error);
    return 1;
  }
  try {
    // ScanWord takes row by reference. For "G01 X10 Y5 M08" the move handler leaves row on Y5, and
    // the loop's own step then reaches M08.
    for (int row = 0; row < static_cast<int>(params.size()); ++row) {
      ScanWord(params, row, index);
    }
  } catch (const MalformedValue& bad) {
    Report("Malformed value, line dropped: " + bad.word,
           dropsMotion(params, bad.from, bad.own) ? TLogCount::Error : TLogCount::Warning);
    return 1;
  } catch (const std::exception& error) {
    Report("Error in line " + line + ": " + error.what(), TLogCount::Error);
    return 1;
  }
  // An empty line gives 1 without any message.
  return params.empty() ? 1 : 0;
}

void TGCodeParser::ScanWord(TParams& Params, int& row, int LineNo) {
  std::string& word = Params[static_cast<size_t>(row)];
  // Changes the word inside Params, so the comparisons below need only the capital letter. Later
  // letters of the word are left as written.
  word.front() = UpperLetter(word.front());
  const char first = word.front();
  // Reads the number behind the letter. A bad one throws before the new object is built, so
  // nothing half-made reaches a list.
  const auto value = [&](const char* ownLetters = "") {
    int32_t v = 0;
    if (cStrToI(LineNo, mCurrentN, Right(word, 1), v) != 0) {
      throw MalformedValue{word, static_cast<size_t>(row), ownLetters};
    }
    return v;
  };
  if (first == 'N') {
    // The number stays in force for all following words and lines until the next N word.
    mCurrentN = value();
  } else if (word == "G01" || word == "G1") {
    ProcessG01(Params, row, LineNo);
  } else if (word == "G00" || word == "G0") {
    ProcessG00(Params, row, LineNo);
  } else if (word == "G02" || word == "G2") {
    ProcessG02G03(Params, row, LineNo, 2);
  } else if (word == "G03" || word == "G3") {
    ProcessG02G03(Params, row, LineNo, 3);
  } else if (word == "G40" || word == "G41" || word == "G42") {
    mG40Mode = static_cast<uint8_t>(value());
    // Leaving the contour makes the next feed move open a new one, which is then built with the
    // new mode.
    AddAndSwitchToRootList(
        std::make_unique<TCncG>(mCurrentN, LineNo, "Set mode " + word, mG40Mode));
  } else if (word == "G20" || word == "G21") {
    const bool inch = word == "G20";
    // Coordinates are kept in millimetres: after G20, X2 is stored as 50.8.
    mMassStabFaktor = inch ? 25.4 : 1.0;
    AddToList(std::make_unique<TCncG>(
        mCurrentN, LineNo, (inch ? "Set inch mode " : "Set metric mode ") + word, inch ? 20 : 21));
  } else if (const auto m = std::find_if(kPlainM.begin(), kPlainM.end(),
                                         [&](const PlainM& p) { return p.word == word; });
             m != kPlainM.end()) {
    AddToList(std::make_unique<TCncM>(mCurrentN, LineNo, "Add " + word, m->number));
  } else if (word == "M06") {
    AddToList(std::make_unique<TCncM>(mCurrentN, LineNo, "Add M05", 5));
  } else if (word == "M30") {
    AddAndSwitchToRootList(std::make_unique<TCncM>(mCurrentN, LineNo, "Add M30", 30));
  } else if (word == "M100") {
    ProcessM100(Params, row, LineNo);
  } else if (word == "M101") {
    ProcessM101(Params, row, LineNo);
  } else if (first == 'S') {
    AddToList(std::make_unique<TCncS>(mCurrentN, LineNo, "Change Speed", value()));
  } else if (first == 'F') {
    AddToList(std::make_unique<TCncF>(mCurrentN, LineNo, "Change Feed", value()));
  } else if (word == "G90" || word == "G91") {
    // Only sets the mode; no object is added. ReadAxes applies it to the axes that follow.
    mKM = word == "G91";
  } else {
    // A coordinate without a move word in front of it also ends here, because a move is not
    // repeated from the line before. It counts as an error since part of the path is lost; other
    // unknown words are only a warning.
    Report("Unknown command or Parameter " + word,
           isCoordinateLetter(first) ? TLogCount::Error : TLogCount::Warning);
  }
}

TGCodeParser::Axes TGCodeParser::ReadAxes(TParams& Params, int RowIndex,
                                          std::string_view letters) const {
  Axes axes{*C0, *C0Aux, TCVector(C0->x(), C0->y(), 0, 0)};
  axes.last = RowIndex;
  for (size_t i = static_cast<size_t>(RowIndex) + 1; i < Params.size(); ++i) {
    const std::string& word = Params[i];
    const char letter = UpperLetter(word.front());
    const size_t slot = letters.find(letter);
    if (slot == std::string_view::npos) {
      // The first foreign word ends the list and is left to ScanWord. In "G01 X1 F100 Y2" the move
      // gets X1 only.
      break;
    }
    double v = 0;
    if (cStrToE(RowIndex, mCurrentN, Right(word, 1), v) != 0) {
      throw MalformedValue{word, static_cast<size_t>(RowIndex), std::string(letters)};
    }
    v *= mMassStabFaktor;
    const size_t axis = std::string_view("XYZA").find(letter);
    const size_t auxAxis = std::string_view("BCDE").find(letter);
    if (axis != std::string_view::npos) {
      const int index = static_cast<int>(axis);
      const double current = axes.main.GetItem(index);
      // Values up to InfinitValue mark an axis that has no position yet. An absolute value may
      // replace that, but a step cannot be added to it. The flag stays set once raised, whatever
      // words follow.
      axes.unset = axes.unset || (mKM && current <= InfinitValue);
      // From x = 10, X5 leads to 15 in incremental mode and to 5 in absolute mode.
      axes.main.SetItem(index, mKM ? current + v : v);
      axes.anyMain = true;
    } else if (auxAxis != std::string_view::npos) {
      axes.aux.SetItem(static_cast<int>(auxAxis), v);
    } else if (letter == 'I') {
      axes.centre.x() = v + C0->x();
    } else {
      axes.centre.y() = v + C0->y();
    }
    ++axes.consumed;
    axes.last = static_cast<int>(i);
  }
  return axes;
}

void TGCodeParser::RefuseUnsetStart() {
  Report("Start position not set, command ignored: " + mLineText, TLogCount::Error);
}

int TGCodeParser::ProcessG00(TParams& Params, int& RowIndex, int LineNo) {
  return StraightMove(Params, RowIndex, LineNo, true);
}

int TGCodeParser::ProcessG01(TParams& Params, int& RowIndex, int LineNo) {
  return StraightMove(Params, RowIndex, LineNo, false);
}

int TGCodeParser::StraightMove(TParams& Params, int& RowIndex, int LineNo, bool rapid) {
  // The start point must be saved before C0 moves on, as the new object needs both ends.
  Cm = *C0;
  CmAux = *C0Aux;
  const Axes axes = ReadAxes(Params, RowIndex, "XYZABCDE");
  const std::string n = std::to_string(mCurrentN);
  // Without parameters the row stays on the G word, so scanning goes on with the very next word.
  if (axes.consumed == 0) {
    Report(rapid ? "Fehler in Zeile N" + n + ", Zeile:" + lineNumber(LineNo) +
                       " Command:" + mLineText + " zu wenig Parameter"
                 : "Fehler in Zeile " + lineNumber(LineNo) + " Index: " + std::to_string(RowIndex) +
                       " zu wenig Parameter",
           TLogCount::Error);
    return 1;
  }
  // Advanced before the refusal below, so that the axis words of a refused move are skipped and
  // not reported again as unknown. The position is still the old one then.
  RowIndex = axes.last;
  if (axes.unset) {
    RefuseUnsetStart();
    return 1;
  }
  *C0 = axes.main;
  *C0Aux = axes.aux;
  if (!axes.anyMain) {
    // Moves of the auxiliary axes alone, and rapid moves, end the open contour; only a feed move
    // with a main axis goes on with it. The explicit pointer type gives both branches of the
    // choice a common type.
    AddAndSwitchToRootList(
        rapid ? std::unique_ptr<TCncBase>(
                    std::make_unique<TCncExG00Aux>(mCurrentN, LineNo, "G00 aux", CmAux, *C0Aux))
              : std::make_unique<TCncExG01Aux>(mCurrentN, LineNo, "G01 aux", CmAux, *C0Aux));
  } else if (rapid) {
    AddAndSwitchToRootList(std::make_unique<TCncExG00>(mCurrentN, LineNo, "G00 ", Cm, *C0));
  } else {
    AddContourMove(std::make_unique<TCncExG01>(mCurrentN, LineNo, "N" + n + " G01 geo ", Cm, *C0),
                   LineNo);
  }
  return 0;
}

int TGCodeParser::ProcessG02G03(TParams& Params, int& RowIndex, int LineNo, uint8_t CircleMode) {
  Cm = *C0;
  const Axes axes = ReadAxes(Params, RowIndex, "XYZAIJ");
  if (axes.consumed == 0) {
    Report("Fehler in Zeile " + lineNumber(LineNo) + " Index: " + std::to_string(RowIndex) +
               " zu wenig Parameter",
           TLogCount::Error);
    return 1;
  }
  RowIndex = axes.last;
  // The centre is given from the start, so an unset start gives no arc.
  if (axes.unset || Cm.x() <= InfinitValue || Cm.y() <= InfinitValue) {
    RefuseUnsetStart();
    return 1;
  }
  *C0 = axes.main;
  // Mode 2 builds the G02 arc, any other value the G03 arc. Both join the open contour like a
  // straight feed move.
  AddContourMove(CircleMode == 2
                     ? std::unique_ptr<TCncBase>(
                           std::make_unique<TCncExG02>(mCurrentN, LineNo, Cm, *C0, axes.centre))
                     : std::make_unique<TCncExG03>(mCurrentN, LineNo, Cm, *C0, axes.centre),
                 LineNo);
  return 0;
}

int TGCodeParser::ProcessM100(TParams& Params, int& RowIndex, int LineNo) {
  return ExtendedM(Params, RowIndex, LineNo, 100, "DMV", {0, 0, 0},
                   {StrictStrToDWord, StrictStrToDWord, StrictStrToDWord}, "Add M100");
}

int TGCodeParser::ProcessM101(TParams& Params, int& RowIndex, int LineNo) {
  // Letters, start values and readers match by position: C starts at 255, O and M at 0, and M has
  // its own reader. "M101 O7" therefore gives 255, 7 and 0.
  return ExtendedM(Params, RowIndex, LineNo, 101, "COM", {255, 0, 0},
                   {StrictStrToDWord, StrictStrToDWord, StrictStrToBinHexDWord},
                   platform::tr("Add M101"));
}

int TGCodeParser::ExtendedM(TParams& Params, int& RowIndex, int LineNo, int32_t number,
                            std::string_view letters, std::array<uint32_t, 3> values,
                            const std::array<ValueReader, 3>& readers, std::string_view hint) {
  int last = RowIndex;
  for (size_t i = static_cast<size_t>(RowIndex) + 1; i < Params.size(); ++i) {
    const std::string& word = Params[i];
    // The letter's place in the list selects both the value and its reader. Where M is one of the
    // letters, an M word that follows is taken as a parameter, and a repeated letter overwrites
    // the earlier value.
    const size_t slot = letters.find(UpperLetter(word.front()));
    if (slot == std::string_view::npos) {
      break;
    }
    try {
      values[slot] = readers[slot](Right(word, 1));
    } catch (const platform::Exception&) {
      // Turned into MalformedValue so that a bad parameter drops the rest of the line, as a bad
      // axis value does.
      throw MalformedValue{word, static_cast<size_t>(RowIndex), std::string(letters)};
    }
    last = static_cast<int>(i);
  }
  // An unchanged index means that no parameter was found; nothing is added then, not even with the
  // start values.
  if (last == RowIndex) {
    Report("Error in line " + lineNumber(LineNo) + " Index: " + std::to_string(RowIndex) +
               " to less paramters",
           TLogCount::Warning);
    return 1;
  }
  // The program line of an extended M word is its place in the line, as in
  // the interpreter.
  AddToList(std::make_unique<TCncMex>(mCurrentN, RowIndex, hint, number, values[0], values[1],
                                      values[2]));
  RowIndex = last;
  return 0;
}

// Words such as S, F or M08 stay between the moves of an open contour and so keep their place in
// the sequence.
void TGCodeParser::AddToList(std::unique_ptr<TCncBase> El) {
  if (mGeometryList != nullptr) {
    mGeometryList->Add(std::move(El));
  } else {
    mRootList.push_back(std::move(El));
  }
}

void TGCodeParser::AddAndSwitchToRootList(std::unique_ptr<TCncBase> El) {
  // Only closes the contour for further members. The object itself still belongs to the root list.
  mGeometryList = nullptr;
  mRootList.push_back(std::move(El));
}

void TGCodeParser::AddContourMove(std::unique_ptr<TCncBase> El, int LineNo) {
  // Without geometry classes no contour is ever opened, so mGeometryList stays null and AddToList
  // writes to the root list too.
  if (!mCreateGeometryClasses) {
    mRootList.push_back(std::move(El));
    return;
  }
  if (mGeometryList == nullptr) {
    // Compensation mode and tool are taken when the contour opens, not for each move.
    auto node = std::make_unique<TGeometry>(mCurrentN, LineNo, mG40Mode, mCurrentTool);
    // The plain pointer is taken before ownership moves to the list. It stays valid when the list
    // grows, since only the owning pointers are moved.
    mGeometryList = node.get();
    mRootList.push_back(std::move(node));
  }
  mGeometryList->Add(std::move(El));
}

namespace {

// Maps the raising converters to a result code: 0 with the value, or 1 with the value set to 0.
// Only platform::Exception is handled, anything else goes on to the caller.
template <class T, class Convert>
int convertOr0(std::string_view s, T& Value, Convert convert) {
  try {
    Value = convert(s);
    return 0;
  } catch (const platform::Exception&) {
    Value = 0;
    return 1;
  }
}

}  // namespace

int TGCodeParser::cStrToE(int, int, std::string_view s, double& Value) const {
  return convertOr0(s, Value, StrictStrToFloat);
}

int TGCodeParser::cStrToI(int, int, std::string_view s, int32_t& Value) const {
  return convertOr0(s, Value, StrictStrToInt);
}

int TGCodeParser::cStrToDW(int, int, std::string_view s, uint32_t& Value) const {
  return convertOr0(s, Value, StrictStrToDWord);
}

void TGCodeParser::ShowParserCode(std::vector<std::string>& m) const {
  for (const auto& object : mRootList) {
    // Null for any object that is not a contour; such an object gives one line. A contour is
    // written as its members between two marker lines.
    const auto* node = ExactCast<TGeometry>(object.get());
    if (node == nullptr) {
      m.push_back(object->GetCommandStr());
      continue;
    }
    m.emplace_back("================ open GEOMETRY=========================");
    for (const auto& member : node->mGeoList) {
      m.push_back(member->GetCommandStr());
    }
    m.emplace_back("================ close GEOMETRY=========================");
  }
}

void TGCodeParser::AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg) {
  if (mLogStack != nullptr) {
    mLogStack->Add(aErrorNo, aLineNo, aN, aMsg);
  }
}

void TGCodeParser::Report(std::string text, TLogCount countAs) {
  if (mLogStack != nullptr) {
    mLogStack->Add(text, countAs, mLineIndex);
  }
  // Recorded even without a logger, so the messages can be replayed later. Both vectors grow
  // together, because ReplayLog pairs them by index.
  mParseEntries.emplace_back(text);
  mParseCounts.push_back(countAs);
}

void TGCodeParser::ReplayLog(TMessageLogger* into, int32_t markLine) const {
  if (into == nullptr) {
    return;
  }
  for (size_t i = 0; i < mParseEntries.size(); ++i) {
    // Each message is entered with markLine in place of the line it arose on, while its severity
    // is kept.
    into->Add(mParseEntries[i].mMsg, mParseCounts[i], markLine);
  }
}

}  // namespace nelvo::core
