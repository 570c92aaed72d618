#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/GCodeParser.h"
#include "core/MessageLogger.h"

namespace nelvo::core {

// The default reference position, mm.
inline constexpr double stdR0XPOS = 250;
inline constexpr double stdR0YPOS = 250;
inline constexpr double stdR0ZPOS = 60;
inline constexpr double stdR0WPOS = 0;

// The reference procedure written into "R0.txt" when the data folder has
// none: 25 lines, the file the setup commands create.
std::vector<std::string> DefaultR0Lines();

// The reference (R0) move: the operator's program "R0.txt" in AppDataDir,
// parsed with the reduced parser from a fully unset position and copied
// wherever a program asks for the reference move (G52). The copies are
// completed with RepairC0 from the position of the moment.
//
// The file is parsed when the object is made and again, by a fresh parser,
// before a copy or a position whenever it changed, appeared or went away
// since, so an edit in the settings dialog counts at the next G52.
class TCR0MoveProc {
public:
  // aFileName is a plain name inside AppDataDir ("R0.txt").
  TCR0MoveProc(std::string_view aFileName, TMessageLogger* LogStack);
  TCR0MoveProc(const TCR0MoveProc&) = delete;
  TCR0MoveProc& operator=(const TCR0MoveProc&) = delete;

  // Parses the file again from C0 and C0Aux (advanced in place); the log
  // argument is not used. Result 0.
  int Process(TCVector* C0, TCVector* C0Aux, TMessageLogger* LogStack);
  // Appends clones of the parsed objects, stamped with block LineNumber when
  // that is 0 or more; the file's entries go to the log marked on markLine,
  // the text line of the word that asked for the move. Result 0.
  int FillPathList(TCncObjectList& List, int32_t LineNumber, int32_t markLine = kNoLogLine);
  // End of the last rapid or feed move before the first M200 (the R0
  // marker); none without one. C0 is not used.
  std::optional<TCVector> GetR0Position(const TCVector* C0 = nullptr);
  // Copies are completed by the unit function RepairC0; this does nothing.
  int RepairC0(TCVector& /*C0*/) { return -1; }

  // The reference position in AppDataDir + "R0.ini", section "R0Position".
  // A file that cannot be read or written is reported; write gives -1 then.
  int ReadR0Params();
  int WriteR0Params();
  TCVector R0Pos() const;
  void SetR0Pos(const TCVector& position);

  const std::string& FileName() const { return mFileName; }
  TMessageLogger* LogStack() const { return mLogStack; }

private:
  // A fresh parser from an unset position; the caller holds mMutex.
  void Parse();
  // Parses again when the file changed; either way the parse's entries go
  // into the log, marked on markLine. The caller holds mMutex.
  void Refresh(int32_t markLine);

  mutable std::mutex mMutex;
  std::string mFileName;
  TMessageLogger* mLogStack;  // not owned
  TCVector mR0Pos{stdR0XPOS, stdR0YPOS, stdR0ZPOS, stdR0WPOS};
  std::unique_ptr<TGCodeParser> mR0Procedure;  // guarded by mMutex
};

// Completes copied fragments (reference move, tool-change and measurement
// sequences): along the rapid and feed moves and arcs, in list order, every
// start and end coordinate at or below InfinitValue takes the last set value
// of its axis, beginning with C0's. C0 then becomes the end of the last
// rapid or feed move, and stays as it was without one. Auxiliary moves and
// arc centres are left alone. A null list raises "Error in
// ToolChangeProcedure, not assigend". Result 0.
int RepairC0(TCncObjectList* PathList, TCVector& C0);
inline int RepairC0(TCncObjectList& PathList, TCVector& C0) {
  return RepairC0(&PathList, C0);
}

// The positions a fragment answers for. The last object that is exactly a
// rapid or feed move (arcs do not count), or null.
const TCncBase* LastStraightMove(const TCncObjectList& list);
// The end of the last rapid or feed move before the first M word of
// mNumber (M69 store, M200 reference), or none.
std::optional<TCVector> StraightEndBeforeM(const TCncObjectList& list, int32_t mNumber);

}  // namespace nelvo::core
