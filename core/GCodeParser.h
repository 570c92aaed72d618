#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/LogMessage.h"
#include "core/MessageLogger.h"
#include "core/TextFile.h"

namespace nelvo::core {

class TGeometry;

// The words of one line.
using TParams = std::vector<std::string>;

// A reduced relative of the interpreter for small G-code files (the
// reference move "R0.txt"): the same word-by-word scan with handlers for
// G00 to G03, M100 and M101, absolute and incremental coordinates, inch and
// metric scaling and optional contour nodes, but no work offsets, tools,
// cycles or planning.
//
// Scale, block number, incremental mode, radius mode and the open contour
// node live on from line to line and from one Process to the next.
//
// What it cannot read exactly it reports and leaves out, never guessing: a
// malformed value drops the rest of its line, a move from an axis that is not
// set is refused, and every entry is counted (an error when it costs a move
// or a coordinate, else a warning). No exception from a line's content
// leaves Process.
class TGCodeParser {
public:
  static constexpr int MaxParams = 20;  // words per line

  TGCodeParser(std::string aName, TMessageLogger* aLogStack, bool aCreateGeometryClasses);
  ~TGCodeParser();
  TGCodeParser(const TGCodeParser&) = delete;
  TGCodeParser& operator=(const TGCodeParser&) = delete;

  // Clears the log (all of it), the lines and the objects and restores the
  // modal defaults.
  void Reset();
  // Reads the file and converts every line into PreList, advancing the
  // caller's positions in place; ProgramLineNo is not used. Null positions
  // raise "Start position of spindle is nil" or "Start position of auxiliary
  // spindle is nil". Result 0.
  int Process(TCVector* PosC0Main, TCVector* PosC0Aux, int32_t ProgramLineNo);
  // As the sequence reader: the line count, 0 for a missing file, 1 when
  // the file cannot be read.
  int ReadCncFile();
  // Converts line index (0-based): 0 when the scan reached the end of the
  // line, 1 when the line was empty or dropped.
  int ProcessLine(int index);
  // The words of s; more than MaxParams raise.
  static int ZerlegeString(std::string_view s, TParams& ParamList);

  // Word handlers. RowIndex enters at the handler's word and leaves at the
  // last word it consumed. Result 0 when an object was made, else 1.
  int ProcessG00(TParams& Params, int& RowIndex, int LineNo);
  int ProcessG01(TParams& Params, int& RowIndex, int LineNo);
  int ProcessG02G03(TParams& Params, int& RowIndex, int LineNo, uint8_t CircleMode);
  int ProcessM100(TParams& Params, int& RowIndex, int LineNo);
  int ProcessM101(TParams& Params, int& RowIndex, int LineNo);

  // Into the open contour node, else the root list.
  void AddToList(std::unique_ptr<TCncBase> El);
  // Closes the open contour node and adds El to the root list.
  void AddAndSwitchToRootList(std::unique_ptr<TCncBase> El);

  // Strict conversions: 0, or 1 with Value 0 when s is empty or malformed.
  // LineNo and N are not used.
  int cStrToE(int LineNo, int N, std::string_view s, double& Value) const;
  int cStrToI(int LineNo, int N, std::string_view s, int32_t& Value) const;
  int cStrToDW(int LineNo, int N, std::string_view s, uint32_t& Value) const;

  // Appends a listing of the root list, contour nodes framed.
  void ShowParserCode(std::vector<std::string>& m) const;
  void ClearRootList();
  // A numbered entry in the log.
  void AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);

  // The entries of the last Process, and adding them to a log again: the
  // interpreter clears its log at every load. An entry added while parsing
  // is marked on its own text line; a replayed one on markLine, the line of
  // the program that took the file in (kNoLogLine for none), since the
  // file's own lines are not that program's.
  const std::vector<TLogMessage>& ParseEntries() const { return mParseEntries; }
  void ReplayLog(TMessageLogger* into, int32_t markLine) const;
  // True when the file differs from the one last read (or was never read).
  bool FileChanged() const;

  const TCncObjectList& PreList() const { return mRootList; }
  TCncObjectList& PreList() { return mRootList; }
  const std::string& FileName() const { return mFileName; }
  bool CreateGeometryClasses() const { return mCreateGeometryClasses; }
  void SetCreateGeometryClasses(bool value) { mCreateGeometryClasses = value; }
  double MassStabFaktor() const { return mMassStabFaktor; }
  int32_t CurrentN() const { return mCurrentN; }
  uint8_t G40Mode() const { return mG40Mode; }
  bool Incremental() const { return mKM; }

private:
  struct Axes;
  struct MalformedValue;

  void Report(std::string text, TLogCount countAs);
  void ScanWord(TParams& Params, int& row, int LineNo);
  // The straight and arc handlers share the reading of their axis words.
  Axes ReadAxes(TParams& Params, int RowIndex, std::string_view letters) const;
  int StraightMove(TParams& Params, int& RowIndex, int LineNo, bool rapid);
  // G01 and arcs: into the open contour node (opened when none is) with
  // contour nodes on, else the root list.
  void AddContourMove(std::unique_ptr<TCncBase> El, int LineNo);
  void RefuseUnsetStart();
  // M100 and M101: up to three unsigned values after the word, one per
  // letter, read by the reader of that letter.
  using ValueReader = uint32_t (*)(std::string_view);
  int ExtendedM(TParams& Params, int& RowIndex, int LineNo, int32_t number,
                std::string_view letters, std::array<uint32_t, 3> values,
                const std::array<ValueReader, 3>& readers, std::string_view hint);

  std::vector<std::string> GCode;
  std::string mFileName;
  TMessageLogger* mLogStack;  // not owned
  TCVector* C0 = nullptr;     // main position, advanced in place; not owned
  TCVector* C0Aux = nullptr;  // auxiliary position (B, C, D, E); not owned
  TCVector Cm;                // start of the move being read
  TCVector CmAux;
  TCncObjectList mRootList;
  double mMassStabFaktor = 1.0;  // 25.4 after G20
  int32_t mCurrentN = 0;
  uint8_t mG40Mode = 0;
  TCVector mW0;  // absolute coordinates are taken as written
  int32_t mCurrentTool = 0;
  TGeometry* mGeometryList = nullptr;  // the open contour node, owned by mRootList
  bool mCreateGeometryClasses;
  bool mKM = false;  // incremental (G91)
  int32_t mCurrentFeed = 0;
  uint8_t mGMode = 0;
  std::string mLineText;        // the line being converted, for the entries
  int mLineIndex = kNoLogLine;  // its index (0 the first), where its entries are marked
  TFileStamp mStamp;
  bool mRead = false;
  std::vector<TLogMessage> mParseEntries;
  std::vector<TLogCount> mParseCounts;
};

}  // namespace nelvo::core
