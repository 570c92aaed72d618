#include "import/GCodeTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/GCodeWords.h"
#include "core/TextFile.h"
#include "import/IselWords.h"
#include "interpreter/NumberWords.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"

namespace nelvo::import {

namespace {

constexpr const char* kSection = "Settings";
constexpr double kMmPerInch = 25.4;
// Lines between two progress reports, each followed by a short pause so
// the window can breathe.
constexpr size_t kReportEvery = 1000;
constexpr uint32_t kPauseMs = 10;

enum class TMoveKind { None, Straight, Arc };

// The number of a G word the transform must know, in the forms the
// interpreter takes (first letter in either case; no extra zeros); -1 for
// any other word.
int GWordNumber(const std::string& word) {
  struct TForm {
    const char* digits;
    int number;
  };
  static constexpr TForm kForms[] = {
      {"0", 0},   {"00", 0},  {"1", 1},   {"01", 1},  {"2", 2},   {"02", 2},  {"3", 3},
      {"03", 3},  {"06", 6},  {"79", 79}, {"20", 20}, {"21", 21}, {"90", 90}, {"91", 91},
  };
  if (word.size() < 2 || core::UpperLetter(word[0]) != 'G') {
    return -1;
  }
  const std::string_view digits = std::string_view(word).substr(1);
  for (const TForm& form : kForms) {
    if (digits == form.digits) {
      return form.number;
    }
  }
  return -1;
}

TMoveKind KindOf(int gNumber) {
  switch (gNumber) {
    case 0:
    case 1:
    case 6:   // bore at a position
    case 79:  // drill at a position
      return TMoveKind::Straight;
    case 2:
    case 3:
      return TMoveKind::Arc;
    default:
      return TMoveKind::None;
  }
}

// The line with every "(...)" comment turned into a blank, as the
// interpreter reads it: words after a closed comment still count. An
// unclosed one runs to the end, and so does anything after ";".
std::string WithoutParenComments(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ';') {
      break;
    }
    if (line[i] == '(') {
      const size_t close = line.find(')', i + 1);
      if (close == std::string::npos) {
        break;
      }
      out += ' ';
      i = close;
      continue;
    }
    out += line[i];
  }
  return out;
}

// The turn of the table: the new pair for (u, v) = (x, y) or (i, j).
std::pair<double, double> Turned(TRotation rotation, double u, double v) {
  switch (rotation) {
    case TRotation::rtLeft:
      return {-v, u};
    case TRotation::rt180:
      return {-u, -v};
    case TRotation::rtRight:
    default:
      return {v, -u};
  }
}

std::string Word(char letter, double value) {
  return std::string(1, letter) + platform::FormatFloat("0.0##", value);
}

// Where one pair of words (X and Y, or I and J) stands in a move.
struct TPair {
  bool hasU = false;
  bool hasV = false;
  size_t uPlace = 0;
  size_t vPlace = 0;
  double u = 0;
  double v = 0;

  void Take(bool first, size_t place, double value) {
    (first ? hasU : hasV) = true;
    (first ? uPlace : vPlace) = place;
    (first ? u : v) = value;
  }
};

// Puts the turned pair back: a half turn keeps each letter in its place; a
// quarter turn swaps the letters, so a lone word takes the other letter.
void PlaceTurned(std::vector<std::string>& words, const TPair& pair, TRotation rotation,
                 char uLetter, char vLetter) {
  const auto [newU, newV] = Turned(rotation, pair.u, pair.v);
  if (rotation == TRotation::rt180) {
    if (pair.hasU)
      words[pair.uPlace] = Word(uLetter, newU);
    if (pair.hasV)
      words[pair.vPlace] = Word(vLetter, newV);
  } else if (pair.hasU && pair.hasV) {
    words[pair.uPlace] = Word(uLetter, newU);
    words[pair.vPlace] = Word(vLetter, newV);
  } else if (pair.hasU) {
    words[pair.uPlace] = Word(vLetter, newV);
  } else if (pair.hasV) {
    words[pair.vPlace] = Word(uLetter, newU);
  }
}

int AxisOf(char letter) {
  switch (letter) {
    case 'X':
      return 0;
    case 'Y':
      return 1;
    case 'Z':
      return 2;
    case 'A':
      return 3;
    default:
      return -1;
  }
}

}  // namespace

const char* RotationName(TRotation rotation) {
  switch (rotation) {
    case TRotation::rtLeft:
      return "rtLeft";
    case TRotation::rt180:
      return "rt180";
    case TRotation::rtRight:
    default:
      return "rtRight";
  }
}

const char* UnturnedReasonText(TUnturnedReason reason) {
  switch (reason) {
    case TUnturnedReason::TooLong:
      return "the line is longer than 255 characters";
    case TUnturnedReason::TooManyWords:
      return "the line has more than 20 words";
    case TUnturnedReason::Unreadable:
      return "a coordinate is no number";
    case TUnturnedReason::None:
    default:
      return "";
  }
}

TRotation RotationFromIndex(int32_t index) {
  return index >= 0 && index < kRotationCount ? static_cast<TRotation>(index) : TRotation::rtRight;
}

bool TGCodeTransform::LoadFile(const std::string& fileName) {
  mGCode.clear();
  if (!core::LoadTextLines(fileName, mGCode)) {
    throw platform::EStreamError("Cannot open file \"" + fileName + "\"");
  }
  return true;
}

bool TGCodeTransform::SaveToFile(const std::string& fileName) const {
  if (core::SaveTextLines(fileName, mOutList) != 0) {
    throw platform::EStreamError("Cannot create file \"" + fileName + "\"");
  }
  return true;
}

void TGCodeTransform::ReadIni(const platform::IniFile& ini) {
  mRotation = RotationFromIndex(ini.ReadInteger(kSection, "Rotation", 0));
  mInFileName = ini.ReadString(kSection, "Inputfilename", "");
  mOutFileName = ini.ReadString(kSection, "OutputFilename", "");
  mShift.ReadIni(ini, kSection, "Shift", 0.0);
}

void TGCodeTransform::WriteIni(platform::IniFile& ini) const {
  ini.WriteInteger(kSection, "Rotation", static_cast<int32_t>(mRotation));
  ini.WriteString(kSection, "Inputfilename", mInFileName);
  ini.WriteString(kSection, "OutputFilename", mOutFileName);
  mShift.WriteIni(ini, kSection, "Shift");
}

int32_t TGCodeTransform::Transform() {
  mOutList.clear();
  mUnturned.clear();
  mIncremental = false;
  mInch = false;
  const size_t count = mGCode.size();
  mOutList.reserve(count);
  for (size_t index = 0; index < count; ++index) {
    if (index % kReportEvery == 0) {
      if (mOnLinePos) {
        mOnLinePos(static_cast<double>(index) * 100.0 / static_cast<double>(count));
      }
      platform::CurrentClock().Pass(kPauseMs);
    }
    TUnturnedReason why = TUnturnedReason::None;
    mOutList.push_back(ProcessLine(mGCode[index], &why));
    if (why != TUnturnedReason::None) {
      mUnturned.push_back({index, why});
    }
  }
  if (mOnLinePos) {
    mOnLinePos(100.0);
  }
  return 0;
}

double TGCodeTransform::offset(int axis) const {
  if (mIncremental) {
    return 0;
  }
  const double shift = mShift.GetItem(axis);
  return mInch ? shift / kMmPerInch : shift;
}

std::string TGCodeTransform::ProcessLine(const std::string& line, TUnturnedReason* why) {
  TUnturnedReason ignored = TUnturnedReason::None;
  TUnturnedReason& reason = why != nullptr ? *why : ignored;
  reason = TUnturnedReason::None;
  std::vector<std::string> words = core::SplitCommandWords(WithoutParenComments(line));
  if (line.size() > IselMaxLineLength || words.size() > interp::ParamListSize) {
    // Too big to rewrite; copied, but a move in it is not passed over
    // in silence.
    if (std::any_of(words.begin(), words.end(), [](const std::string& word) {
          return KindOf(GWordNumber(word)) != TMoveKind::None;
        })) {
      reason = line.size() > IselMaxLineLength ? TUnturnedReason::TooLong
                                               : TUnturnedReason::TooManyWords;
    }
    return line;
  }
  if (words.empty()) {
    return line;
  }
  // Modal words act on the whole line, wherever they stand in it.
  std::vector<std::pair<size_t, TMoveKind>> moves;
  for (size_t i = 0; i < words.size(); ++i) {
    const int number = GWordNumber(words[i]);
    if (number == 90 || number == 91) {
      mIncremental = number == 91;
    } else if (number == 20 || number == 21) {
      mInch = number == 20;
    } else if (const TMoveKind kind = KindOf(number); kind != TMoveKind::None) {
      moves.emplace_back(i, kind);
    }
  }
  bool changed = false;
  for (size_t m = 0; m < moves.size(); ++m) {
    // The first word of a line stays as it is; each move runs from its G
    // word to the next one.
    const size_t begin = m == 0 ? 1 : moves[m].first;
    const size_t end = m + 1 < moves.size() ? moves[m + 1].first : words.size();
    const TRewrite result = rewriteMove(words, begin, end, moves[m].second == TMoveKind::Arc);
    if (result == TRewrite::Unreadable) {
      reason = TUnturnedReason::Unreadable;
      return line;
    }
    changed = changed || result == TRewrite::Changed;
  }
  if (!changed) {
    return line;
  }
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) {
      out += ' ';
    }
    out += word;
  }
  return out;
}

TGCodeTransform::TRewrite TGCodeTransform::rewriteMove(std::vector<std::string>& list,
                                                       size_t begin, size_t end, bool arc) {
  TPair position;
  TPair centre;
  bool changed = false;
  for (size_t i = begin; i < end; ++i) {
    const std::string& word = list[i];
    if (word.empty()) {
      continue;
    }
    const char letter = core::UpperLetter(word[0]);
    const int axis = AxisOf(letter);
    const bool centreWord = arc && (letter == 'I' || letter == 'J');
    if (axis < 0 && !centreWord) {
      continue;
    }
    double value = 0;
    if (interp::cStrToE(std::string_view(word).substr(1), value) != 0) {
      return TRewrite::Unreadable;
    }
    changed = true;
    if (centreWord) {
      centre.Take(letter == 'I', i, value);
      continue;
    }
    value += offset(axis);
    if (!std::isfinite(value)) {
      return TRewrite::Unreadable;
    }
    C0.SetItem(axis, value);
    if (axis <= 1) {
      position.Take(axis == 0, i, value);
    } else {
      list[i] = Word(letter, value);
    }
  }
  PlaceTurned(list, position, mRotation, 'X', 'Y');
  if (arc) {
    PlaceTurned(list, centre, mRotation, 'I', 'J');
  }
  return changed ? TRewrite::Changed : TRewrite::Unchanged;
}

}  // namespace nelvo::import
