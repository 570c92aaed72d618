#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/MessageLogger.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncGenerators.h"
#include "interpreter/CncModalState.h"
#include "interpreter/GeneratorLimits.h"
#include "interpreter/LineProcessingInfo.h"
#include "interpreter/LineTokenizer.h"
#include "interpreter/ProgramText.h"

namespace nelvo::core {
class TGeometry;
class TCTool;
class TCToolList;
class TCAutoToolMeasurementProc;
class TCR0MoveProc;
}  // namespace nelvo::core

namespace nelvo::interp {

// Marker of a value a word did not give.
inline constexpr int32_t InitValue = -1234567;

// A parameter letter of a shape word and the generator field it sets.
struct TShapeLetter;

// One parameter letter of an extended M word: the value (0..2) it fills and
// whether it also takes the "0b" and "0x" forms.
struct TMexParam {
  char letter;
  size_t slot;
  bool binHex;
};

// The G-code interpreter. It holds one program as text and turns it, line by
// line, into program objects: moves gathered into contours, words, frames,
// tool changes and the sequences they insert. One instance lives for the
// whole run; the main window gives it the position, tool and work-piece zero
// group before each load.
//
// Program text is outside input: no line raises out of ProcessLine, each
// line it cannot use ends in log entries. The one exception is a broken
// stored sequence (a tool-change or reference-move file), which leaves
// ProcessLine for the processing thread to report.
//
// Threads: one thread at a time works on the interpreter. While a load runs
// on the processing thread, other threads read only LineProcessingInfo and
// the log's counters. The shared zero-point group is never written during a
// load: the program works on a copy, which CommitWorkPieceChanges writes
// back on the main window's thread after a load that ended normally.
class TCncProcessor {
public:
  // The font folder is kept for the engraving font; aToolCount <= 0 gives 20
  // tools.
  TCncProcessor(std::string FontPath, int32_t aToolCount);
  // Writes the settings file, then frees everything owned.
  ~TCncProcessor();
  TCncProcessor(const TCncProcessor&) = delete;
  TCncProcessor& operator=(const TCncProcessor&) = delete;

  // Clears log, text and lists and restores the modal state every program
  // starts with. Zero-point changes of a load that was not committed are
  // dropped.
  void Reset();
  // Reset, then the file's lines (bytes kept, a leading UTF-8 byte-order mark
  // dropped, lines ended by LF, CR LF or CR). 0, or -1 when the file cannot
  // be read (nothing is logged).
  int32_t LoadFile(const std::string& Filename);
  // Decimal commas to points in the whole text, except inside the quotes of
  // text words. Always 0.
  int32_t CheckGcode();
  // First step of the passes: the start objects and the line-pass counters.
  // Raises "W0 not initialized" without an active zero point.
  int32_t InitLineProcessing();
  // Interprets text line index. 0 when the line was handled to its end or
  // stopped at an unknown word, 1 when it was not split or a word could not
  // be used.
  int32_t ProcessLine(int32_t index);

  // One step of the passes: a text line, a contour's offset, or the final
  // passes at once. 1 after the final passes, 0 otherwise; a load that is
  // done stays done.
  int32_t RunLineProcessing();
  // Interprets the whole text in one call from the given positions, without
  // offsets, repairs or command list. Null positions raise. Result 0.
  int32_t ProcessNew(const core::TCVector* PosC0Main, core::TCVector* PosC0Aux,
                     int32_t ProgramLineNo);
  // Fills the auxiliary coordinates left open in tool-change sequences from
  // the running auxiliary position. 0, or -1 without an auxiliary position
  // (warning 220).
  int32_t RepairTurret();
  // Bend the moves that lead into (out of) a contour onto the start (end)
  // of its offset path, in x and y.
  void ProcessCorrectionForward();
  void ProcessCorrectionBackward();

  // Flattens the root list into the command list.
  void GenerateCommandList();
  // A partial run from block aStartProgramNo: the objects before it are
  // marked sfIgnoreCAM and left out, and the start-up list (the state in
  // force and the approach) comes first.
  void GenerateCommandList(int32_t aStartProgramNo);
  // Sets or clears Flag on the first command-list entry of text line LineNo.
  // 0, or -1 when the line has no entry.
  int32_t SetProgramLineFlag(int32_t LineNo, uint16_t Flag, bool Enable);
  // Free the objects of the list; the command list loses its references to
  // them.
  void ClearStartupList();
  void ClearRootList();

  // The older start-line operation: deletes what lies before block LineNo
  // and puts feed, speed and approach moves from C0 and C0Aux in front.
  // 0, or -1 when the block is not found. StartIndex is not used.
  int32_t SetStartLine(int32_t LineNo, const core::TCVector* C0, const core::TCVector* C0Aux,
                       int32_t StartIndex);
  // Where block NStart lies: the object's index, and the element's index in
  // a contour's path (-1 outside a contour). 0, or -1 when not found.
  static int32_t GetIndex(const core::TCncObjectList& List, int32_t NStart, int32_t& PreListIndex,
                          int32_t& GeometryListIndex);
  static int32_t GetIndex(const core::TCncRefList& List, int32_t NStart, int32_t& PreListIndex,
                          int32_t& GeometryListIndex);
  // The end of the nearest main (auxiliary) move before EndIdx; none when
  // there is no such move.
  static std::optional<core::TCVector> GetLastC0(const core::TCncRefList& List, int32_t EndIdx);
  static std::optional<core::TCVector> GetLastC0Aux(const core::TCncRefList& List, int32_t EndIdx);

  // The pauses of the final passes; the platform's sleep by default.
  using TSleepFunction = std::function<void(uint32_t ms)>;
  void SetSleep(TSleepFunction sleep) { mSleep = std::move(sleep); }
  // The most entries a load's command list may hold; a lower bound lets a
  // test reach it with a short program.
  void SetCommandListBound(int64_t entries) { mCommandListBound = entries; }

  void mSetCurrentTool(int32_t aCurrentTool) { mModal.mCurrentTool = aCurrentTool; }
  void mSetStartIndex(int32_t Value) { mStartIndex = Value; }
  // Takes the group and a working copy of it; null raises
  // "Workpiece group not initialized".
  void mSetWPG(core::TWorkPieceGroup* AWpg);
  // Writes what the last program changed in its copy of the zero points
  // (G10 L2 axes, the G54..G59.9 selection) into the group.
  void CommitWorkPieceChanges();
  int32_t mGetCommandItemCount() const { return static_cast<int32_t>(mCommandList.size()); }
  // Null when Index lies outside the command list.
  core::TCncBase* GetCommandItem(int32_t Index) const;
  // Null raises "W0 not initialized".
  void SetC0Position(const core::TCVector* aC0);
  void SetW0Position(core::TCVector* aW0);
  void AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);

  // The command-list dump of the parser regression check: the folder of the
  // program + "IstOutput/ParserCmd_" + its name. The folder must exist; it
  // is never created. Failures go to the memo, and the result is false
  // when a dump was due but could not be written (an empty list is none).
  bool WriteCommandList();
  // The older tree dumps: "Parser" + the program's name in the application
  // folder, and the root objects' lines appended to m.
  void WriteParsercode();
  void ShowParserCode(std::vector<std::string>& m) const;

  // "CamProcessor.ini" in the application folder, then the generators'
  // files ("TANCalc.ini"). 0, or -1 (read) and 1 (write) after the error
  // has gone to the error report; a write that fails on one file still
  // writes the others.
  int32_t ReadConfiguration();
  int32_t WriteIniFile();

  // The handlers' report: "<info> in program line N <n>, text line
  // <line + 1>, command <text> <message>", counted as an error for aInfo
  // "Error" and as a warning otherwise; aLineNo is the text line's index.
  void ParamError(std::string_view aInfo, int32_t aN, int32_t aLineNo, std::string_view aCommandStr,
                  std::string_view aMessage);

  int32_t CurrentTool() const { return mModal.mCurrentTool; }
  core::TCVector* W0() const { return mW0; }
  core::TCVector& C0() { return mC0; }
  const core::TCVector& C0() const { return mC0; }
  core::TCVector* C0Aux() const { return mC0Aux; }
  // The main window's own auxiliary position; not owned.
  void SetC0Aux(core::TCVector* aC0Aux) { mC0Aux = aC0Aux; }
  TProgramText& GCodeList() { return GCode; }
  const core::TCncObjectList& PathList() const { return mRootList; }
  core::TCncObjectList& PathList() { return mRootList; }
  core::TCToolList& ToolList() { return *mToolList; }
  core::TMessageLogger& LogStack() { return mLogStack; }
  const core::TMessageLogger& LogStack() const { return mLogStack; }
  const std::string& ProgramFileName() const { return mProgramFileName; }
  int32_t CommandItemCount() const { return mGetCommandItemCount(); }
  const core::TCncRefList& CommandList() const { return mCommandList; }
  core::TCAutoToolMeasurementProc& AutoToolMeasureProc() { return *mAutoToolMeasurementProc; }
  const TLineProcessingInfo& LineProcessingInfo() const { return mLineProcessingInfo; }
  const TCncModalState& ModalState() const { return mModal; }
  bool ArcApproximation() const { return mArcApproximation; }
  void SetArcApproximation(bool value) { mArcApproximation = value; }
  bool CreateGeometryClasses() const { return mCreateGeometryClasses; }
  void SetCreateGeometryClasses(bool value) { mCreateGeometryClasses = value; }
  int32_t StartIndex() const { return mStartIndex; }
  const core::TCncObjectList& StartupList() const { return mStartupList; }
  double SafteyZUp() const { return mSafetyZUp; }
  void SetSafteyZUp(double value) { mSafetyZUp = value; }
  core::TWorkPieceGroup* WPG() const { return mWPG; }
  bool GenerateProgramNo() const { return mGenerateProgramNo; }
  void SetGenerateProgramNo(bool value) { mGenerateProgramNo = value; }
  double RadiusError() const { return mRadiusError; }
  void SetRadiusError(double value) { mRadiusError = value; }
  const std::string& FontPath() const { return mFontPath; }

  // The words the dispatcher tells apart, in the order of its tests; of N,
  // T, S and F only the letter. The G- and M-code documentation is checked
  // against it.
  static std::vector<std::string_view> DispatchedWords();

  // Optional line sink of the main window's information memo.
  std::function<void(const std::string&)> meInfo;

  // The generators of the cycle, engraving, shape and tangential words.
  TCncGenerators Generators;

private:
  using THandler = int32_t (TCncProcessor::*)(const TParams&, int32_t&, int32_t);
  using TValueHandler = int32_t (TCncProcessor::*)(const TParams&, int32_t&, int32_t, int32_t);
  // One row of the word table: the exact word, or for the first-letter
  // tests only its letter; a handler with or without a value of its own.
  struct TWordEntry {
    std::string_view word;
    bool letterOnly;
    THandler handler;
    TValueHandler valued;
    int32_t value;
  };
  // The words in the order of their tests.
  static std::span<const TWordEntry> WordTable();
  static const TWordEntry* FindWord(std::string_view word);

  // Insertion: into the open contour when there is one, else the root list;
  // the second closes the contour first.
  void AddToList(std::unique_ptr<core::TCncBase> El);
  void AddAndSwitchToRootList(std::unique_ptr<core::TCncBase> El);

  // ParamError for the current block and line.
  void Report(std::string_view aInfo, int32_t LineNo, std::string_view aMessage);
  // The unknown-word entry for the dropped words first..end-1: an error
  // when one of them moves the machine or gives a coordinate.
  void UnknownWord(const TParams& Params, int32_t first, int32_t end, int32_t LineNo);
  // The integer value of word RowIndex. One that is not an integer gives the
  // unknown-word entry and drops the word, or with dropRest the rest of the
  // line too (RowIndex then lies past the end).
  bool ReadIntegerWord(const TParams& Params, int32_t& RowIndex, int32_t LineNo, bool dropRest,
                       int32_t& value);
  // An S or F word's value ready for the 16-bit controller word; nothing
  // when it was dropped or refused.
  std::optional<int32_t> ReadSixteenBitWord(const TParams& Params, int32_t& RowIndex,
                                            int32_t LineNo);
  // The active zero point, a zero vector when none is set.
  const core::TCVector& ActiveZero() const;
  // A feed or speed for the 16-bit controller word: a negative value is
  // refused, one above 65535 becomes 65535, each with a warning.
  std::optional<int32_t> SixteenBitValue(int64_t value, std::string_view word, int32_t LineNo);
  // A word's real value times factor; false when it is no finite number or
  // not smaller in size than 999999999.
  static bool ReadReal(std::string_view valueText, double factor, double& value);
  // A fresh copy of the group, nothing changed yet.
  void TakeWorkPieceCopy();

  // Simple words.
  int32_t ProcessN(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG40(const TParams& Params, int32_t& RowIndex, int32_t LineNo, int32_t Mode);
  int32_t ProcessUnits(const TParams& Params, int32_t& RowIndex, int32_t LineNo, int32_t GNumber);
  int32_t ProcessM(const TParams& Params, int32_t& RowIndex, int32_t LineNo, int32_t MNumber);
  int32_t ProcessM30(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessS(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessF(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessDimensions(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                            int32_t GNumber);

  // Motion words. A feed or speed as written, rounded to a whole count.
  struct TCountWord {
    int64_t value;
    std::string word;
  };
  // The parameter words of one move: its targets start at the move's start.
  struct TMoveWords {
    core::TCVector main;    // x, y, z (mm), a
    core::TCVector aux;     // B, C, D, E (mm)
    core::TCVector centre;  // arc centre (mm)
    bool hasMain = false;
    bool hasAux = false;
    bool hasCentre = false;
    std::optional<TCountWord> feed;
    std::optional<TCountWord> speed;
  };
  // Reads the words after RowIndex whose letters are among letters; the
  // position of the last one read, or -1 when a value cannot be used.
  int32_t ReadMoveWords(const TParams& Params, int32_t RowIndex, std::string_view letters,
                        TMoveWords& words) const;
  // Reads the words of a G00 or G01 from the position. Auxiliary words
  // without an auxiliary position are reported and dropped; with main axes
  // they take their position at once. False when a value cannot be used or
  // nothing is left to move.
  bool ReadStraightMove(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                        std::string_view letters, TMoveWords& words);
  // Appends a feed move or arc with its F and S objects to the open contour,
  // opening one first, and moves the position to its end.
  void AddFeedMove(const TMoveWords& words, int32_t LineNo, std::unique_ptr<core::TCncBase> move);
  int32_t ProcessG00(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG01(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG02G03(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                        int32_t CircleMode);

  // Frame words. Without a group the zero words are reported and dropped.
  bool RequireWorkPieceGroup(int32_t LineNo);
  int32_t ProcessG54(const TParams& Params, int32_t& RowIndex, int32_t LineNo, int32_t WPNumber);
  int32_t ProcessG10(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG92(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG92_1(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG92_2(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG52(const TParams& Params, int32_t& RowIndex, int32_t LineNo);

  // Tool change, dwell and extended M words.
  int32_t ToolCount() const;
  // Completes copied sequence objects from c0 (moving c0 to their last
  // straight move), marks them to go without the tool-height correction
  // and moves them to dest.
  static void MoveRepairedSequence(core::TCncObjectList& copies, core::TCVector& c0,
                                   core::TCncObjectList& dest);
  void CopyToolSequence(core::TCTool& tool, int32_t Sequence, int32_t LineNo, core::TCVector& c0,
                        core::TCncObjectList& dest);
  // M100 and M101: the values start at their defaults; a word that cannot
  // be read drops the word (result 1).
  int32_t AddExtendedM(const TParams& Params, int32_t& RowIndex, int32_t LineNo, int32_t MNumber,
                       std::span<const TMexParam> letters, std::array<uint32_t, 3> values);
  int32_t ProcessT(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG04(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessM100(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessM101(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessM102(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  // Appends the measurement node for tool aTool to CmdList when that tool is
  // marked for automatic measurement; the position it ends at goes to c0.
  void InsertAutoToolMeasurementCode(int32_t aLine, int32_t CurrentN, core::TCncObjectList& CmdList,
                                     int32_t aTool, core::TCVector& c0);

  // Drilling, bore-milling and tangential-axis words.
  // The diameter of the current tool (mm).
  double CurrentToolDiameter() const;
  // A 16-bit feed word of a cycle by the F rule; nothing when it was
  // refused or cannot be read.
  std::optional<uint16_t> CycleFeed(std::string_view word, int32_t LineNo);
  // The X, Y and Z words after RowIndex as positions: value x unit factor
  // from the zero point, or in G91 from Cm; each goes to take (axis 0..2).
  // False when a value cannot be used.
  bool ReadPositionWords(const TParams& Params, int32_t& RowIndex,
                         const std::function<void(int axis, double value)>& take) const;
  int32_t ProcessG81(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG79(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG82(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG06(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG126(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG66(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG67(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG68(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG69(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG70(const TParams& Params, int32_t& RowIndex, int32_t LineNo);

  // Shape, pocket and dial-scale words. A shape's word resets and parameter
  // words change its generator only when every value could be read; Point
  // receives the reference point of X, Y, Z and A, and the open contour is
  // closed.
  bool ReadShapeWords(const TParams& Params, int32_t& RowIndex,
                      const std::vector<TShapeLetter>& letters, core::TCVector& Point,
                      const std::function<void()>& resets = {});
  // Reads a shape word into generator g, completes it from the
  // interpreter's state and lets it append its node.
  template <class G>
  int32_t RunShape(G& g, const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                   const std::vector<TShapeLetter>& letters,
                   const std::function<void()>& resets = {});
  int32_t ProcessG83(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG85(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG86(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG87(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG88(const TParams& Params, int32_t& RowIndex, int32_t LineNo);
  int32_t ProcessG89(const TParams& Params, int32_t& RowIndex, int32_t LineNo);

  // Passes.
  void ProcessLineStep();
  void OffsetContour(core::TGeometry& contour);
  void RunFinalPasses();
  void Pause(uint32_t ms) const;
  // Appends the object to the command list, a compound node as its path;
  // with skipIgnored, objects marked sfIgnoreCAM are left out.
  void AppendToCommandList(core::TCncBase& object, bool skipIgnored);
  // The entries a full command list will hold, at least.
  size_t CommandCount() const;
  void AppendPathMember(core::TCncBase& object);
  void AppendEntry(core::TCncBase& object);
  // Raises, naming the object's line, when entries more would take the
  // command list beyond its bound.
  void RequireListRoom(const core::TCncBase& object, double entries) const;
  // Builds the state in force and the approach of a partial run.
  struct TStartSearch;
  void BuildStartupList(const TStartSearch& search, int32_t aStartProgramNo);

  core::TCVector* mW0 = nullptr;  // active zero point (mm); not owned
  TProgramText GCode;
  core::TCncObjectList mRootList;
  core::TMessageLogger mLogStack;
  TCncModalState mModal;
  core::TCVector mC0;                // position of x, y, z (mm) and a
  core::TCVector* mC0Aux = nullptr;  // position of B, C, D, E as x, y, z, a; not owned
  std::unique_ptr<core::TCToolList> mToolList;
  std::unique_ptr<core::TCAutoToolMeasurementProc> mAutoToolMeasurementProc;
  std::string mProgramFileName;
  core::TCncRefList mCommandList;
  std::string mFontPath;
  TLineProcessingInfo mLineProcessingInfo;
  // The words of the line being interpreted. Kept from line to line so the
  // twenty word strings are not built and freed again for every line; no
  // handler interprets another line while it reads these.
  TParams mLineWords;
  bool mArcApproximation = true;
  std::unique_ptr<core::TCR0MoveProc> mR0MoveProc;
  core::TCVector Cm;                         // start of the move being read
  core::TCVector CmAux;                      // its auxiliary start
  core::TGeometry* mGeometryList = nullptr;  // the open contour; owned by the root list
  bool mCreateGeometryClasses = true;
  int32_t mStartIndex = 0;  // block number of a partial run; below 1 from the start
  core::TCncObjectList mStartupList;
  core::TCVector mC0Start;  // position at the start of the passes (mm)
  core::TCVector mCurrentG06Pos{
      core::InfinitValue};                // last bore position (mm); unset axes InfinitValue
  double mSafetyZUp = 5.0;                // safety height of a partial-run approach (mm)
  core::TWorkPieceGroup* mWPG = nullptr;  // shared with the controller settings; not owned
  // The program's copy of the group, and what it changed: per zero point
  // the axes written by G10 L2 (bit 0 x .. bit 3 a), and the selection.
  core::TWorkPieceGroup mWPGCopy;
  std::array<uint8_t, core::TWorkPieceGroup::WorkPieceCount> mWPChangedAxes{};
  bool mActiveWPChanged = false;
  bool mGenerateProgramNo = false;
  double mRadiusError = 0.02;  // chord tolerance of the bore-milling cycle (mm)
  TSleepFunction mSleep;
  int64_t mCommandListBound = MaxCommandListEntries;
};

}  // namespace nelvo::interp
