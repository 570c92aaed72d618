#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "core/MessageLogger.h"
#include "interpreter/LineTokenizer.h"

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::import {

// Turns an isel NCP program (one command word per line with its parameter
// words, coordinates in micrometres) into a G-code program of our dialect.
// Each command becomes at most one G-code line; commands it does not know
// become comment lines, lines it cannot split become log entries.
//
// Every conversion starts at the origin, so converting one file twice gives
// the same program.
class TIselReader {
public:
  static constexpr double cDivider = 1000;  // micrometres per millimetre
  static constexpr int32_t DecimalPointCnt = 2;

  TIselReader();

  // The whole conversion into OutFile; always 0. The output is emptied
  // first; an input that cannot be read raises EStreamError and leaves it
  // empty. Every log entry of the conversion goes to Debug afterwards.
  int32_t LoadFromFile(const std::string& fileName);

  // "IselFileReader.ini" in the data folder, whatever the argument says.
  // 0, or 1 when the file cannot be read or written (reported).
  int32_t ReadIni(const std::string& fileName = {});
  int32_t WriteIni(const std::string& fileName = {}) const;

  // 0 ".", 1 ","; other indexes are ignored.
  void SetDecimalPointIdx(int32_t index);
  int32_t DecimalPointIdx() const { return mDecimalPointIdx; }
  char DecimalPoint(int32_t index) const;

  const std::vector<std::string>& OutFile() const { return mOutFile; }
  const std::vector<std::string>& GCode() const { return mGCode; }
  const core::TMessageLogger& LogStack() const { return mLogStack; }
  // The position the last conversion ended at (mm).
  const core::TCVector& Position() const { return mC0; }
  // The block number of the last line written, 0 before any.
  int32_t CurrentN() const { return mCurrentN; }

  bool AddLineNumber() const { return mAddLineNumber; }
  void SetAddLineNumber(bool value) { mAddLineNumber = value; }
  uint32_t LineNumberIncrement() const { return mLineNumberIncrement; }
  void SetLineNumberIncrement(uint32_t value) { mLineNumberIncrement = value; }
  const std::string& InFilename() const { return mInFileName; }
  void SetInFilename(std::string value) { mInFileName = std::move(value); }
  const std::string& OutFilename() const { return mOutFileName; }
  void SetOutFilename(std::string value) { mOutFileName = std::move(value); }

  // Not owned; null drops the lines.
  platform::TMemoSink* Debug() const { return mDebug; }
  void SetDebug(platform::TMemoSink* sink) { mDebug = sink; }

private:
  enum class TArcKind { None, Absolute, Relative };

  void WriteHeader(const std::string& fileName);
  void ProcessLine(const std::string& line, int32_t lineIndex);
  // Handles the command at params[at]; the index after its last word, or -1
  // when the command is not known or its numbers cannot be read.
  int32_t ProcessCommand(const interp::TParams& params, int32_t at, const std::string& line,
                         int32_t lineIndex);
  int32_t ProcessMove(const interp::TParams& params, int32_t at, const char* gWord, bool relative,
                      TArcKind arc);
  // Integer words of VEL, SPINDLE and GETTOOL; false after logging.
  bool ReadInteger(const std::string& text, int32_t& value, const std::string& line,
                   int32_t lineIndex);
  void Write(const std::string& gCode);
  void LogError(const std::string& line, int32_t lineIndex, const std::string& message);

  std::vector<std::string> mGCode;
  std::vector<std::string> mOutFile;
  core::TCVector mC0;
  core::TMessageLogger mLogStack;
  std::string mCurrentNStr;
  int32_t mCurrentN = 0;
  bool mPositioned = false;  // a move in the plane of this conversion was written
  int32_t mPrefixN = 0;  // the number mCurrentNStr carries
  bool mAddLineNumber = true;
  uint32_t mLineNumberIncrement = 10;
  uint32_t mCurrentLineNumber = 0;
  std::string mInFileName = "not specified";
  std::string mOutFileName = "not specified";
  int32_t mDecimalPointIdx = 0;
  platform::TMemoSink* mDebug = nullptr;
};

}  // namespace nelvo::import
