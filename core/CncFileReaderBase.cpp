/*
 * Turns the lines of a file into program objects while tracking two positions. Process stores the
 * caller's position pointers, which ProcessLine needs, reads the lines and hands them over one by
 * one. HandleWord appends word objects and gathers axis values in copies of the positions; after
 * that the move is built and the copies are written back. An error inside a line is logged and
 * ends only that line.
 */
#include "core/CncFileReaderBase.h"

#include <array>
#include <memory>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/GCodeWords.h"
#include "platform/Exceptions.h"

namespace nelvo::core {

namespace {

// Bits, not alternatives: a line that names both X and B ends up with 1 | 2 = 3.
constexpr uint8_t kNamedMain = 1;
constexpr uint8_t kNamedAux = 2;

struct MWord {
  const char* word;
  int32_t number;
};
constexpr std::array<MWord, 12> kMWords{{{"M03", 3},
                                         {"M05", 5},
                                         {"M06", 6},
                                         {"M08", 8},
                                         {"M09", 9},
                                         {"M10", 10},
                                         {"M11", 11},
                                         {"M12", 12},
                                         {"M30", 30},
                                         {"M53", 53},
                                         {"M68", 68},
                                         {"M69", 69}}};

// The index of an axis letter within "XYZA" or "BCDE", or -1.
int axisIndex(char letter, std::string_view axes) {
  const size_t index = axes.find(letter);
  return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

// 0 no move, 1 rapid, 2 linear: only the first two words decide.
int moveKind(const std::vector<std::string>& words) {
  const size_t count = std::min<size_t>(words.size(), 2);
  // The outer loop runs over the codes, so G00 wins whatever the word order: "G01 G00" gives 1.
  // "N10 G01 X5" gives 2, since the second word counts as well.
  for (const char* code : {"G00", "G01"}) {
    for (size_t i = 0; i < count; ++i) {
      if (words[i] == code) {
        return code[2] == '0' ? 1 : 2;
      }
    }
  }
  return 0;
}

std::unique_ptr<TCncBase> makeMove(int kind, bool main, int32_t n, int32_t line,
                                   const TCVector& from, const TCVector& to) {
  if (main) {
    // The first arm names the base pointer type because the two arms would otherwise have
    // different unique_ptr types; the second then converts to it.
    return kind == 1 ? std::unique_ptr<TCncBase>(std::make_unique<TCncExG00>(n, line, from, to))
                     : std::make_unique<TCncExG01>(n, line, from, to);
  }
  return kind == 1 ? std::unique_ptr<TCncBase>(std::make_unique<TCncExG00Aux>(n, line, from, to))
                   : std::make_unique<TCncExG01Aux>(n, line, from, to);
}

}  // namespace

TCncFileReaderBase::TCncFileReaderBase(std::string aName, TMessageLogger* aLogStack)
    : mFileName(std::move(aName)), mLogStack(aLogStack) {}

int TCncFileReaderBase::ReadCncFile() {
  // Set even when the read fails, so from then on FileChanged goes by the stamp alone.
  mRead = true;
  return ReadCncLines(mFileName, CncCommandList, mStamp);
}

std::string TCncFileReaderBase::GetCommandLine(int Line) const {
  if (Line < 0 || static_cast<size_t>(Line) >= CncCommandList.size()) {
    return {};
  }
  return CncCommandList[static_cast<size_t>(Line)];
}

bool TCncFileReaderBase::FileChanged() const {
  return !mRead || FileStampOf(mFileName) != mStamp;
}

int TCncFileReaderBase::Process(TCVector* PosC0Main, TCVector* PosC0Aux, int32_t ProgramLineNo) {
  RequireStartPositions(PosC0Main, PosC0Aux);
  CurrentC0 = PosC0Main;
  CurrentC0Aux = PosC0Aux;
  mParseEntries.clear();
  ReadCncFile();
  ClearPrelist();
  int32_t n = ProgramLineNo;
  for (const std::string& line : CncCommandList) {
    // mPreList also serves as the command list here, so the word objects of a line stand before
    // its move. n is passed by reference and carries an N word over to the following lines.
    ProcessLine(line, mPreList, 1, n);
  }
  return 0;
}

int TCncFileReaderBase::ZerlegeString(std::string_view s, std::vector<std::string>& ParamList) {
  ParamList = SplitCommandWords(s);
  return static_cast<int>(ParamList.size());
}

int TCncFileReaderBase::ProcessLine(std::string_view Codestring, TCncObjectList& cmdList,
                                    int32_t aLine, int32_t& CurrentN) {
  try {
    if (CurrentC0 == nullptr || CurrentC0Aux == nullptr) {
      throw platform::Exception("Start position of spindle is nil");
    }
    // With one point for both, writing back the auxiliary position would overwrite the main one.
    if (CurrentC0 == CurrentC0Aux) {
      throw platform::Exception("gleiche zeiger");
    }
    std::vector<std::string> words;
    if (ZerlegeString(Codestring, words) > ParamListSize) {
      throw platform::Exception("more than 16 words");
    }
    // Working copies give unnamed axes their current value: from X10 Y5, "G01 X20" ends at X20 Y5.
    // A word that throws leaves the real positions untouched, though objects already appended stay
    // in cmdList.
    TCVector newMain = *CurrentC0;
    TCVector newAux = *CurrentC0Aux;
    uint8_t named = 0;
    for (const std::string& word : words) {
      HandleWord(word, cmdList, aLine, CurrentN, newMain, newAux, named);
    }
    if (named == 0) {
      return 0;
    }
    // Main axes win when a line names both groups; no auxiliary move is made for it.
    const bool main = (named & kNamedMain) != 0;
    if (const int kind = moveKind(words); kind != 0) {
      // The move starts at the stored position, so it must be built before the copies are written
      // back.
      mPreList.push_back(makeMove(kind, main, CurrentN, aLine, main ? *CurrentC0 : *CurrentC0Aux,
                                  main ? newMain : newAux));
    }
    *CurrentC0 = newMain;
    *CurrentC0Aux = newAux;
  } catch (const std::exception& error) {
    const std::string n = std::to_string(CurrentN);
    AddLog(200, aLine, CurrentN,
           "Error 130: in program line: " + n + ":  " + "CODE: [" + std::string(Codestring) +
               "]    " + error.what() + "  ");
  }
  return 0;
}

void TCncFileReaderBase::HandleWord(std::string_view word, TCncObjectList& cmdList, int32_t aLine,
                                    int32_t& CurrentN, TCVector& newMain, TCVector& newAux,
                                    uint8_t& named) {
  // The word must not be empty. A G word matches no branch below and adds nothing here, because
  // moveKind judges it.
  const char letter = UpperLetter(word.front());
  const std::string value(word.substr(1));
  if (const int axis = axisIndex(letter, "XYZA"); axis >= 0) {
    newMain.SetItem(axis, StrictStrToFloat(value) * MassStabFaktor);
    named |= kNamedMain;
  } else if (const int auxAxis = axisIndex(letter, "BCDE"); auxAxis >= 0) {
    newAux.SetItem(auxAxis, StrictStrToFloat(value) * MassStabFaktor);
    named |= kNamedAux;
  } else if (letter == 'F') {
    cmdList.push_back(
        std::make_unique<TCncF>(CurrentN, aLine, "Set feed " + value, StrictStrToInt(value)));
  } else if (letter == 'K') {
    cmdList.push_back(
        std::make_unique<TCncFAux>(CurrentN, aLine, "Set Faux", StrictStrToInt(value)));
  } else if (letter == 'M') {
    HandleM(word, cmdList, aLine, CurrentN);
  } else if (letter == 'N') {
    // Takes effect at once: in "M08 N20" the M08 object still carries the previous number.
    CurrentN = StrictStrToInt(value);
  } else if (letter == 'S') {
    cmdList.push_back(std::make_unique<TCncS>(CurrentN, aLine, "Set spindle speed S" + value,
                                              StrictStrToInt(value)));
  } else if (letter == 'T') {
    const int32_t tool = StrictStrToInt(value);
    mCurrentTool = static_cast<uint8_t>(tool);
    cmdList.push_back(std::make_unique<TCncT>(CurrentN, aLine, "Set tool Tx", tool));
  }
}

void TCncFileReaderBase::HandleM(std::string_view word, TCncObjectList& cmdList, int32_t aLine,
                                 int32_t CurrentN) {
  // Only an exact table word counts: "M110" is no M11 and "M030" no M3.
  for (const MWord& m : kMWords) {
    if (word == m.word) {
      cmdList.push_back(std::make_unique<TCncM>(CurrentN, aLine, m.word, m.number));
      return;
    }
  }
  // Logged rather than thrown, so the rest of the line, its move included, is still processed.
  AddLog(200, aLine, CurrentN,
         "Unknown M-Command in line " + std::to_string(CurrentN) + "   " + std::string(word));
}

void TCncFileReaderBase::AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN,
                                std::string_view aMsg) {
  mParseEntries.emplace_back(aErrorNo, aLineNo, aN, aMsg);
  if (mLogStack != nullptr) {
    mLogStack->Add(aErrorNo, aLineNo, aN, aMsg);
  }
}

void TCncFileReaderBase::ReplayLog() const {
  if (mLogStack == nullptr) {
    return;
  }
  for (const TLogMessage& entry : mParseEntries) {
    // Goes to the logger directly, since AddLog would append to the very list this loop walks.
    mLogStack->Add(entry.mErrorNo, entry.mLineNo, entry.mN, entry.mMsg);
  }
}

}  // namespace nelvo::core
