#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/LogMessage.h"
#include "core/MessageLogger.h"
#include "core/TextFile.h"

namespace nelvo::core {

// Reads one tool-change sequence file into program objects. Its dialect is
// small: one move per line, made only when "G00" or "G01" is the first or
// second word; main axes X, Y, Z, A; auxiliary axes B, C, D, E (the turret);
// the words F, K, M, N, S and T; comments from ";"; at most 16 words.
//
// A sequence moves the machine with the tool-height correction off, so a
// line that cannot be read exactly (a malformed value, an unknown M word) is
// reported and never guessed at.
class TCncFileReaderBase {
public:
  static constexpr int ParamListSize = 16;  // words per line

  TCncFileReaderBase(std::string aName, TMessageLogger* aLogStack);
  TCncFileReaderBase(const TCncFileReaderBase&) = delete;
  TCncFileReaderBase& operator=(const TCncFileReaderBase&) = delete;

  // Reads the file's lines anew: the line count, 0 for a missing file, 1
  // when the file cannot be read.
  int ReadCncFile();
  // Line Line (0-based) of the last read, empty outside.
  std::string GetCommandLine(int Line) const;
  void ClearPrelist() { mPreList.clear(); }

  // Reads the file and converts every line into PreList, advancing the
  // caller's positions in place. Every object and entry carries program
  // line 1; the block number starts at ProgramLineNo. Null positions raise
  // "Start position of spindle is nil" or "Start position of auxiliary
  // spindle is nil". Result 0.
  int Process(TCVector* PosC0Main, TCVector* PosC0Aux, int32_t ProgramLineNo);
  // One line: word objects go to cmdList, the move to PreList. A line that
  // fails is reported as entry 200 and changes no position. Result 0.
  int ProcessLine(std::string_view Codestring, TCncObjectList& cmdList, int32_t aLine,
                  int32_t& CurrentN);
  // The words of s; the result is their number.
  static int ZerlegeString(std::string_view s, std::vector<std::string>& ParamList);

  // Adds a numbered entry to the log and keeps it with this parse's entries.
  void AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);
  // The interpreter clears its log at every load, so a copy of unchanged,
  // already parsed objects brings their entries along again.
  void ReplayLog() const;
  const std::vector<TLogMessage>& ParseEntries() const { return mParseEntries; }
  // True when the file differs from the one last read (or was never read).
  bool FileChanged() const;

  const TCncObjectList& PreList() const { return mPreList; }
  TCncObjectList& PreList() { return mPreList; }
  const std::string& FileName() const { return mFileName; }
  uint8_t CurrentTool() const { return mCurrentTool; }

private:
  void HandleWord(std::string_view word, TCncObjectList& cmdList, int32_t aLine, int32_t& CurrentN,
                  TCVector& newMain, TCVector& newAux, uint8_t& named);
  void HandleM(std::string_view word, TCncObjectList& cmdList, int32_t aLine, int32_t CurrentN);

  TCncObjectList mPreList;
  std::vector<std::string> CncCommandList;
  std::string mFileName;
  uint8_t mCurrentTool = 0;     // value of the last T word
  double MassStabFaktor = 1.0;  // scale of every axis value
  TMessageLogger* mLogStack;    // not owned
  TCVector* CurrentC0 = nullptr;
  TCVector* CurrentC0Aux = nullptr;
  TFileStamp mStamp;
  bool mRead = false;
  std::vector<TLogMessage> mParseEntries;
};

}  // namespace nelvo::core
